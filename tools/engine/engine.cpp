/*
 * Turns blocks of input text into converted output, line by line, keeping everything that is not a
 * coordinate as it stands. For each block, settle fixes the input's layout once, from skipped
 * lines, an Excel "sep=" line, a byte-order mark and an optional header row, and keeps it in the
 * InputStart shared by all blocks of one input. parse then splits each pending line into fields
 * and stores its coordinates column-wise in block.points. format reads the results and status
 * codes back from block.points for each stored point and rebuilds every line. That means settle
 * must run before parse, which reads block.layout, and parse before format, which reads the
 * LineEntry outcomes parse sets.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "header_names.h"
#include "ortula.h"
#include "point_format.h"
#include "text_encoding.h"

namespace ortula::cli {
namespace {

// How much of a cut line is repeated in its marked output line.
constexpr std::size_t kCutExcerpt = 80;

// Folding with 0x20 turns upper-case ASCII into lower case ('X' 0x58 becomes 'x' 0x78), so one
// range test covers both; any byte at or above 0x80 also counts, so UTF-8 names with accented
// letters qualify.
bool hasLetter(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') return true;
        if (u >= 0x80) return true;
    }
    return false;
}

// Empty text is not digits, so an empty field or a lone sign never passes as a number here.
bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with an optional sign.
bool wholeNumber(std::string_view text) {
    // At most one leading sign is dropped; "+-5" then fails on the '-'.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return allDigits(text);
}

// English thousands separators: "3,477,334.396", "-12,345".
bool thousandsGrouped(std::string_view text) {
    // Trace of "3,477,334.396": point 9, whole "3,477,334", first comma at 1; positions 1 and 5
    // must be commas and the rest digits; (9 - 1) % 4 == 0 so the groups are complete, and the
    // fraction "396" is digits, giving true; "12,34" fails because (5 - 2) % 4 is 3.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    // find returns npos without a decimal point; min turns that into the text's size, so whole is
    // then all of the text.
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::size_t comma = whole.find(',');
    // The leading group must have one to three digits; text with no comma at all is not grouped.
    if (comma == 0 || comma > 3 || comma == std::string_view::npos) return false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const bool groupMark = i >= comma && (i - comma) % 4 == 0;
        if (groupMark ? whole[i] != ',' : !(whole[i] >= '0' && whole[i] <= '9')) return false;
    }
    // A trailing point with no digits ("1,234.") fails here, because allDigits refuses the empty
    // fraction.
    return (whole.size() - comma) % 4 == 0 &&
           (point == text.size() || allDigits(text.substr(point + 1)));
}

// The reading offered in the thousands message: "3,477,334.396" becomes "3477334.396".
std::string withoutCommas(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ',') out += c;
    return out;
}

// Decimal commas are allowed, and the flag telling whether one was seen is thrown away; used only
// for yes-or-no tests on header names and hints.
bool isNumber(std::string_view text, double& value) {
    bool comma = false;
    return parse_number(text, true, value, comma) == NumberStatus::ok;
}

// A field for the output: as it came when the separator stays; quoted when
// the new separator or a quote would break it.
void appendField(std::string& out, const Field& field, Separator separator,
                 std::string_view delimiter) {
    // With the input's own separator, or a field that came quoted, the raw text (quotes included)
    // is copied; find_first_of treats the delimiter as a set of characters, so any one of them
    // forces quoting.
    const bool sameSeparator = delimiter == separatorText(separator);
    if (sameSeparator || field.quoted ||
        (field.raw.find_first_of(delimiter) == std::string_view::npos &&
         field.raw.find('"') == std::string_view::npos)) {
        out.append(field.raw);
        return;
    }
    // Quoting doubles each inner quote: raw a"b with delimiter ";" becomes "a""b".
    out += '"';
    for (const char c : field.raw) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The columns after the coordinates: as they stand when the separator
// stays, else field by field with the new separator, quoted where needed.
void appendRest(std::string& out, std::string_view rest, Separator separator,
                std::string_view delimiter) {
    // Same separator on output: the rest is copied byte for byte, with no re-splitting.
    if (delimiter == separatorText(separator)) {
        out.append(rest);
        return;
    }
    if (separator == Separator::blanks) {
        // Blank-separated lines end in free text ("Town hall, east door"):
        // one column.
        Field field;
        field.raw = field.text = rest;
        appendField(out, field, separator, delimiter);
        return;
    }
    // The separator text's first character is the split character for comma, semicolon and tab
    // lines.
    const char sep = separatorText(separator)[0];
    std::size_t pos = 0;
    bool first = true;
    // The test uses <= so a trailing separator yields one more, empty field: "a;" gives "a" and
    // then "".
    while (pos <= rest.size()) {
        Field field;
        std::size_t end = pos;
        // A quoted field runs to the first quote not followed by another; doubled quotes inside it
        // are stepped over two at a time.
        if (end < rest.size() && rest[end] == '"') {
            ++end;
            while (end < rest.size() &&
                   !(rest[end] == '"' && (end + 1 >= rest.size() || rest[end + 1] != '"')))
                end += rest[end] == '"' ? 2 : 1;
            // Steps past the closing quote when there is one; an unclosed quote takes the field to
            // the end of the rest.
            if (end < rest.size()) ++end;
            field.quoted = true;
        }
        while (end < rest.size() && rest[end] != sep) ++end;
        field.raw = field.text = rest.substr(pos, end - pos);
        if (!first) out.append(delimiter);
        first = false;
        appendField(out, field, separator, delimiter);
        // The last field has no separator after it, so the loop ends here instead of at pos.
        if (end >= rest.size()) break;
        pos = end + 1;
    }
}

// A result, with a decimal comma where its line had one (quoted when the
// delimiter holds a comma).
void appendValue(std::string& out, double value, int decimals, bool comma,
                 std::string_view delimiter) {
    // Without a decimal comma the number goes out as append_number writes it.
    if (!comma) {
        append_number(out, value, decimals);
        return;
    }
    // A delimiter containing a comma would split "12,5" in two, so the value is quoted: 12.5 with
    // delimiter "," becomes "12,5" inside quotes.
    const bool quote = delimiter.find(',') != std::string_view::npos;
    if (quote) out += '"';
    const std::size_t start = out.size();
    append_number(out, value, decimals);
    // The search starts at this value's first character, so dots earlier in the line are not
    // touched.
    const std::size_t point = out.find('.', start);
    if (point != std::string::npos) out[point] = ',';
    if (quote) out += '"';
}

}  // namespace

// Shows a field in messages: single-quoted, at most 32 bytes, control characters as '?', and "..."
// when the field is longer.
std::string shown(std::string_view field) {
    constexpr std::size_t max_shown = 32;
    std::string text;
    text += '\'';
    for (std::size_t i = 0; i < field.size() && i < max_shown; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        text += (c < 0x20 || c == 0x7f) ? '?' : field[i];
    }
    if (field.size() > max_shown) text += "...";
    text += '\'';
    return text;
}

Engine::Engine(const Config& config, const PointOperation& operation)
    : config_(config), operation_(operation), defaultLayout_(config.defaultLayout()) {}

// A delimiter from the configuration overrides every line's own separator; without one, each line
// is written with the separator it was read with.
std::string_view Engine::delimiterOf(Separator separator) const {
    return config_.delimiter.empty() ? separatorText(separator) : config_.delimiter;
}

template <typename Slot>
void Engine::appendRebuilt(std::string& out, const Field* fields, std::size_t count,
                           std::string_view rest, bool emptyRest, Separator separator,
                           std::string_view delimiter, const FileLayout& layout, Slot slot) const {
    bool first = true;
    const auto separate = [&] {
        if (!first) out.append(delimiter);
        first = false;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (layout.isCoordinate[i]) {
            if (i == layout.first) {
                separate();
                slot();
            }
            continue;
        }
        separate();
        appendField(out, fields[i], separator, delimiter);
    }
    // emptyRest keeps a separator that ended the line with nothing after it, so "a;b;" keeps its
    // final ";".
    if (!rest.empty() || emptyRest) {
        separate();
        appendRest(out, rest, separator, delimiter);
    }
}

// The lines of the block's text, each with its line end: a carriage return
// before the line feed belongs to it (CR LF stays CR LF on output).  A line
// cut at the length limit keeps an excerpt and is reported.
void Engine::index(Block& block) const {
    // Runs once per block: lines already indexed, or a block without lines, are left alone.
    if (!block.lines.empty() || block.lineCount == 0) return;
    block.lines.resize(block.lineCount);
    const char* const text = block.text.data();
    std::size_t begin = 0;
    std::size_t nextCut = 0;
    for (std::size_t i = 0; i < block.lineCount; ++i) {
        // Each of the lineCount lines must end with a line feed inside block.text for memchr to
        // find it; end is that feed's offset. Offsets and sizes are stored as 32-bit values.
        const auto end = static_cast<std::size_t>(
            static_cast<const char*>(std::memchr(text + begin, '\n', block.text.size() - begin)) -
            text);
        LineEntry& entry = block.lines[i];
        entry.begin = static_cast<std::uint32_t>(begin);
        // block.cut lists the cut lines' indexes in ascending order; nextCut walks it in step with
        // i, so each cut index is checked once.
        if (nextCut < block.cut.size() && block.cut[nextCut] == i) {
            ++nextCut;
            entry.cut = true;
            // A cut line keeps at most kCutExcerpt bytes for its marked output and is malformed
            // from the start, so settle and parse skip it as not pending.
            entry.size = static_cast<std::uint32_t>(std::min(end - begin, kCutExcerpt));
            entry.outcome = Outcome::malformed;
            entry.message =
                tr(config_.language, Msg::overlongLine, {std::to_string(block.cutLimit)});
        } else {
            const std::string_view line =
                without_line_end(std::string_view(text + begin, end - begin));
            entry.size = static_cast<std::uint32_t>(line.size());
            // end excludes the line feed, so a size difference means a carriage return was
            // stripped; format then writes CR LF again.
            entry.crlf = line.size() != end - begin;
        }
        // The next line starts just past this line's feed.
        begin = end + 1;
    }
}

namespace {

// Marks "no column", such as a header position or an X/Y column not yet found.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Excel's first line "sep=;" names the separator of the file.
bool separatorLine(std::string_view line, std::optional<Separator>& separator) {
    // Only a line of exactly five bytes, "sep=" and one of comma, semicolon, tab or space, counts;
    // any other character leaves the line to be read as data.
    if (line.size() != 5 || line.compare(0, 4, "sep=") != 0) return false;
    switch (line[4]) {
        case ',':
            separator = Separator::comma;
            break;
        case ';':
            separator = Separator::semicolon;
            break;
        case '\t':
            separator = Separator::tab;
            break;
        case ' ':
            separator = Separator::blanks;
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

Settled Engine::settle(Block& block, InputStart& start, bool last) {
    // needMore keeps the input holding; any other outcome clears the held line and byte counts.
    const Settled settled = settleStart(block, start, last);
    start.holding = settled == Settled::needMore;
    if (!start.holding) start.heldLines = start.heldBytes = 0;
    return settled;
}

Settled Engine::settleStart(Block& block, InputStart& start, bool last) {
    // Before the layout is known, the byte-order mark and the line index are handled; once it is
    // known, later blocks go straight to choosing block.layout.
    if (!start.layout) {
        // A byte-order mark, as Windows programs write, is no part of the
        // first line; the output begins with it, as the input did.  (A
        // UTF-16 input's mark comes decoded, as this one.)  One output has
        // one mark: the later inputs' marks are dropped.
        constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
        // The mark is looked for only at the text's start when the block begins the input, and
        // only once per InputStart.
        if (block.firstLine == 1 && block.lineCount > 0) {
            if (!start.begun && block.text.compare(0, 3, byte_order_mark) == 0) {
                start.byteOrderMark = byte_order_mark;
                block.text.erase(0, byte_order_mark.size());
            }
            start.begun = true;
            if (start.markOutput) block.head = start.byteOrderMark;
        }
        // Lines are indexed afresh from the current text, because erasing the mark shifted every
        // offset.
        block.lines.clear();
        index(block);
    }
    const Language l = config_.language;
    // A negative skip count is treated as zero.
    const auto skip = static_cast<std::uint64_t>(std::max(config_.skipLines, 0));
    Field fields[kMaxFields];
    std::shared_ptr<FileLayout> layout;
    std::size_t headerAt = kNone;  // a header row naming X and Y
    std::size_t xy[2] = {kNone, kNone};
    // Cuts the block at the header row (or the line at) so that neither it nor anything after it
    // gives output, records the error for the caller, and falls back to the default layout.
    const auto unusable = [&](std::size_t at, std::string error) {
        start.error = std::move(error);
        // The header row and what follows it give no output.
        block.lines.resize(at);
        block.lineCount = at;
        block.layout = defaultLayout_;
        return Settled::unusable;
    };
    // The header row's output, once the layout is known.
    const auto finishHeader = [&](std::size_t at) {
        LineEntry& entry = block.lines[at];
        const std::string_view line(block.text.data() + entry.begin, entry.size);
        const SplitLine again =
            split_line(line, layout->wanted, config_.decimalComma, fields, layout->separator);
        entry.outcome = again.count < layout->wanted ? Outcome::verbatim : Outcome::header;
        entry.message =
            headerLine(fields, again.count, again.rest,
                       again.separator_before_rest && again.rest.empty(), again.separator, *layout);
    };
    // Stops at the first line that settles the layout; later lines are left for parse.
    for (std::size_t i = 0; i < block.lines.size() && !start.layout; ++i) {
        LineEntry& entry = block.lines[i];
        const std::uint64_t lineNumber = block.firstLine + i;
        // Lines already decided, such as cut lines, are passed over.
        if (entry.outcome != Outcome::pending) continue;
        if (lineNumber <= skip) {
            entry.outcome = Outcome::verbatim;
            continue;
        }
        const std::string_view line(block.text.data() + entry.begin, entry.size);
        // Only the first line after the skipped lines may be a "sep=" line; its separator is used
        // for the rest of the input.
        if (lineNumber == skip + 1 && separatorLine(without_line_end(line), start.separator)) {
            entry.outcome = Outcome::verbatim;
            continue;
        }
        const SplitLine split =
            split_line(line, kMaxFields, config_.decimalComma, fields, start.separator);
        if (split.kind == LineKind::blank || split.kind == LineKind::comment) {
            entry.outcome = Outcome::verbatim;
            continue;
        }
        const bool withFields = split.kind == LineKind::fields;
        // This line is the first data line after a header row of X and Y names, and it decides
        // which of the two is the easting.
        if (headerAt != kNone) {
            // The first point after a header row of X and Y: the reading of
            // the two that the library's tests accept, if only one is.
            double x = 0, y = 0;
            bool comma = false;
            // A semicolon-separated line reads commas as decimal marks, as readPoint does.
            const bool commaDecimal =
                config_.decimalComma || (withFields && split.separator == Separator::semicolon);
            int xFirst = -1, yFirst = -1;
            // Both named columns must exist and parse; otherwise xFirst and yFirst stay -1 and the
            // case falls to "neither way" below.
            if (withFields && split.count > std::max(xy[0], xy[1]) &&
                parse_number(fields[xy[0]].text, commaDecimal, x, comma) == NumberStatus::ok &&
                parse_number(fields[xy[1]].text, commaDecimal, y, comma) == NumberStatus::ok) {
                // gis reads X as the easting, survey reads Y as it; each goes through the same
                // zone adjustment a point gets, and a test result of 0 means the library accepts
                // it.
                double gis[2] = {x, y}, survey[2] = {y, x};
                adjustInput(gis);
                adjustInput(survey);
                xFirst = operation_.test(gis);
                yFirst = operation_.test(survey);
            }
            // The order is chosen only when exactly one reading is accepted; both accepted gives
            // the "either way" message, none (or no parse) gives "neither way".
            if ((xFirst == 0) == (yFirst == 0)) {
                const LineEntry& header = block.lines[headerAt];
                Field names[kMaxFields];
                split_line(std::string_view(block.text.data() + header.begin, header.size),
                           kMaxFields, config_.decimalComma, names, start.separator);
                return unusable(headerAt,
                                tr(l, Msg::headerXY,
                                   {block.name, std::to_string(lineNumber), unquoted(names[xy[0]]),
                                    unquoted(names[xy[1]]),
                                    tr(l, xFirst == 0 ? Msg::xyEitherWay : Msg::xyNeitherWay)}));
            }
            layout->columns = xFirst == 0 ? std::vector<std::size_t>{xy[0], xy[1]}
                                          : std::vector<std::size_t>{xy[1], xy[0]};
            layout->complete();
            {
                const LineEntry& header = block.lines[headerAt];
                // fields now holds the data line, so the header row is split again for its names.
                Field names[kMaxFields];
                const SplitLine h =
                    split_line(std::string_view(block.text.data() + header.begin, header.size),
                               kMaxFields, config_.decimalComma, names, start.separator);
                nameResults(names, h.count, *layout);
            }
            finishHeader(headerAt);
            start.layout = std::move(layout);
            // The layout is fixed, and the data line stays pending for parse.
            break;
        }
        // The first line that is neither blank nor a comment decides whether
        // the input has a header row, and with it where the coordinates
        // stand: the columns --columns names, or those the header's names
        // say.
        layout = std::make_shared<FileLayout>(*defaultLayout_);
        layout->separator = start.separator;
        // A header row is assumed when it is configured or column names were given.
        bool header = config_.header || !config_.columnNames.empty();
        if (!header && withFields && split.count >= layout->wanted) {
            // A line whose coordinate fields are all words is a header row.
            header =
                std::all_of(layout->columns.begin(), layout->columns.end(), [&](std::size_t c) {
                    double value = 0;
                    return hasLetter(fields[c].text) && !isNumber(fields[c].text, value);
                });
        }
        if (header && withFields) {
            std::string missing;
            // Named columns must all appear in the header; the error lists every name the row has,
            // unquoted and comma-joined.
            if (!config_.columnNames.empty() &&
                !config_.layoutFromHeader(fields, split.count, *layout, missing)) {
                std::string known;
                for (std::size_t f = 0; f < split.count; ++f)
                    known += (f ? ", " : "") + unquoted(fields[f]);
                return unusable(i, tr(l, Msg::noSuchColumn, {block.name, missing, known}));
            }
            // The separator is set again after layoutFromHeader has had the layout.
            layout->separator = start.separator;
            std::string error;
            if (!layoutFromNames(block.name, fields, split.count, *layout, xy, error))
                return unusable(i, error);
            // The names are X and Y with no axis order given, so the header's lines are held until
            // a point decides.
            if (xy[0] != kNone) {
                headerAt = i;  // the next point decides
                continue;
            }
            nameResults(fields, split.count, *layout);
            finishHeader(i);
        } else if (withFields) {
            hints(block, lineNumber, fields, split.count, *layout);
        }
        // From here on the loop condition is false and this layout serves every later block of the
        // input.
        start.layout = std::move(layout);
    }
    // The header row of X and Y was found, but no point after it in this block.
    if (headerAt != kNone && !start.layout) {
        if (!last) {
            // Records the lines and bytes in front of the header row and asks for more input, so
            // the header can be settled together with the points that follow.
            start.heldLines = headerAt;
            start.heldBytes = block.lines[headerAt].begin;
            return Settled::needMore;
        }
        // No point to decide by.
        Field names[kMaxFields];
        const LineEntry& header = block.lines[headerAt];
        split_line(std::string_view(block.text.data() + header.begin, header.size), kMaxFields,
                   config_.decimalComma, names, start.separator);
        return unusable(
            headerAt, tr(l, Msg::headerXY,
                         {block.name, std::to_string(block.firstLine + headerAt),
                          unquoted(names[xy[0]]), unquoted(names[xy[1]]), tr(l, Msg::xyNoPoint)}));
    }
    // Inputs whose layout is not settled yet use the default layout.
    block.layout = start.layout ? start.layout : defaultLayout_;
    return Settled::ready;
}

// Reads coordinate columns from header names for two-value inputs, setting layout.columns or the
// X/Y pair in xy and returning true; it returns false with a message when the names contradict the
// options. For other input counts the layout is left as it is.
bool Engine::layoutFromNames(std::string_view name, const Field* fields, std::size_t count,
                             FileLayout& layout, std::size_t xy[2], std::string& error) const {
    if (config_.inputCount != 2) return true;
    const Language l = config_.language;
    NameKind kinds[kMaxFields];
    for (std::size_t f = 0; f < count; ++f) kinds[f] = headerNameKind(unquoted(fields[f]));
    const auto find = [&](auto&& wanted) {
        for (std::size_t f = 0; f < count; ++f)
            if (wanted(kinds[f])) return f;
        return kNone;
    };
    // Maps position j in layout.columns to the value it holds: 0 for the first value, 1 for the
    // second, swapped when the layout is northing first.
    const auto role = [&](const FileLayout& chosen, std::size_t j) {
        return chosen.northingFirst ? 1 - static_cast<int>(j) : static_cast<int>(j);
    };
    // With columns chosen by option, a name only fails when it states the other value; names that
    // state nothing (valueOfKind below 0) and columns past the row's end pass.
    if (!config_.columnNames.empty() || !config_.columnNumbers.empty()) {
        // --columns chose: the names may not say otherwise.
        for (std::size_t j = 0; j < 2; ++j) {
            const std::size_t c = layout.columns[j];
            const int said = c < count ? valueOfKind(kinds[c]) : -1;
            if (said >= 0 && said != role(layout, j)) {
                error =
                    tr(l, Msg::headerContradictsColumns,
                       {name, unquoted(fields[c]),
                        tr(l, role(layout, j) == 0 ? Msg::firstValueName : Msg::secondValueName)});
                return false;
            }
        }
        return true;
    }
    // Each search takes the leftmost matching name.
    const std::size_t east = find([](NameKind k) { return valueOfKind(k) == 0; });
    const std::size_t north = find([](NameKind k) { return valueOfKind(k) == 1; });
    const std::size_t x = find([](NameKind k) { return k == NameKind::x; });
    const std::size_t y = find([](NameKind k) { return k == NameKind::y; });
    if (east != kNone && north != kNone) {
        // The file's own column order decides the axis order; a contradicting --axis-in is an
        // error naming both columns in file order.
        const bool northFirst = north < east;
        if (config_.axisInGiven && northFirst != (config_.axisIn == AxisOrder::northingFirst)) {
            const std::size_t a = std::min(east, north), b = std::max(east, north);
            error = tr(l, Msg::headerContradictsAxis,
                       {name, unquoted(fields[a]), unquoted(fields[b]),
                        config_.axisIn == AxisOrder::northingFirst ? "ne" : "en",
                        tr(l, config_.axisIn == AxisOrder::northingFirst ? Msg::secondValueName
                                                                         : Msg::firstValueName)});
            return false;
        }
        layout.columns = {east, north};
    } else if (x != kNone && y != kNone) {
        // X and Y say nothing about axis order on their own; without --axis-in, settleStart tests
        // the next point both ways.
        if (!config_.axisInGiven) {
            xy[0] = x;
            xy[1] = y;
            return true;
        }
        // In the order --axis-in gives.
        const std::size_t a = std::min(x, y), b = std::max(x, y);
        layout.columns = config_.axisIn == AxisOrder::northingFirst
                             ? std::vector<std::size_t>{b, a}
                             : std::vector<std::size_t>{a, b};
    } else if (count > 2 && kinds[0] == NameKind::pointId && !config_.idColumn) {
        // A point number in front, and no names for the coordinates: they
        // follow it.
        layout.columns = {1, 2};
    } else {
        return true;
    }
    // layout.columns now lists easting then northing, so the northing-first swap is cleared and
    // the layout no longer counts as the default numbering.
    layout.northingFirst = false;
    layout.byNumberDefault = false;
    layout.complete();
    return true;
}

// The header's own names for the results, where they name the quantity the
// results are: Rechtswert and Hochwert stay from one grid to another, Lon
// and Lat from one geographic system to another.
void Engine::nameResults(const Field* fields, std::size_t count, FileLayout& layout) const {
    // Distances, and inputs of other than two values, keep the standard result names.
    if (config_.command == Command::distanz || config_.inputCount != 2) return;
    const bool geographicOut = config_.out.system == ORTULA_GEOGRAPHIC;
    std::vector<std::string> names;
    for (std::size_t j = 0; j < 2; ++j) {
        // Walks the columns in easting, northing order so that the names line up with the results.
        const std::size_t c = layout.columns[layout.northingFirst ? 1 - j : j];
        if (c >= count) return;
        const NameKind kind = headerNameKind(unquoted(fields[c]));
        // X and Y fit any output; otherwise the names must be longitude and latitude for
        // geographic output, or easting and northing for a grid.
        const bool same = kind == NameKind::x || kind == NameKind::y ||
                          (geographicOut ? kind == NameKind::longitude || kind == NameKind::latitude
                                         : kind == NameKind::easting || kind == NameKind::northing);
        // One unfitting name keeps the standard names for both results.
        if (!same) return;
        names.emplace_back(fields[c].raw);
    }
    layout.resultNames = std::move(names);
}

// A hint about the first line of points of an input, once per run.  (A
// line in the other axis order needs none: the library's area test refuses
// it, and its sentence asks whether the columns are swapped.)
void Engine::hints(Block& block, std::uint64_t lineNumber, const Field* fields, std::size_t count,
                   const FileLayout& layout) {
    // pointNumberHintGiven_ is Engine state, so at most one point-number hint is given per run,
    // whatever the number of inputs.
    const Language l = config_.language;
    const std::string line = std::to_string(lineNumber);
    // Only with the default numbered layout and no id column: an all-digit first field followed by
    // a field with a decimal mark, on a line with more fields than values per point.
    if (!pointNumberHintGiven_ && !config_.idColumn && layout.byNumberDefault &&
        count > config_.inputCount && allDigits(fields[0].text) &&
        fields[1].text.find_first_of(".,") != std::string_view::npos) {
        // A point number in front is read as the first coordinate.
        bool numbers = true;
        // The first inputCount + 1 fields must all be numbers: with two values,
        // "17;3477334.396;5552756.974" passes and gets the hint.
        for (std::size_t i = 0; i <= config_.inputCount; ++i) {
            double value = 0;
            numbers &= isNumber(fields[i].text, value);
        }
        if (numbers) {
            pointNumberHintGiven_ = true;
            block.hint = tr(l, Msg::hintPointNumber, {block.name, line, shown(fields[0].text)});
            // hintAt is the line's index in the block; format adds the hint to the messages when
            // it reaches that line.
            block.hintAt = static_cast<std::size_t>(lineNumber - block.firstLine);
        }
    }
}

std::string Engine::headerLine(const Field* fields, std::size_t count, std::string_view rest,
                               bool emptyRest, Separator separator,
                               const FileLayout& layout) const {
    std::vector<std::string> names;
    const Language l = config_.language;
    // Distances name one result, or three when geodesic azimuths follow.
    if (config_.command == Command::distanz) {
        names.push_back(tr(l, Msg::nameDistance));
        if (config_.geodesic) {
            names.push_back(tr(l, Msg::nameAzimuth1));
            names.push_back(tr(l, Msg::nameAzimuth2));
        }
    } else {
        if (!layout.resultNames.empty())
            names = layout.resultNames;
        else if (config_.out.system == ORTULA_GEOGRAPHIC)
            names = {tr(l, Msg::nameLongitude), tr(l, Msg::nameLatitude)};
        else
            names = {tr(l, Msg::nameEasting), tr(l, Msg::nameNorthing)};
        // The names follow the output axis order, as format's values do.
        if (config_.axisOut == AxisOrder::northingFirst) std::swap(names[0], names[1]);
        if (config_.zoneColumn) names.push_back(tr(l, Msg::nameZone));
    }
    const std::string_view delimiter = delimiterOf(separator);
    std::string out;
    // In the header slot, the input's own coordinate headers come first when the input is kept,
    // then the result names.
    appendRebuilt(out, fields, count, rest, emptyRest, separator, delimiter, layout, [&] {
        bool first = true;
        if (config_.keepInput) {
            for (const std::size_t column : layout.columns) {
                if (!first) out.append(delimiter);
                first = false;
                appendField(out, fields[column], separator, delimiter);
            }
        }
        for (const auto& name : names) {
            if (!first) out.append(delimiter);
            first = false;
            out.append(name);
        }
    });
    return out;
}

bool Engine::readPoint(Block& block, LineEntry& entry, const Field* fields,
                       std::size_t count) const {
    const FileLayout& layout = *block.layout;
    const Language l = config_.language;
    const auto malformed = [&entry](std::string message) {
        entry.outcome = Outcome::malformed;
        entry.message = std::move(message);
        return false;
    };
    // A short line is refused; with the default numbering the message counts expected and found
    // numbers, where found leaves out the fields in front of the first coordinate column.
    if (count < layout.wanted) {
        if (layout.byNumberDefault) {
            const auto numbers = [l](std::size_t n) {
                return tr(l, n == 1 ? Msg::oneNumber : Msg::numbers, {std::to_string(n)});
            };
            const std::string expected = numbers(config_.inputCount);
            return malformed(tr(l, Msg::tooFewFields,
                                {config_.idColumn ? tr(l, Msg::pointIdAnd, {expected}) : expected,
                                 numbers(count - std::min(count, layout.first))}));
        }
        return malformed(tr(l, Msg::tooFewFieldsAtLeast,
                            {std::to_string(layout.wanted), std::to_string(count)}));
    }
    double values[max_values_per_line] = {};
    // Semicolon-separated lines read a comma as the decimal mark.
    const bool commaDecimal = config_.decimalComma || entry.separator == Separator::semicolon;
    bool anyComma = false;
    // values is filled in layout.columns order, so values[j] is the j-th coordinate as the layout
    // lists them.
    for (std::size_t j = 0; j < layout.columns.size(); ++j) {
        const std::size_t column = layout.columns[j];
        const std::string_view text = fields[column].text;
        const auto field = [column] { return std::to_string(column + 1); };
        if (text.empty()) return malformed(tr(l, Msg::fieldEmpty, {field()}));
        bool comma = false;
        switch (parse_number(text, commaDecimal, values[j], comma)) {
            case NumberStatus::ok:
                break;
            case NumberStatus::not_a_number: {
                // A number written with thousands separators gets a message that offers it without
                // them.
                if (thousandsGrouped(text))
                    return malformed(
                        tr(l, Msg::fieldThousands, {field(), shown(text), withoutCommas(text)}));
                std::string message = tr(l, Msg::fieldNotANumber, {field(), shown(text)});
                // Suggest a decimal comma when the field has a comma, or when it has a space on a
                // comma-separated line; otherwise, for the first column of the default layout,
                // suggest an id column.
                if (!commaDecimal && (text.find(',') != std::string_view::npos ||
                                      (entry.separator == Separator::comma &&
                                       text.find(' ') != std::string_view::npos)))
                    message += tr(l, Msg::hintDecimalComma);
                else if (column == 0 && layout.byNumberDefault && !config_.idColumn)
                    message += tr(l, Msg::hintIdColumn);
                return malformed(message);
            }
            case NumberStatus::ambiguous_comma:
                if (thousandsGrouped(text))
                    return malformed(
                        tr(l, Msg::fieldThousands, {field(), shown(text), withoutCommas(text)}));
                return malformed(tr(l, Msg::fieldAmbiguous, {field(), shown(text)}));
            case NumberStatus::not_finite:
                return malformed(tr(l, Msg::fieldNotFinite, {field(), shown(text)}));
            case NumberStatus::out_of_range:
                return malformed(tr(l, Msg::fieldOutOfRange, {field(), shown(text)}));
        }
        anyComma |= comma;
    }
    // Comma-separated integers may be decimal commas used as separators; only checked with the
    // default numbered layout and no decimal comma already read.
    if (entry.separator == Separator::comma && !config_.decimalComma && layout.byNumberDefault &&
        !anyComma) {
        std::string message = splitDecimals(block, entry, fields, layout);
        if (!message.empty()) return malformed(std::move(message));
    }
    // Results keep the decimal mark of their line.
    entry.decimalComma = anyComma || config_.decimalComma;
    // Turns a northing-first reading into easting first; with four values both pairs are turned.
    if (layout.northingFirst) {
        std::swap(values[0], values[1]);
        if (config_.inputCount == 4) std::swap(values[2], values[3]);
    }
    adjustInput(values);
    // Points are stored column-wise, in[j][index]; parse sized the arrays to one point per line,
    // so the count cannot pass the line count.
    const auto index = static_cast<std::uint32_t>(block.points.count++);
    for (std::size_t j = 0; j < config_.inputCount; ++j) block.points.in[j][index] = values[j];
    entry.point = index;
    entry.outcome = Outcome::point;
    return true;
}

// A comma-separated line of whole numbers, twice as many as a point has,
// may be decimal commas that split each number in two ("3477334,396,
// 5552756,974"): refused as ambiguous when the numbers joined in pairs make
// a point the library accepts too.  Integer metres whose joined reading
// is implausible convert as they stand.
std::string Engine::splitDecimals(const Block& block, const LineEntry& entry, const Field* fields,
                                  const FileLayout& layout) const {
    // Returns a refusal message, or empty when the line should convert as read.
    const std::size_t n = config_.inputCount;
    // Every coordinate field must be a signed integer, or there is nothing to join.
    for (const std::size_t column : layout.columns)
        if (!wholeNumber(fields[column].text)) return {};
    Field all[kMaxFields];
    const std::string_view line(block.text.data() + entry.begin, entry.size);
    // The line is split again without decimal commas, with no field limit, to see all its fields.
    const SplitLine split = split_line(line, kMaxFields, false, all, layout.separator);
    // Exactly two fields per value after the leading columns, and nothing after them:
    // "3477334,396,5552756,974" with two values gives four fields.
    if (split.count != layout.first + 2 * n || !split.rest.empty()) return {};
    double values[max_values_per_line] = {};
    std::string joined, first;
    for (std::size_t j = 0; j < n; ++j) {
        const Field& whole = all[layout.first + 2 * j];
        const Field& fraction = all[layout.first + 2 * j + 1];
        // Fields are joined in pairs into whole.fraction: 3477334 and 396 give 3477334.396.
        if (!wholeNumber(whole.text) || !allDigits(fraction.text)) return {};
        std::string number(whole.text);
        number += '.';
        number.append(fraction.text);
        if (parse_number(number, values[j]) != NumberStatus::ok) return {};
        if (j == 0) {
            // The first value is kept with a comma as well, to show the reading the line's author
            // may have used.
            first = number;
            first[first.find('.')] = ',';
        }
        joined += (j ? " " : "") + number;
    }
    if (layout.northingFirst) {
        std::swap(values[0], values[1]);
        if (n == 4) std::swap(values[2], values[3]);
    }
    adjustInput(values);
    // When the library refuses the joined point, the integers stand; only an accepted joined
    // reading makes the line ambiguous.
    if (operation_.test(values) != 0) return {};
    return tr(config_.language, Msg::splitDecimals,
              {std::to_string(layout.first + 1), std::to_string(layout.first + 2 * n),
               std::to_string(2 * n), joined, first});
}

// A UTM easting without its zone in the millions, from a system whose zone
// is known.
void Engine::adjustInput(double* values) const {
    // Applies only to UTM input whose zone is configured, and to eastings in [0, 1e6) that carry
    // no zone digits.
    if (config_.in.system == ORTULA_UTM && config_.in.strip != 0 && values[0] >= 0 &&
        values[0] < 1e6) {
        // Zone 32 and easting 500000 give 32500000; south of the equator the false northing 1e7 is
        // taken off, so 5000000 becomes -5000000.
        values[0] += config_.in.strip * 1e6;
        if (config_.in.south) values[1] -= 1e7;
    }
}

void Engine::parse(Block& block) const {
    // Indexes the block unless settle already did.
    index(block);
    const std::size_t wanted = block.layout->wanted;
    // Each line gets wanted field slots, at i * wanted, which format reads again when it rebuilds
    // the line.
    block.fields.resize(block.lines.size() * wanted);
    block.points.resize(block.lines.size(), config_.inputCount, config_.resultCount);
    block.points.count = 0;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        LineEntry& entry = block.lines[i];
        // Lines settle already decided (skipped, separator, header, cut) keep their outcome.
        if (entry.outcome != Outcome::pending) continue;
        const std::string_view line(block.text.data() + entry.begin, entry.size);
        Field* fields = block.fields.data() + i * wanted;
        // Splitting stops after wanted fields; whatever follows is kept as rest and copied to
        // output.
        const SplitLine split =
            split_line(line, wanted, config_.decimalComma, fields, block.layout->separator);
        switch (split.kind) {
            case LineKind::blank:
            case LineKind::comment:
                entry.outcome = Outcome::verbatim;
                break;
            case LineKind::malformed:
                entry.outcome = Outcome::malformed;
                entry.message = split_error_text(config_.language, split);
                break;
            case LineKind::fields:
                entry.separator = split.separator;
                entry.rest = split.rest;
                // A separator with nothing after it is remembered, so the rebuilt line ends with
                // it too.
                entry.emptyRest = split.separator_before_rest && split.rest.empty();
                readPoint(block, entry, fields, split.count);
                break;
        }
    }
}

// A point the library refused: its number and its sentence, with the options
// that mend the usual causes.
std::string Engine::refusal(const PointArrays& p, std::size_t k) const {
    const Language l = config_.language;
    // The status code is the library's number for the refusal.
    const int number = p.status[k];
    const std::string sentence = operation_.explain(p, k, l);
    // Without a sentence from the library, a generic failure text for the number is used.
    if (sentence.empty()) return libraryFailure(l, number);
    char code[8];
    // Numbers are shown with three digits: status 7 becomes "007".
    std::snprintf(code, sizeof code, "%03d", number);
    // The catalogue texts begin with their number already.
    std::string text = sentence.compare(0, 3, code) == 0 ? "" : std::string(code) + " ";
    text += sentence;
    // Adds the option that most often mends this kind of refusal.
    switch (number) {
        case ORTULA_E_GK_WEST:
        case ORTULA_E_GK_EAST:
        case ORTULA_E_GK_SOUTH:
        case ORTULA_E_GK_NORTH:
        case ORTULA_E_GLOBE_WEST:
        case ORTULA_E_GLOBE_EAST:
        case ORTULA_E_GLOBE_SOUTH:
        case ORTULA_E_GLOBE_NORTH:
        case ORTULA_E_BMN_WEST:
        case ORTULA_E_BMN_EAST:
        case ORTULA_E_BMN_SOUTH:
        case ORTULA_E_BMN_NORTH:
            text += tr(l, Msg::seeRange);
            break;
        case ORTULA_E_DMS_LONGITUDE:
        case ORTULA_E_DMS_LATITUDE:
        case ORTULA_E_DMS_DIGITS:
            text += tr(l, Msg::seeDmsIn);
            break;
        case ORTULA_E_LATITUDE_RANGE:
        case ORTULA_E_LONGITUDE_RANGE:
            text += tr(l, Msg::seeAxisIn);
            break;
        case ORTULA_E_OUTSIDE_AREA_LONGITUDE:
        case ORTULA_E_OUTSIDE_AREA_LATITUDE: {
            // Swapped columns land outside the area; a point that lies
            // outside it as it stands wants other datums (or systems).
            const double swapped[2] = {p.in[1][k], p.in[0][k]};
            if (config_.inputCount == 2 && operation_.test(swapped) == 0)
                text += tr(l, Msg::seeAxisIn);
            else if (config_.refInDefault || config_.refOutDefault)
                text += tr(l, Msg::seeRefDefault);
            else
                text += tr(l, Msg::seeArea);
            break;
        }
        case ORTULA_E_STRIP_DIGITS:
            // A UTM easting without its zone, from a system that names none.
            if (config_.in.system == ORTULA_UTM && config_.in.strip == 0 && p.in[0][k] >= 0 &&
                p.in[0][k] < 1e6)
                text += tr(l, Msg::utmZoneMissing,
                           {config_.command == Command::meritrans ? "--system" : "--from"});
            else
                text += tr(l, Msg::seeAxisIn);
            break;
        case ORTULA_E_FAR_FROM_MERIDIAN:
            text += tr(l, Msg::seeAxisInIdColumn);
            break;
        case ORTULA_E_LEAVES_STRIP:
            text += tr(l, Msg::seeStrip);
            break;
        default:
            break;
    }
    return text;
}

void Engine::fail(Block& block, Failure failure, const LineEntry& entry, std::uint64_t lineNumber,
                  std::string_view message, std::string_view line) const {
    // Counts the failure by kind and adds "name:line: message" to the block's messages whatever
    // the error policy.
    ++(failure == Failure::refused ? block.refused : block.malformed);
    std::string text(block.name);
    text += ':';
    text += std::to_string(lineNumber);
    text += ": ";
    text.append(message);
    block.messages.push_back(std::move(text));
    switch (config_.onError) {
        case ErrorPolicy::mark:
            // A cut line holds only its excerpt, so "..." shows the rest is missing.
            if (entry.cut)
                append_marked_line(block.output, message, std::string(line) + "...");
            else
                append_marked_line(block.output, message, line);
            // The carriage return goes in before the last character written, so a CR LF input line
            // stays CR LF when marked.
            if (entry.crlf) block.output.insert(block.output.size() - 1, 1, '\r');
            break;
        case ErrorPolicy::skip:
            break;
        case ErrorPolicy::stop:
            // The stop policy sets stopped, which ends format's loop after this line.
            block.stopped = true;
            break;
    }
}

void Engine::format(Block& block) const {
    const FileLayout& layout = *block.layout;
    const std::size_t wanted = layout.wanted;
    const std::size_t results = config_.resultCount;
    const std::uint16_t gridOut = config_.out.system;
    std::string& out = block.output;
    // Reserves the input size plus 16 bytes a line, a guess at what results add.
    out.reserve(block.text.size() + block.lines.size() * 16);
    // head carries the byte-order mark for an input's first block, when the output is marked.
    out.append(block.head);
    for (std::size_t i = 0; i < block.lines.size() && !block.stopped; ++i) {
        const LineEntry& entry = block.lines[i];
        const std::string_view line(block.text.data() + entry.begin, entry.size);
        const std::uint64_t lineNumber = block.firstLine + i;
        const std::string_view lineEnd = entry.crlf ? std::string_view("\r\n", 2) : "\n";
        // The hint goes in before any message of its own line.
        if (i == block.hintAt && !block.hint.empty()) block.messages.push_back(block.hint);
        switch (entry.outcome) {
            // Pending lines, which no step decided, are copied as they came.
            case Outcome::pending:
            case Outcome::verbatim:
                out.append(line);
                out.append(lineEnd);
                break;
            case Outcome::header:
                out.append(entry.message);
                out.append(lineEnd);
                break;
            case Outcome::malformed:
                fail(block, Failure::malformed, entry, lineNumber, entry.message, line);
                break;
            case Outcome::point: {
                const PointArrays& p = block.points;
                const std::uint32_t k = entry.point;
                // A nonzero status is a library refusal, explained by refusal.
                if (p.status[k] != 0) {
                    fail(block, Failure::refused, entry, lineNumber, refusal(p, k), line);
                    break;
                }
                double values[4] = {};
                bool finite = true;
                for (std::size_t j = 0; j < results; ++j) {
                    values[j] = p.out[j][k];
                    finite &= std::isfinite(values[j]);
                }
                // A result that is not finite refuses the whole point, even when others are
                // finite.
                if (!finite) {
                    fail(block, Failure::refused, entry, lineNumber,
                         tr(config_.language, Msg::noFiniteResult), line);
                    break;
                }
                // Plain easting with the zone beside it, and a false northing
                // south of the equator, as GIS programs write UTM.
                char zone[8] = {};
                // Splits the zone out of the millions: 32500000 gives strip 32 and easting 500000;
                // with a zone column a negative northing means south, and UTM south adds 1e7, so
                // -1000000 becomes 9000000 and zone "32S".
                if (config_.standardOut) {
                    const double strip = std::floor(values[0] / 1e6);
                    values[0] -= strip * 1e6;
                    const bool south = config_.zoneColumn ? values[1] < 0 : config_.out.south;
                    if (gridOut == ORTULA_UTM && south) values[1] += 1e7;
                    // The clamp keeps the zone at four digits, so with its letter it fits the
                    // eight-byte buffer.
                    const int zoneNumber = static_cast<int>(std::clamp(strip, 0.0, 9999.0));
                    if (gridOut == ORTULA_UTM)
                        std::snprintf(zone, sizeof zone, "%d%c", zoneNumber, south ? 'S' : 'N');
                    else
                        std::snprintf(zone, sizeof zone, "%d", zoneNumber);
                }
                // Results go out in the output axis order; distance results are never swapped.
                if (config_.axisOut == AxisOrder::northingFirst && results >= 2 &&
                    config_.command != Command::distanz)
                    std::swap(values[0], values[1]);
                // Counted once the point is sure to be written.
                ++block.converted;
                const std::string_view delimiter = delimiterOf(entry.separator);
                const Field* fields = block.fields.data() + i * wanted;
                appendRebuilt(
                    out, fields, wanted, entry.rest, entry.emptyRest, entry.separator, delimiter,
                    layout, [&] {
                        // A kept input writes the original coordinate fields, each followed by the
                        // delimiter, in front of the results.
                        if (config_.keepInput) {
                            for (const std::size_t column : layout.columns) {
                                appendField(out, fields[column], entry.separator, delimiter);
                                out.append(delimiter);
                            }
                        }
                        for (std::size_t j = 0; j < results; ++j) {
                            if (j > 0) out.append(delimiter);
                            // For distances, results after the first are azimuths and use the
                            // degree places.
                            const int places = (config_.command == Command::distanz && j > 0)
                                                   ? degree_decimals
                                                   : config_.decimals;
                            appendValue(out, values[j], places, entry.decimalComma, delimiter);
                        }
                        if (config_.zoneColumn) {
                            out.append(delimiter);
                            out.append(zone);
                        }
                    });
                out.append(lineEnd);
                break;
            }
        }
    }
    // Back to the input's UTF-16; messages stay UTF-8.
    encodeText(out, block.encoding);
}

}  // namespace ortula::cli
