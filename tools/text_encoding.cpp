/*
 * Converts Windows-1252 bytes to UTF-8 one byte at a time. Bytes 0x80 to 0x9F are looked up in
 * high_control_block, every other byte is used as its own code point, and append_utf8 encodes the
 * result.
 */
#include "text_encoding.h"

#include <cstdint>

namespace ortula::cli {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the upper half is
// Latin-1, whose byte values equal their code points.
constexpr std::uint16_t high_control_block[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only the one- to three-byte forms are produced, because every code point passed in is at most
// 0xFFFD. For example, 0xE9 becomes C3 A9.
void append_utf8(std::string& out, std::uint32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

std::string windows1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, byte 0x80 maps to table entry 0, which is 0x20AC, and is encoded as E2 82
        // AC.
        if (byte >= 0x80 && byte < 0xA0)
            append_utf8(out, high_control_block[byte - 0x80]);
        else
            append_utf8(out, byte);
    }
    return out;
}

}  // namespace ortula::cli
