// Splitting one input line of the converter into fields.
//
// Fields are separated as spreadsheets and survey programs write them: by a
// comma or a semicolon (blanks around it allowed: "9.5, 50.25"), by tabs
// (each tab one column), or by runs of blanks.  The separator after the first
// field is the line's separator.  A field may be quoted as RFC 4180 quotes
// it ("P 1", "say ""hi"""); the quotes keep separators inside the field.
// Blank lines and lines whose first visible character is '#' carry no point.
//
// The splitter allocates nothing for a good line; the fields it returns point
// into the caller's line.  It never fails on any byte sequence: a line that
// cannot be split comes back as `malformed` with a message.
#ifndef ORTULA_TOOLS_ENGINE_LINE_PARSER_H
#define ORTULA_TOOLS_ENGINE_LINE_PARSER_H

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "messages.h"

namespace ortula::cli {

// At most four numbers per line: two coordinates, or two points for distances.
inline constexpr std::size_t max_values_per_line = 4;
// Fields split off before the untouched rest of a line.
inline constexpr std::size_t kMaxFields = 64;

enum class LineKind { blank, comment, fields, malformed };
// Why a line could not be split.
enum class SplitError { none, carriage_return, open_quote, text_after_quote };
enum class Separator { blanks, tab, comma, semicolon };

struct Field {
    std::string_view raw;   // as it stands in the line, quotes included
    std::string_view text;  // without the enclosing quotes ("" stays doubled)
    bool quoted = false;
};

struct SplitLine {
    LineKind kind = LineKind::blank;
    Separator separator = Separator::blanks;
    std::size_t count = 0;  // fields split off (at most the number asked for)
    // The columns after the fields split off, exactly as they stand, less
    // trailing spaces (may be empty).
    std::string_view rest;
    // A separator stands before the rest, even when the rest is empty ("9;50;").
    bool separator_before_rest = false;
    SplitError why = SplitError::none;
    std::size_t error_field = 0;  // 1-based field of a quote error
};

// Why a malformed line could not be split, in `language`.
std::string split_error_text(Language language, const SplitLine& split);

// The separator as text: " ", "\t", "," or ";".
inline std::string_view separatorText(Separator separator) {
    // In the order of Separator.
    constexpr std::string_view kTexts = " \t,;";
    return kTexts.substr(static_cast<std::size_t>(separator), 1);
}

// The line without the carriage return of a CR LF line end: the one rule
// of line ends, for the lines of a block and for the splitter.
std::string_view without_line_end(std::string_view line);

// The text without the characters `chars` at either end.
std::string_view trimmed(std::string_view text, std::string_view chars = " ");

// Splits off the first `wanted` fields of `line` (given without its line
// feed; the carriage return of a CR LF line end is ignored, any other one
// makes the line malformed) into `fields`, which has room for `wanted`
// (at most kMaxFields).  With `decimal_comma` a comma is never a separator.
// `forced` (a spreadsheet's "sep=" line) is every line's separator; else
// the one after the line's first field.
SplitLine split_line(std::string_view line, std::size_t wanted, bool decimal_comma, Field* fields,
                     std::optional<Separator> forced = std::nullopt);

// The text of a quoted field with its doubled quotes made single.
std::string unquoted(const Field& field);

enum class NumberStatus { ok, not_a_number, not_finite, out_of_range, ambiguous_comma };

// Reads a whole field as a decimal number: optional sign, digits, optional
// fraction and exponent.  NaN and infinity, written out or as a value too
// large for a double, are refused; only finite numbers are coordinates.
NumberStatus parse_number(std::string_view text, double& value);

// The same, with a comma read as the decimal mark when `comma_is_decimal`;
// a number with both a point and a comma, or two commas, is ambiguous.
// `had_comma` tells whether the text used a decimal comma.
NumberStatus parse_number(std::string_view text, bool comma_is_decimal, double& value,
                          bool& had_comma);

}  // namespace ortula::cli

#endif
