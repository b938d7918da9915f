// Splitting one input line of the converter into its parts.
//
// A line holds, in this order: an optional text column (a point ID or code),
// a fixed number of decimal numbers (the coordinates), and any further
// columns, which are not interpreted and are handed back verbatim.  The
// separator after the first field is the line's separator: a comma or a
// semicolon (blanks around it allowed: "9.5, 50.25"), a tab (each tab one
// column), or a run of spaces.  Blank lines and lines whose first visible
// character is '#' carry no point.
//
// The parser allocates nothing for a good line; everything it returns points
// into the caller's line.  It never fails on any byte sequence: a line that
// cannot be read comes back as `malformed` with a message naming the field.
#ifndef ORTULA_TOOLS_LINE_PARSER_H
#define ORTULA_TOOLS_LINE_PARSER_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ortula::cli {

// At most four numbers per line: two coordinates, or two points for distances.
inline constexpr std::size_t max_values_per_line = 4;

struct LineLayout {
    bool id_column = false;       // the first column is a point ID, not a number
    std::size_t value_count = 2;  // numbers expected after it (1 to 4)
};

enum class LineKind { blank, comment, point, malformed };

struct ParsedLine {
    LineKind kind = LineKind::blank;
    // Separator found after the first field: ' ', '\t', ',' or ';'.
    char delimiter = ' ';
    std::string_view id;
    std::array<double, max_values_per_line> values{};
    std::array<std::string_view, max_values_per_line> value_text{};
    // The columns after the numbers, exactly as they stand (may be empty).
    std::string_view rest;
    // Why a malformed line could not be read (empty otherwise).
    std::string error;
};

// The line without the carriage return of a CR LF line end.
std::string_view without_line_end(std::string_view line);

// Splits `line` (given without its line feed; the carriage return of a CR LF
// line end is ignored, any other one makes the line malformed) according to
// `layout`.
ParsedLine parse_line(std::string_view line, const LineLayout& layout);

enum class NumberStatus { ok, not_a_number, not_finite, out_of_range };

// Reads a whole field as a decimal number: optional sign, digits, optional
// fraction and exponent.  NaN and infinity, written out or as a value too
// large for a double, are refused; only finite numbers are coordinates.
NumberStatus parse_number(std::string_view text, double& value);

}  // namespace ortula::cli

#endif
