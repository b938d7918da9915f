#include "line_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace ortula::cli {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Index just past the closing quote of the quoted field starting at `open`,
// or npos when the quote is not closed on this line.
std::size_t end_of_quoted(std::string_view line, std::size_t open) {
    std::size_t i = open + 1;
    for (;;) {
        const std::size_t quote = line.find('"', i);
        if (quote == std::string_view::npos) return std::string_view::npos;
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
            i = quote + 2;  // a doubled quote stands for one quote
            continue;
        }
        return quote + 1;
    }
}

// Which bytes separate fields and which pad them, for each separator: a
// table lookup per byte instead of a test of the separator kind.  Around a
// field blanks are padding; with tabs as the separator only spaces, since a
// tab there is an empty column.
struct CharacterClasses {
    bool separator[256];
    bool padding[256];
};

constexpr CharacterClasses classesFor(Separator separator) {
    CharacterClasses classes{};
    for (int c = 0; c < 256; ++c) {
        const bool blank = c == ' ' || c == '\t' || c == '\v' || c == '\f';
        switch (separator) {
            case Separator::blanks:
                classes.separator[c] = blank;
                classes.padding[c] = blank;
                break;
            case Separator::tab:
                classes.separator[c] = c == '\t';
                classes.padding[c] = c == ' ';
                break;
            case Separator::comma:
                classes.separator[c] = c == ',';
                classes.padding[c] = blank;
                break;
            case Separator::semicolon:
                classes.separator[c] = c == ';';
                classes.padding[c] = blank;
                break;
        }
    }
    return classes;
}

// In the order of Separator.
constexpr CharacterClasses kClasses[] = {classesFor(Separator::blanks), classesFor(Separator::tab),
                                         classesFor(Separator::comma),
                                         classesFor(Separator::semicolon)};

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

NumberStatus parse_number(std::string_view text, bool comma_is_decimal, double& value,
                          bool& had_comma) {
    had_comma = false;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return parse_number(text, value);
    if (!comma_is_decimal) return NumberStatus::not_a_number;
    if (text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return NumberStatus::ambiguous_comma;
    char buffer[64];
    if (text.size() >= sizeof buffer) return NumberStatus::not_a_number;
    std::memcpy(buffer, text.data(), text.size());
    buffer[comma] = '.';
    const NumberStatus status = parse_number(std::string_view(buffer, text.size()), value);
    had_comma = status == NumberStatus::ok;
    return status;
}

std::string_view without_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string_view trimmed(std::string_view text, std::string_view chars) {
    const std::size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

std::string split_error_text(Language language, const SplitLine& split) {
    const std::string field = std::to_string(split.error_field);
    switch (split.why) {
        case SplitError::carriage_return:
            return tr(language, Msg::carriageReturn);
        case SplitError::open_quote:
            return tr(language, Msg::openQuote, {field});
        case SplitError::text_after_quote:
            return tr(language, Msg::textAfterQuote, {field});
        case SplitError::none:
            break;
    }
    return {};
}

std::string unquoted(const Field& field) {
    std::string text(field.text);
    if (!field.quoted) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
    }
    return out;
}

SplitLine split_line(std::string_view line, std::size_t wanted, bool decimal_comma, Field* fields,
                     std::optional<Separator> forced) {
    SplitLine out;
    line = without_line_end(line);
    const auto fail = [&out](SplitError why, std::size_t field) {
        out.kind = LineKind::malformed;
        out.why = why;
        out.error_field = field;
        return out;
    };
    // A carriage return inside a line: a file with old Mac line ends would
    // otherwise read as one long line whose first point alone is converted.
    if (line.find('\r') != std::string_view::npos) return fail(SplitError::carriage_return, 0);

    const std::size_t n = line.size();
    std::size_t pos = 0;
    while (pos < n && is_blank(line[pos])) ++pos;
    if (pos == n) return out;
    if (line[pos] == '#') {
        out.kind = LineKind::comment;
        return out;
    }
    wanted = std::clamp<std::size_t>(wanted, 1, kMaxFields);

    // The line's separator is the one after its first field.
    const auto is_hard = [decimal_comma](char c) {
        return c == ';' || (c == ',' && !decimal_comma);
    };
    std::size_t probe = pos;
    if (forced) {
        probe = n;  // no first field scanned ahead
    } else if (line[probe] == '"') {
        probe = end_of_quoted(line, probe);
        if (probe == std::string_view::npos) return fail(SplitError::open_quote, 1);
    } else {
        while (probe < n && !is_blank(line[probe]) && !is_hard(line[probe])) ++probe;
    }
    // Where an unquoted first field stopped: its end, unless the line's
    // separator turns out to be another character than the one it stopped at.
    const std::size_t first_stop = line[pos] == '"' || forced ? std::string_view::npos : probe;
    bool tab = false;
    while (probe < n && is_blank(line[probe])) tab |= line[probe++] == '\t';
    if (forced) {
        out.separator = *forced;
    } else if (probe < n && line[probe] == ';') {
        out.separator = Separator::semicolon;
    } else if (probe < n && line[probe] == ',' && !decimal_comma) {
        // A decimal comma in the first field of a semicolon line
        // ("3477334,396;5552756,974"): the semicolon comes before the next
        // comma.
        const std::size_t semicolon = line.find(';', probe);
        const std::size_t next_comma = line.find(',', probe + 1);
        out.separator = semicolon != std::string_view::npos && semicolon < next_comma
                            ? Separator::semicolon
                            : Separator::comma;
    } else {
        out.separator = tab ? Separator::tab : Separator::blanks;
    }

    const Separator sep = out.separator;
    const char sep_char = separatorText(sep)[0];
    const CharacterClasses& classes = kClasses[static_cast<int>(sep)];
    const auto is_padding = [&classes](char c) {
        return classes.padding[static_cast<unsigned char>(c)];
    };
    const auto at_separator = [&](std::size_t i) {
        return classes.separator[static_cast<unsigned char>(line[i])];
    };

    bool after_separator = false;  // a separator was passed: one more field follows
    while (out.count < wanted) {
        while (pos < n && is_padding(line[pos])) ++pos;
        if (pos >= n && !(after_separator && sep != Separator::blanks)) break;
        Field field;
        if (pos < n && line[pos] == '"') {
            const std::size_t close = end_of_quoted(line, pos);
            if (close == std::string_view::npos) return fail(SplitError::open_quote, out.count + 1);
            field.quoted = true;
            field.raw = line.substr(pos, close - pos);
            field.text = line.substr(pos + 1, close - pos - 2);
            pos = close;
            while (pos < n && is_padding(line[pos]) && !at_separator(pos)) ++pos;
            if (pos < n && !at_separator(pos))
                return fail(SplitError::text_after_quote, out.count + 1);
        } else {
            std::size_t end = pos;
            if (out.count == 0 && first_stop != std::string_view::npos &&
                (first_stop == n || at_separator(first_stop)))
                end = first_stop;  // scanned already
            else
                while (end < n && !at_separator(end)) ++end;
            std::size_t text_end = end;
            while (text_end > pos && is_blank(line[text_end - 1])) --text_end;
            field.raw = field.text = line.substr(pos, text_end - pos);
            pos = end;
        }
        fields[out.count++] = field;
        after_separator = false;
        if (out.count == wanted) {
            // Past the separator before the rest.
            if (sep == Separator::blanks) {
                while (pos < n && is_blank(line[pos])) ++pos;
            } else {
                while (pos < n && is_padding(line[pos])) ++pos;
                if (pos < n && line[pos] == sep_char) {
                    ++pos;
                    out.separator_before_rest = true;
                }
                while (pos < n && line[pos] == ' ') ++pos;
            }
            break;
        }
        if (sep == Separator::blanks) {
            while (pos < n && is_blank(line[pos])) ++pos;
        } else if (pos < n) {
            ++pos;  // the one separator
            after_separator = true;
        }
    }

    std::size_t rest_end = n;
    while (rest_end > pos && line[rest_end - 1] == ' ') --rest_end;
    if (pos < rest_end) out.rest = line.substr(pos, rest_end - pos);
    out.kind = LineKind::fields;
    return out;
}

}  // namespace ortula::cli
