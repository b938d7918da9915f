#include "line_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace ortula::cli {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool is_hard_separator(char c) { return c == ',' || c == ';'; }
bool is_separator(char c) { return is_blank(c) || is_hard_separator(c); }

// A field as it may be shown in a message: at most a few dozen bytes, and no
// control characters that could upset the terminal.
std::string shown(std::string_view field) {
    constexpr std::size_t max_shown = 32;
    std::string text;
    text.reserve(std::min(field.size(), max_shown) + 5);
    text += '\'';
    for (std::size_t i = 0; i < field.size() && i < max_shown; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        text += (c < 0x20 || c == 0x7f) ? '?' : field[i];
    }
    if (field.size() > max_shown) text += "...";
    text += '\'';
    return text;
}

std::string field_number(std::size_t index) { return "field " + std::to_string(index + 1); }

}  // namespace

NumberStatus parse_number(std::string_view text, double& value) {
    const char* first = text.data();
    const char* const last = first + text.size();
    // from_chars takes a minus sign but no plus sign.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return NumberStatus::not_a_number;
    }
    if (first == last) return NumberStatus::not_a_number;
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(first, last, parsed);
    if (ec == std::errc::result_out_of_range && end == last) return NumberStatus::out_of_range;
    if (ec != std::errc() || end != last) return NumberStatus::not_a_number;
    // from_chars also reads "nan", "inf" and "infinity".
    if (!std::isfinite(parsed)) return NumberStatus::not_finite;
    value = parsed;
    return NumberStatus::ok;
}

std::string_view without_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

ParsedLine parse_line(std::string_view line, const LineLayout& layout) {
    ParsedLine out;
    line = without_line_end(line);
    const auto fail = [&out](std::string message) {
        out.kind = LineKind::malformed;
        out.error = std::move(message);
        return out;
    };
    // A carriage return inside a line: a file with old Mac line ends would
    // otherwise read as one long line whose first point alone is converted.
    if (line.find('\r') != std::string_view::npos)
        return fail("carriage return inside the line (line ends must be LF or CR LF)");

    std::size_t pos = 0;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos == line.size()) {
        out.kind = LineKind::blank;
        return out;
    }
    if (line[pos] == '#') {
        out.kind = LineKind::comment;
        return out;
    }

    const std::size_t value_count =
        std::clamp<std::size_t>(layout.value_count, 1, max_values_per_line);
    const std::size_t field_count = value_count + (layout.id_column ? 1 : 0);
    // Commas inside fields of a line that also has semicolons are decimal
    // commas, which are not read.
    const bool decimal_commas =
        line.find(';') != std::string_view::npos && line.find(',') != std::string_view::npos;

    // The line's separator is the one after its first field: a comma or a
    // semicolon (blanks around it allowed), a tab, or a run of spaces.  After
    // that, fields end only at that separator, so a comma in a field of a
    // semicolon line is no separator, and with tabs every tab is a column.
    char delimiter = 0;
    std::size_t values_read = 0;
    for (std::size_t field = 0; field < field_count; ++field) {
        // Blanks before a field; with tabs as the separator only spaces, since
        // a tab there is an empty column.
        while (pos < line.size() && (delimiter == '\t' ? line[pos] == ' ' : is_blank(line[pos])))
            ++pos;
        if (pos >= line.size()) {
            std::string expected = layout.id_column ? "a point ID and " : "";
            expected += std::to_string(value_count) + (value_count == 1 ? " number" : " numbers");
            return fail("too few fields: expected " + expected + ", found " +
                        std::to_string(values_read) + (values_read == 1 ? " number" : " numbers"));
        }
        const bool at_separator = delimiter == 0 ? is_hard_separator(line[pos])
                                                 : delimiter != ' ' && line[pos] == delimiter;
        if (at_separator) return fail(field_number(field) + " is empty");

        std::size_t end = pos;
        if (delimiter == 0 || delimiter == ' ') {
            while (end < line.size() && !is_separator(line[end])) ++end;
        } else {
            while (end < line.size() && line[end] != delimiter) ++end;
        }
        std::size_t text_end = end;
        while (text_end > pos && is_blank(line[text_end - 1])) --text_end;
        const std::string_view text = line.substr(pos, text_end - pos);

        // Past the separator.
        std::size_t next = end;
        if (delimiter == 0 && end < line.size()) {
            std::size_t probe = end;
            bool tab = false;
            while (probe < line.size() && is_blank(line[probe])) tab |= line[probe++] == '\t';
            if (probe < line.size() && is_hard_separator(line[probe]))
                delimiter = line[probe];
            else
                delimiter = tab ? '\t' : ' ';
            out.delimiter = delimiter;
            if (delimiter == ' ') {
                next = probe;
            } else {
                while (line[next] != delimiter) ++next;
                ++next;
            }
        } else if (delimiter == ' ') {
            while (next < line.size() && is_blank(line[next])) ++next;
        } else if (next < line.size()) {
            ++next;  // the one separator
        }

        if (field == 0 && layout.id_column) {
            out.id = text;
        } else {
            double value = 0.0;
            switch (parse_number(text, value)) {
                case NumberStatus::ok:
                    break;
                case NumberStatus::not_a_number:
                    return fail(field_number(field) + " " + shown(text) + " is not a number" +
                                (decimal_commas && text.find(',') != std::string_view::npos
                                     ? " (decimal commas are not read: write a point)"
                                 : field == 0
                                     ? " (a point ID in the first column needs --id-column)"
                                     : ""));
                case NumberStatus::not_finite:
                    return fail(field_number(field) + " " + shown(text) +
                                " is not a finite number");
                case NumberStatus::out_of_range:
                    return fail(field_number(field) + " " + shown(text) +
                                " is beyond the range of a double");
            }
            out.values[values_read] = value;
            out.value_text[values_read] = text;
            ++values_read;
        }
        pos = next;
    }

    // The columns after the numbers as they stand, less trailing spaces; with
    // tabs, empty columns keep their place.
    std::size_t rest_end = line.size();
    while (rest_end > pos && line[rest_end - 1] == ' ') --rest_end;
    out.rest = line.substr(pos, rest_end - pos);
    out.kind = LineKind::point;
    return out;
}

}  // namespace ortula::cli
