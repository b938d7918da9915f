// std::from_chars and std::to_chars for double, which the libc++ of
// Debian's emscripten does not have yet (it has the integer forms only).
//
// from_chars:  Built on the C library's
// strtod, which rounds correctly as from_chars does, with the differences
// of the two taken out: from_chars takes no leading blanks, no plus sign and
// no hexadecimal digits (it reads "0x1p3" as 0, up to the x), and reports a
// number beyond the range of a double (to infinity, or to zero from digits
// that are not all zero) as result_out_of_range, leaving the value as it
// was.
//
// to_chars with a fixed number of decimals: the C library's "%.*f", which
// like to_chars writes the exact binary value rounded to the decimals (ties
// to even); to_chars without a format, the shortest "%.*g" that reads back
// as the same double.  Compiled into the WebAssembly build only (-include), so that the
// converter reads numbers there as it does everywhere else.
#ifndef ORTULA_WASM_FROM_CHARS_H
#define ORTULA_WASM_FROM_CHARS_H

#ifdef __cplusplus
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace ortula_wasm_detail {

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case of a coordinate, digits with a point and an exponent at
// most: when the digits make a whole number w up to 2^53 and the power of
// ten p lies within 10^+-22, both are exact doubles and w * 10^p (or
// w / 10^-p) rounds once, correctly (Clinger's fast path): the double
// strtod finds too.  Returns false for anything else.
inline bool fastPath(const char* p, const char* last, bool negative, double& value,
                     const char*& stop) {
    unsigned long long w = 0;
    int digits = 0, exponent = 0;
    bool any = false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto take = [&](char c, bool fraction) {
        any = true;
        if (w == 0 && c == '0') {
            exponent -= fraction ? 1 : 0;
            return true;
        }
        if (digits == 19) return false;
        w = w * 10 + static_cast<unsigned>(c - '0');
        ++digits;
        exponent -= fraction ? 1 : 0;
        return true;
    };
    for (; p != last && digit(*p); ++p)
        if (!take(*p, false)) return false;
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && digit(*p); ++p)
            if (!take(*p, true)) return false;
    }
    if (!any) return false;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool down = false;
        if (q != last && (*q == '+' || *q == '-')) down = *q++ == '-';
        if (q != last && digit(*q)) {
            int e = 0;
            for (; q != last && digit(*q); ++q)
                if (e < 100000) e = e * 10 + (*q - '0');
            exponent += down ? -e : e;
            p = q;
        }
    }
    if (w > (1ULL << 53) || (w != 0 && (exponent < -22 || exponent > 22))) return false;
    double v = static_cast<double>(w);
    if (w != 0) v = exponent < 0 ? v / kExactPowers[-exponent] : v * kExactPowers[exponent];
    value = negative ? -v : v;
    stop = p;
    return true;
}

}  // namespace ortula_wasm_detail

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto nothing = from_chars_result{first, errc::invalid_argument};
    if (p == last) return nothing;
    const char c = *p;
    const bool digit = c >= '0' && c <= '9';
    if (!digit && c != '.' && c != 'i' && c != 'I' && c != 'n' && c != 'N') return nothing;
    if (c == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
        value = first != p ? -0.0 : 0.0;
        return {p + 1, errc{}};
    }
    {
        const char* stop = nullptr;
        double fast = 0;
        if (digit || c == '.') {
            if (ortula_wasm_detail::fastPath(p, last, first != p, fast, stop)) {
                value = fast;
                return {stop, errc{}};
            }
        }
    }
    // strtod needs a terminated copy: on the stack for the short fields of
    // coordinates, else on the heap.
    const std::size_t size = static_cast<std::size_t>(last - first);
    char small[128];
    std::string large;
    const char* text = small;
    if (size < sizeof small) {
        std::memcpy(small, first, size);
        small[size] = '\0';
    } else {
        large.assign(first, last);
        text = large.c_str();
    }
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    const std::size_t used = static_cast<std::size_t>(end - text);
    if (used == 0) return nothing;
    const char* stop = first + used;
    if (std::isinf(parsed) && digit) return {stop, errc::result_out_of_range};
    if (c == '.' && used == static_cast<std::size_t>(p - first) + 1) return nothing;
    if (parsed == 0.0 && digit) {
        // Zero from digits that are not all zero: below the smallest double.
        for (const char* q = p; q != stop && *q != 'e' && *q != 'E'; ++q)
            if (*q >= '1' && *q <= '9') return {stop, errc::result_out_of_range};
    }
    if (parsed == 0.0 && c == '.') {
        for (const char* q = p; q != stop && *q != 'e' && *q != 'E'; ++q)
            if (*q >= '1' && *q <= '9') return {stop, errc::result_out_of_range};
    }
    value = parsed;
    return {stop, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    // Only the fixed format is asked for by the converter.
    const char* conversion = format == chars_format::fixed ? "%.*f" : "%.*g";
    const std::size_t room = static_cast<std::size_t>(last - first);
    char small[128];
    const int n = std::snprintf(small, sizeof small, conversion, precision, value);
    if (n < 0 || static_cast<std::size_t>(n) > room) return {last, errc::value_too_large};
    if (static_cast<std::size_t>(n) < sizeof small) {
        std::memcpy(first, small, static_cast<std::size_t>(n));
    } else {
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(&text[0], text.size(), conversion, precision, value);
        std::memcpy(first, text.data(), static_cast<std::size_t>(n));
    }
    return {first + n, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    for (int digits = 1; digits < 17; ++digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value || std::isnan(value))
            return to_chars(first, last, value, chars_format::general, digits);
    }
    return to_chars(first, last, value, chars_format::general, 17);
}

}  // namespace std
#endif

#endif
