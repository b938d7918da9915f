#include "point_format.h"

#include <algorithm>
#include <charconv>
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

}  // namespace

void append_number(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, max_decimals);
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
