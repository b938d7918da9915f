#include "point_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "line_parser.h"

namespace ortula::cli {
namespace {

// The longest fixed-notation double: sign, 309 integer digits, point and
// max_decimals decimals.
constexpr std::size_t number_buffer_size = 1 + 309 + 1 + max_decimals + 8;

// "-0.000" after rounding means a tiny negative value; write it as "0.000".
bool is_negative_zero_text(const char* first, const char* last) {
    if (first == last || *first != '-') return false;
    return std::all_of(first + 1, last, [](char c) { return c == '0' || c == '.'; });
}

void append_single_line(std::string& out, std::string_view text) {
    for (const char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The common case without the general algorithm: |value| * 10^decimals
// below 2^38, so that the one rounding of the product is below 2^-15 and
// cannot move the result across a rounding boundary unless the product
// lies within 1e-4 of one; those, and everything else, take the general
// path.  The digits are then those of the correctly rounded decimal.
bool append_fixed_fast(std::string& out, double value, int decimals) {
    if (decimals > 9 || !(std::fabs(value) < 1e15)) return false;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < 274877906944.0)) return false;  // 2^38
    // Truncation is the floor here: the product is positive and below 2^38.
    auto digits = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(digits);
    if (std::fabs(fraction - 0.5) < 1e-4 || fraction < 1e-4 || fraction > 1.0 - 1e-4) return false;
    digits += fraction > 0.5 ? 1 : 0;
    const bool zero = digits == 0;
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    int left = decimals;
    // Two digits at a time while both are decimals or both integer digits.
    while (left >= 2) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (digits % 100), 2);
        digits /= 100;
        left -= 2;
    }
    if (left == 1) {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (decimals > 0) *--p = '.';
    while (digits >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (digits % 100), 2);
        digits /= 100;
    }
    if (digits >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * digits, 2);
    } else {
        *--p = static_cast<char>('0' + digits);
    }
    if (std::signbit(value) && !zero) *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
    return true;
}

}  // namespace

void append_number(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, max_decimals);
    if (append_fixed_fast(out, value, decimals)) return;
    char buffer[number_buffer_size];
    char* const last = buffer + sizeof buffer;
    auto result = std::to_chars(buffer, last, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        // Cannot happen with the buffer above; fall back to the shortest form.
        result = std::to_chars(buffer, last, value);
        if (result.ec != std::errc()) return;
    }
    const char* first = buffer;
    if (is_negative_zero_text(first, result.ptr)) ++first;
    out.append(first, static_cast<std::size_t>(result.ptr - first));
}

void append_marked_line(std::string& out, std::string_view message, std::string_view original) {
    out.append("# ");
    append_single_line(out, message);
    out.append(" | ");
    original = without_line_end(original);
    append_single_line(out, original);
    out += '\n';
}

}  // namespace ortula::cli
