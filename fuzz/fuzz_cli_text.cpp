// Fuzz target for the converter's text handling: the line parser and the
// number and line formatting.
// Any bytes must neither crash them nor make them read outside the line
// (AddressSanitizer sees the line in a buffer of exactly its size), and:
//   - every line is blank, a comment, fields or malformed, and every
//     malformed line carries a message;
//   - fields and rest lie inside the line, numbers read from them are
//     finite and read back from their own text to the same bits;
//   - a formatted number is "-"? digits ["." decimals], with exactly the
//     decimals asked for, and never a minus sign on a zero;
//   - a marked (rejected) line is one line, whatever the message and the
//     original contain.
//
// Input: byte 0 the layout (bits 1-3: fields to split off less one; bit 4:
// decimal commas), byte 1 the decimals (-8 to
// 23, which the formatter clamps), bytes 2-9 a double to format, the rest
// the line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "line_parser.h"
#include "point_format.h"

namespace {

using namespace ortula::cli;

[[noreturn]] void violation(const char* what) {
    std::fprintf(stderr, "ortula fuzz (cli text): %s\n", what);
    std::abort();
}

void require(bool condition, const char* what) {
    if (!condition) violation(what);
}

bool inside(std::string_view part, std::string_view whole) {
    if (part.empty()) return true;
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void checkNumberText(std::string_view text, double value, int decimals) {
    if (std::isnan(value)) {
        require(text == "nan" || text == "-nan", "NaN text");
        return;
    }
    if (std::isinf(value)) {
        require(text == (value > 0 ? "inf" : "-inf"), "infinity text");
        return;
    }
    const int wanted = decimals < 0 ? 0 : (decimals > max_decimals ? max_decimals : decimals);
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    require(i > digitsStart, "number text without integer digits");
    const std::size_t integerEnd = i;
    std::size_t fraction = 0;
    if (i < text.size()) {
        require(text[i] == '.', "number text with a stray character");
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
    }
    require(i == text.size(), "number text with trailing characters");
    require(static_cast<int>(fraction) == wanted && (wanted > 0 || integerEnd == text.size()),
            "number text with the wrong number of decimals");
    if (negative) {
        bool allZero = true;
        for (char c : text.substr(1))
            if (c != '0' && c != '.') allZero = false;
        require(!allZero, "a zero written with a minus sign");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    const std::uint8_t layoutByte = data[0];
    const int decimals = static_cast<int>(data[1] % 32) - 8;
    double value;
    std::memcpy(&value, data + 2, sizeof value);

    // The line in a heap block of exactly its size: a read past its end is
    // a heap overflow that AddressSanitizer reports.
    const std::size_t length = size - 10;
    std::unique_ptr<char[]> buffer(new char[length == 0 ? 1 : length]);
    if (length > 0) std::memcpy(buffer.get(), data + 10, length);
    const std::string_view line(buffer.get(), length);

    const std::size_t wanted = 1 + ((layoutByte >> 1) & 7);
    const bool decimalComma = (layoutByte & 0x10) != 0;
    Field fields[kMaxFields];
    const SplitLine split = split_line(line, wanted, decimalComma, fields);

    std::string out;
    switch (split.kind) {
        case LineKind::blank:
        case LineKind::comment:
            break;
        case LineKind::malformed: {
            const std::string message = split_error_text(Language::en, split);
            require(!message.empty() && !split_error_text(Language::de, split).empty(),
                    "a rejected line without a message");
            append_marked_line(out, message, line);
            require(!out.empty() && out.back() == '\n', "marked line without its line end");
            require(out.find('\n') == out.size() - 1, "marked line broken into several lines");
            require(out.compare(0, 2, "# ") == 0, "marked line without its mark");
            break;
        }
        case LineKind::fields: {
            require(split.why == SplitError::none, "split fields with an error");
            require(split.count <= wanted, "more fields than asked for");
            require(inside(split.rest, line), "rest outside the line");
            for (std::size_t i = 0; i < split.count; ++i) {
                require(inside(fields[i].raw, line) && inside(fields[i].text, line),
                        "field outside the line");
                double number = 0;
                bool comma = false;
                if (parse_number(fields[i].text, true, number, comma) == NumberStatus::ok) {
                    require(std::isfinite(number), "a number that is not finite");
                    double again = 0;
                    if (!comma)
                        require(parse_number(fields[i].text, again) == NumberStatus::ok &&
                                    sameBits(again, number),
                                "a number that does not read back from its text");
                }
            }
            break;
        }
        default:
            violation("a line of no known kind");
    }

    std::string number;
    append_number(number, value, decimals);
    checkNumberText(number, value, decimals);
    return 0;
}
