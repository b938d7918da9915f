// How the batch fuzz target (fuzz_batch.cpp) reads its input, shared with
// the program that writes its seeds.  Doubles and 16-bit numbers are read
// as in fuzz_input.h (Reader::real, Reader::number).
//
//   context  1 byte.  (c & 0xC0) == 0xC0: a NULL context.  Otherwise a new
//            context with bit 0 the range switch, bits 1-3 the
//            plausibility tests (ortula_ctx_set_plausibility), bits 4-5
//            the user datum (UserDatum); kOwnDatum and kValidThenOwn read
//            eleven doubles right here.
//   kind     1 byte, value % 3 (Kind)
//   request  trans: 7 numbers (system_in ref_in angle_format_in system_out
//            ref_out angle_format_out strip); meritrans: 3 (system ref
//            strip); distance: 2 (ref angle_format)
//   n        1 byte: below 0xC0 n = value % 48; else 2 more bytes,
//            little-endian, n = value % (kMaxPoints + 1)
//   record   1 byte: the stride of the shared records, kStrides[value % 8]
//   guard    1 byte: 8 * (1 + value % 8) bytes of sentinel before every
//            block of the arena and after the last
//   status   1 byte: value % 4 == 3 passes status NULL; with n = 0, bit 2
//            passes NULL for every array as well
//   layout   1 byte per array, in the order of the parameters (x, y, x_out,
//            y_out; lon1, lat1, lon2, lat2, distance): mode = value % 8
//            (Mode), parameter = value / 8
//   points   then point by point, one double per input array (an array of
//            stride 0 only at point 0).  Once the input is used up, point i
//            repeats point i % k of the k points read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ortula_fuzz {
namespace batch {

enum class Kind : std::uint8_t { trans = 0, meritrans = 1, distance = 2 };

enum UserDatum : std::uint8_t {
    kNoDatum = 0,
    kValidDatum = 1,    // kValidUserDatum, accepted
    kOwnDatum = 2,      // eleven doubles from the input, accepted or refused
    kValidThenOwn = 3,  // kValidUserDatum, then eleven doubles (a refusal keeps it)
};

constexpr std::uint8_t kNullContext = 0xC0;

// Where an array lies in the arena.
enum Mode : std::uint8_t {
    kStrideZero = 0,  // one element, stride 0
    kPlain = 1,       // its own block, stride sizeof(double)
    kRecord = 2,      // a slot of the shared records (parameter: the slot wanted);
                      // without a free slot its own block with the record stride
    kOwnStride = 3,   // its own block, stride kStrides[parameter % 8]
    kInPlace = 4,     // an output on the memory of its input (parameter: which
                      // input, for the distance); an input takes kRecord, an
                      // output without such an input kPlain
    kRecord2 = 5,     // as kRecord
    kOwnStride2 = 6,  // as kOwnStride
    kPlain2 = 7,      // as kPlain
};

// Byte strides of records and of arrays with gaps: pairs, triples, odd
// multiples of 8, wide records.
constexpr std::size_t kStrides[8] = {16, 24, 32, 40, 56, 72, 104, 48};

constexpr std::size_t kMaxPoints = 512;

constexpr std::uint8_t kStatusNull = 3;
constexpr std::uint8_t kNullArrays = 4;

constexpr std::uint8_t layout(Mode mode, unsigned parameter = 0) {
    return static_cast<std::uint8_t>(mode + 8 * parameter);
}

// The user datum equal to reference system 1 -> 4 (Bessel, GRS 80).
constexpr double kValidUserDatum[11] = {6377397.155, 6356078.9628, 6378137.0, 6356752.31414,
                                        582.0,       105.0,        414.0,     -1.04,
                                        -0.35,       3.08,         1.0000083};

}  // namespace batch
}  // namespace ortula_fuzz
