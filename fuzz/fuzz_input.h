// How the exports fuzz target reads its input, shared with the program that
// writes the seed corpus.
//
// The input is a sequence of calls.  Each call starts with one byte whose
// value modulo 8 picks the export (see Export), followed by its arguments:
//   double  one tag byte, then
//           tag 0x00-0x3F  an interesting value: kInterestingDoubles[tag % n]
//           tag 0x40-0x7F  a realistic value: a range picked by the tag
//                          (kRealisticRanges), position in it from 2 bytes
//           tag 0x80-0xFF  8 raw bytes, little-endian IEEE 754
//   16-bit  one tag byte, then
//           tag 0x00-0x7F  a meaningful number: kInterestingNumbers[tag % n]
//           tag 0x80-0xFF  2 raw bytes, little-endian
// Missing bytes read as zero; the sequence ends with the input.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace ortula_fuzz {

enum class Export : std::uint8_t {
    trans = 0,      // 2 doubles, 7 numbers: csIn refIn fmtIn csOut refOut fmtOut strip
    meritrans = 1,  // 2 doubles, 3 numbers: coordSystem refSystem strip
    distanz = 2,    // 4 doubles, 2 numbers: refSystem angleFormat
    transpar = 3,   // 11 doubles
    fehler = 4,
    bereich = 5,  // 1 number
    version = 6,
    urheber = 7,
};

constexpr std::uint8_t kRawDoubleTag = 0x80;
constexpr std::uint8_t kRawNumberTag = 0x80;

inline const double kInterestingDoubles[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0,
    -0.0,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    1e308,
    -1e308,
    1e300,
    1e19,  // beyond every integer type
    -1e19,
    9.3e18,                      // near 2^63
    4294967296.0 * 1000000,      // easting whose strip is 2^32
    2147483648.0 * 1000000,      // easting whose strip is 2^31
    65536.0 * 1000000 + 500000,  // strip 65536
    65535.0 * 1000000 + 500000,
    999999999999999.0,
    9007199254740993.0,  // above 2^53
    1.0,
    -1.0,
    0.5,
    90.0,
    -90.0,
    89.0,
    180.0,
    -180.0,
    360.0,
    214748.3648,  // where 32-bit degree parts would overflow
    -214748.3648,
    1800000.0,  // 180 degrees packed
    5960.0,     // 0d 59' 60"
    95960.0,
    3500000.0,
    5540279.542,
    32500000.0,
    450000.0,
    300000.0,
    300000.001,
    900000.0,
    900000.001,
    6330000.0,
    6400000.0,
    6377397.155,
    6356078.9628,
    10000.0,
    -10000.0,
    20.0,
    -20.0,
    0.9,
    1.1,
    1.0000083,
    0.9999999999999999,
    1.5707963267948966,  // pi/2
    3.14159265358979,
    1e-300,
    -5e6,
    5e6,
    7.33333333333333,
    12345678.9,
};
constexpr std::size_t kInterestingDoubleCount =
    sizeof kInterestingDoubles / sizeof kInterestingDoubles[0];

struct Range {
    double low, high;
};
inline const Range kRealisticRanges[] = {
    {5.0, 18.0},               // longitude in Germany and Austria
    {45.0, 56.0},              // latitude there
    {-180.0, 180.0},           // any longitude
    {-90.0, 90.0},             // any latitude
    {1200000.0, 6800000.0},    // Gauss-Krueger easting, 3-degree strips
    {5000000.0, 6200000.0},    // northing
    {31200000.0, 33800000.0},  // UTM easting, zones 31 to 33
    {0.0, 950000.0},           // BMN easting
    {100000.0, 600000.0},      // BMN northing
    {50000.0, 560000.0},       // packed DMS
    {6330000.0, 6400000.0},    // semi-axis
    {-10000.0, 10000.0},       // shift
    {-20.0, 20.0},             // rotation
    {0.9, 1.1},                // scale
    {-1e7, 1e7},               // any northing
    {-1e9, 1e9},               // far out
};
constexpr std::size_t kRealisticRangeCount = sizeof kRealisticRanges / sizeof kRealisticRanges[0];

inline const std::uint16_t kInterestingNumbers[] = {
    0,  1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,    31,    32,    33,
    34, 60, 61, 62, 98, 99, 100, 101, 102, 103, 255, 256, 32767, 32768, 65534, 65535,
};
constexpr std::size_t kInterestingNumberCount =
    sizeof kInterestingNumbers / sizeof kInterestingNumbers[0];

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    double real() {
        const std::uint8_t tag = byte();
        if (tag < 0x40) return kInterestingDoubles[tag % kInterestingDoubleCount];
        if (tag < 0x80) {
            const Range& r = kRealisticRanges[(tag - 0x40) % kRealisticRangeCount];
            const unsigned position = byte() | (unsigned{byte()} << 8);
            return r.low + (r.high - r.low) * (position / 65535.0);
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= std::uint64_t{byte()} << (8 * i);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::uint16_t number() {
        const std::uint8_t tag = byte();
        if (tag < 0x80) return kInterestingNumbers[tag % kInterestingNumberCount];
        return static_cast<std::uint16_t>(byte() | (unsigned{byte()} << 8));
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The writer side, for the seed corpus: raw doubles and numbers only, so a
// seed says exactly what it calls.
class Writer {
  public:
    void call(Export which) { bytes_ += static_cast<char>(which); }
    void byte(std::uint8_t value) { bytes_ += static_cast<char>(value); }
    void real(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        bytes_ += static_cast<char>(kRawDoubleTag);
        for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    void number(std::uint16_t value) {
        bytes_ += static_cast<char>(kRawNumberTag);
        bytes_ += static_cast<char>(value & 0xFF);
        bytes_ += static_cast<char>(value >> 8);
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

}  // namespace ortula_fuzz
