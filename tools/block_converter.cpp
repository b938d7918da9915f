/*
 * Runs the per-block steps behind BlockConverter. parse() splits each pending line of a block into
 * fields and reads the coordinate columns into the block's point arrays. format() then walks the
 * lines in order and writes each one: unchanged, as a header, rebuilt with the results in the
 * place of the coordinate columns, or through fail() with a message and the --on-error policy. A
 * point line is linked to its values only through LineEntry::point, an index into the point
 * arrays. The fields of line i start at i * layout.wanted in block.fields. The free helpers build
 * message text and re-separate output fields.
 */
#include "block_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "messages.h"
#include "ortula.h"
#include "point_format.h"

namespace ortula::cli {

// Wraps the field in single quotes, keeps at most 32 bytes followed by "...", and turns bytes
// below 0x20 and DEL into '?'. Bytes from 0x80 up pass as they are, so a 40-byte field shows as
// its first 32 bytes plus "...".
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

// A field for the output: as it came when the separator stays; quoted when
// the new separator or a quote would break it.
void appendField(std::string& out, const Field& field, Separator separator,
                 std::string_view delimiter) {
    // When the output delimiter is exactly the input separator, the raw text already fits the
    // line. A field that came quoted keeps its own quotes, since its raw text includes them.
    const bool sameSeparator = delimiter.size() == 1 && delimiter[0] == separatorChar(separator);
    if (sameSeparator || field.quoted ||
        (field.raw.find_first_of(delimiter) == std::string_view::npos &&
         field.raw.find('"') == std::string_view::npos)) {
        out.append(field.raw);
        return;
    }
    // Quotes as in CSV, with each inner quote doubled: raw a"b written with ";" becomes "a""b".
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
    // The same shortcut as appendField: with an unchanged separator the tail is copied byte for
    // byte.
    if (delimiter.size() == 1 && delimiter[0] == separatorChar(separator)) {
        out.append(rest);
        return;
    }
    // Text separated by blanks is not split again, so the whole tail becomes one field and is
    // quoted only if it holds the new delimiter or a quote.
    if (separator == Separator::blanks) {
        // Blank-separated lines end in free text ("Town hall, east door"):
        // one column.
        Field field;
        field.raw = field.text = rest;
        appendField(out, field, separator, delimiter);
        return;
    }
    const char sep = separatorChar(separator);
    std::size_t pos = 0;
    bool first = true;
    // Using "<=" lets a separator at the very end yield a last empty field. For example, rest
    // a,"b,c", with delimiter ";" gives a, then the quoted "b,c" kept raw, then an empty field,
    // which writes a;"b,c";.
    while (pos <= rest.size()) {
        Field field;
        std::size_t end = pos;
        if (end < rest.size() && rest[end] == '"') {
            ++end;
            // Inside quotes, a doubled quote is an escaped quote and is stepped over two bytes at
            // a time. The scan stops only at a single quote.
            while (end < rest.size() &&
                   !(rest[end] == '"' && (end + 1 >= rest.size() || rest[end + 1] != '"')))
                end += rest[end] == '"' ? 2 : 1;
            // Steps past the closing quote. If the quote is never closed, the field runs to the
            // end of the tail.
            if (end < rest.size()) ++end;
            field.quoted = true;
        }
        while (end < rest.size() && rest[end] != sep) ++end;
        field.raw = field.text = rest.substr(pos, end - pos);
        if (!first) out.append(delimiter);
        first = false;
        appendField(out, field, separator, delimiter);
        // The last field has been written, so the loop ends here and does not read past the tail.
        if (end >= rest.size()) break;
        pos = end + 1;
    }
}

// Writes the line's fields in their order, but all coordinate columns together take one slot at
// the position of layout.first, where slot() writes the results or names. Coordinate columns after
// the first are dropped. The tail follows last. emptyRest keeps a separator that stood before an
// empty tail, so a trailing empty column survives.
template <typename Slot>
void BlockConverter::appendRebuilt(std::string& out, const Field* fields, std::size_t count,
                                   std::string_view rest, bool emptyRest, Separator separator,
                                   std::string_view delimiter, const FileLayout& layout,
                                   Slot slot) const {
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
    if (!rest.empty() || emptyRest) {
        separate();
        appendRest(out, rest, separator, delimiter);
    }
}

// With a decimal comma, the first '.' written for this number becomes ','. The number is quoted
// when the delimiter holds a comma. For example, 12.5 with delimiter "," becomes "12,5" in quotes.
void BlockConverter::appendValue(std::string& out, double value, int decimals, bool comma,
                                 std::string_view delimiter) const {
    if (!comma) {
        append_number(out, value, decimals);
        return;
    }
    const bool quote = delimiter.find(',') != std::string_view::npos;
    if (quote) out += '"';
    const std::size_t start = out.size();
    append_number(out, value, decimals);
    const std::size_t point = out.find('.', start);
    if (point != std::string::npos) out[point] = ',';
    if (quote) out += '"';
}

// Builds the header's output: the result names depend on the command (distance and, for geodesic
// runs, two azimuths) or on the output grid, with the language, the axis order and the zone column
// applied. With keepInput, the original coordinate headers come first.
std::string BlockConverter::headerLine(const Field* fields, std::size_t count,
                                       std::string_view rest, bool emptyRest, Separator separator,
                                       const FileLayout& layout) const {
    std::vector<std::string> names;
    const bool de = lang_ == Language::de;
    if (options_.command == Command::distanz) {
        names.push_back(de ? "Strecke_m" : "distance_m");
        if (options_.geodesic) {
            names.push_back(de ? "Azimut1" : "azimuth1");
            names.push_back(de ? "Azimut2" : "azimuth2");
        }
    } else {
        if (gridOut_ == ORTULA_GEOGRAPHIC) {
            names = {de ? "Länge" : "longitude", de ? "Breite" : "latitude"};
        } else {
            names = {de ? "Rechtswert" : "easting", de ? "Hochwert" : "northing"};
        }
        if (options_.axisOut == AxisOrder::northingFirst) std::swap(names[0], names[1]);
        if (plan_.zoneColumn) names.push_back(de ? "Zone" : "zone");
    }
    LineEntry entry;
    entry.separator = separator;
    // A fresh LineEntry carries only the separator, so delimiterOf() gives the plan's delimiter or
    // the separator's own character.
    const std::string_view delimiter = delimiterOf(entry);
    std::string out;
    appendRebuilt(out, fields, count, rest, emptyRest, separator, delimiter, layout, [&] {
        bool first = true;
        if (options_.keepInput) {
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

// Returns false after marking the entry malformed with a message. On success it stores the values
// as the next point in the block's column arrays and links the entry to that point.
bool BlockConverter::readPoint(Block& block, LineEntry& entry, const Field* fields,
                               std::size_t count) const {
    const FileLayout& layout = *block.layout;
    const Language l = lang_;
    const auto malformed = [&entry](std::string message) {
        entry.outcome = Outcome::malformed;
        entry.message = std::move(message);
        return false;
    };
    const auto fieldName = [l](std::size_t index) {
        return say(l, "field ", "Feld ") + std::to_string(index + 1);
    };
    // With byNumberDefault, the message counts only the numbers after layout.first, and std::min
    // keeps the subtraction from going below zero. For example, inputCount 2, an ID column, first
    // 1 and count 2 give "expected a point ID and 2 numbers, found 1 number".
    if (count < layout.wanted) {
        if (layout.byNumberDefault) {
            const std::size_t numbers = plan_.inputCount;
            const std::size_t found = count - std::min(count, layout.first);
            std::string expected =
                options_.idColumn ? say(l, "a point ID and ", "eine Punktnummer und ") : "";
            expected += std::to_string(numbers) +
                        (numbers == 1 ? say(l, " number", " Zahl") : say(l, " numbers", " Zahlen"));
            return malformed(
                say(l, "too few fields: expected ", "zu wenige Felder: erwartet ") + expected +
                say(l, ", found ", ", gefunden ") + std::to_string(found) +
                (found == 1 ? say(l, " number", " Zahl") : say(l, " numbers", " Zahlen")));
        }
        return malformed(
            say(l, "too few fields: expected at least ", "zu wenige Felder: erwartet mindestens ") +
            std::to_string(layout.wanted) + say(l, ", found ", ", gefunden ") +
            std::to_string(count));
    }
    double values[max_values_per_line] = {};
    // Lines separated by semicolons read commas as decimal marks even without --decimal-comma.
    const bool commaDecimal = options_.decimalComma || entry.separator == Separator::semicolon;
    bool anyComma = false;
    for (std::size_t j = 0; j < layout.columns.size(); ++j) {
        const std::size_t column = layout.columns[j];
        const std::string_view text = fields[column].text;
        if (text.empty()) return malformed(fieldName(column) + say(l, " is empty", " ist leer"));
        bool comma = false;
        switch (parse_number(text, commaDecimal, values[j], comma)) {
            case NumberStatus::ok:
                break;
            case NumberStatus::not_a_number: {
                std::string message = fieldName(column) + " " + shown(text) +
                                      say(l, " is not a number", " ist keine Zahl");
                // The hint about a decimal comma applies only when commas were not read as decimal
                // marks. A blank inside a comma-separated field may be a split decimal, such as
                // 12,5 written as 12, 5.
                if (!commaDecimal && (text.find(',') != std::string_view::npos ||
                                      (entry.separator == Separator::comma &&
                                       text.find(' ') != std::string_view::npos)))
                    message += say(l, " (a decimal comma? use --decimal-comma)",
                                   " (ein Dezimalkomma? --decimal-comma angeben)");
                else if (column == 0 && layout.byNumberDefault && !options_.idColumn)
                    message += say(l, " (a point ID in the first column needs --id-column)",
                                   " (eine Punktnummer in der ersten Spalte braucht --id-column)");
                return malformed(message);
            }
            case NumberStatus::ambiguous_comma:
                return malformed(fieldName(column) + " " + shown(text) +
                                 say(l,
                                     " is ambiguous: a decimal comma with thousands separators "
                                     "(write it without thousands separators)",
                                     " ist mehrdeutig: Dezimalkomma mit Tausendertrennzeichen "
                                     "(ohne Tausendertrennzeichen schreiben)"));
            case NumberStatus::not_finite:
                return malformed(fieldName(column) + " " + shown(text) +
                                 say(l, " is not a finite number", " ist keine endliche Zahl"));
            case NumberStatus::out_of_range:
                return malformed(fieldName(column) + " " + shown(text) +
                                 say(l, " is beyond the range of a double",
                                     " liegt außerhalb des Bereichs einer double-Zahl"));
        }
        // One field written with a decimal comma is enough to make the whole line's results use
        // commas.
        anyComma |= comma;
    }
    // Results keep the decimal mark of their line.
    entry.decimalComma = anyComma || options_.decimalComma;
    // Values are stored easting first. With four inputs (two points), both pairs are swapped.
    if (options_.axisIn == AxisOrder::northingFirst) {
        std::swap(values[0], values[1]);
        if (plan_.inputCount == 4) std::swap(values[2], values[3]);
    }
    // A UTM easting without its zone in the millions, from a system whose
    // zone is known.
    if (gridIn_ == ORTULA_UTM && plan_.in.strip != 0 && values[0] >= 0 && values[0] < 1e6) {
        // Adds the known zone in the millions and takes away the false northing south of the
        // equator. For example, strip 32 turns easting 500000 into 32500000, and a southern
        // northing of 6000000 becomes -4000000. format() undoes this for standard output.
        values[0] += plan_.in.strip * 1e6;
        if (plan_.in.south) values[1] -= 1e7;
    }
    // points.count grows only for lines that hold a point, so the indices are dense and in line
    // order.
    const std::uint32_t index = static_cast<std::uint32_t>(block.points.count++);
    for (std::size_t j = 0; j < plan_.inputCount; ++j) block.points.in[j][index] = values[j];
    entry.point = index;
    entry.outcome = Outcome::point;
    return true;
}

// Fields are sized at wanted per line and the point arrays at one slot per line, and the count
// starts at zero. Lines already settled (not pending), such as headers, are skipped.
void BlockConverter::parse(Block& block) const {
    const FileLayout& layout = *block.layout;
    const std::size_t wanted = layout.wanted;
    block.fields.resize(block.lines.size() * wanted);
    block.points.resize(block.lines.size(), plan_.inputCount, outputCount_);
    block.points.count = 0;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        LineEntry& entry = block.lines[i];
        if (entry.outcome != Outcome::pending) continue;
        const std::string_view line(block.text.data() + entry.begin, entry.size);
        Field* fields = block.fields.data() + i * wanted;
        SplitLine split = split_line(line, wanted, options_.decimalComma, fields);
        switch (split.kind) {
            case LineKind::blank:
            case LineKind::comment:
                entry.outcome = Outcome::verbatim;
                break;
            case LineKind::malformed:
                entry.outcome = Outcome::malformed;
                entry.message = std::move(split.error);
                // The splitter's messages are in English. For German they are rebuilt from the
                // error kind and its field number.
                if (lang_ == Language::de) {
                    const std::string field = "Feld " + std::to_string(split.error_field);
                    switch (split.why) {
                        case SplitError::carriage_return:
                            entry.message =
                                "Wagenrücklauf in der Zeile (Zeilenenden müssen LF "
                                "oder CR LF sein)";
                            break;
                        case SplitError::open_quote:
                            entry.message = field +
                                            ": das Anführungszeichen wird in dieser Zeile nicht "
                                            "geschlossen";
                            break;
                        case SplitError::text_after_quote:
                            entry.message =
                                field + ": Text nach dem schließenden Anführungszeichen";
                            break;
                        case SplitError::none:
                            break;
                    }
                }
                break;
            case LineKind::fields:
                entry.separator = split.separator;
                entry.rest = split.rest;
                // emptyRest records a separator before an empty tail, so the rebuilt line keeps
                // that trailing column.
                entry.emptyRest = split.separator_before_rest && split.rest.empty();
                // The result is not needed here, because the outcome and message in the entry
                // already hold it.
                readPoint(block, entry, fields, split.count);
                break;
        }
    }
}

// A point the library refused: its number and its sentence, with the options
// that mend the usual causes.
std::string BlockConverter::refusal(const PointArrays& p, std::size_t k) const {
    // If the operation has no sentence for the status, a generic library failure text is used.
    const Language l = lang_;
    const int number = p.status[k];
    std::string sentence = operation_.explain(p, k, l);
    if (sentence.empty()) return libraryFailure(l, number);
    // The status is shown with three digits, so 7 becomes "007".
    char code[8];
    std::snprintf(code, sizeof code, "%03d", number);
    // The catalogue texts begin with their number already.
    std::string text = sentence.compare(0, 3, code) == 0 ? "" : std::string(code) + " ";
    text += sentence;
    switch (number) {
        case ORTULA_E_LATITUDE_RANGE:
        case ORTULA_E_OUTSIDE_AREA_LATITUDE:
            text += say(l, " (see --axis-in)", " (siehe --axis-in)");
            break;
        case ORTULA_E_STRIP_DIGITS:
            // A UTM easting without its zone, from a system that names none.
            if (gridIn_ == ORTULA_UTM && plan_.in.strip == 0 && p.in[0][k] >= 0 &&
                p.in[0][k] < 1e6) {
                // The option that names the system differs between the commands.
                const char* option = options_.command == Command::meritrans ? "--system" : "--from";
                text += say(l, " (the zone: ", " (die Zone: ") + std::string(option) +
                        say(l, " EPSG:326zz, 327zz or 258zz)", " EPSG:326zz, 327zz oder 258zz)");
            } else {
                text += say(l, " (see --axis-in)", " (siehe --axis-in)");
            }
            break;
        case ORTULA_E_FAR_FROM_MERIDIAN:
            text += say(l, " (see --axis-in, --id-column)", " (siehe --axis-in, --id-column)");
            break;
        case ORTULA_E_LEAVES_STRIP:
            text += say(l, " (see --strip)", " (siehe --strip)");
            break;
        default:
            break;
    }
    return text;
}

// Counts the failure and adds "name:line: message" to the block's errors. Mark writes a marked
// line in place of the output, skip writes nothing, and stop sets stopped so that format() writes
// no more lines of this block.
void BlockConverter::fail(Block& block, Failure failure, const LineEntry& entry,
                          std::uint64_t lineNumber, std::string_view message,
                          std::string_view line) const {
    ++(failure == Failure::refused ? block.refused : block.malformed);
    std::string text(block.name);
    text += ':';
    text += std::to_string(lineNumber);
    text += ": ";
    text.append(message);
    appendMessageLine(block.errors, text);
    switch (options_.onError) {
        case ErrorPolicy::mark:
            append_marked_line(block.output, message, line);
            // Puts '\r' before the last byte of the marked line, so a line that ended in CR LF
            // keeps that ending.
            if (entry.crlf) block.output.insert(block.output.size() - 1, 1, '\r');
            break;
        case ErrorPolicy::skip:
            break;
        case ErrorPolicy::stop:
            block.stopped = true;
            break;
    }
}

// Line numbers are block.firstLine plus the index. Output for a line is appended only as its turn
// comes, so the output keeps the input order.
void BlockConverter::format(Block& block) const {
    const FileLayout& layout = *block.layout;
    const std::size_t wanted = layout.wanted;
    const int decimals = plan_.decimals;
    std::string& out = block.output;
    out.reserve(block.text.size() + block.lines.size() * 16);
    for (std::size_t i = 0; i < block.lines.size() && !block.stopped; ++i) {
        const LineEntry& entry = block.lines[i];
        const std::string_view line(block.text.data() + entry.begin, entry.size);
        const std::uint64_t lineNumber = block.firstLine + i;
        const std::string_view lineEnd = entry.crlf ? std::string_view("\r\n", 2) : "\n";
        switch (entry.outcome) {
            // Pending lines were never split and are written as they came, with their own line
            // ending.
            case Outcome::pending:
            case Outcome::verbatim:
                out.append(line);
                out.append(lineEnd);
                break;
            // For a header, the message holds its prepared output text and not an error.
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
                // A nonzero status means the library refused the point, and refusal() explains
                // why.
                if (p.status[k] != 0) {
                    fail(block, Failure::refused, entry, lineNumber, refusal(p, k), line);
                    break;
                }
                double results[4] = {};
                bool finite = true;
                // A result that is not finite, even with status 0, is refused here rather than
                // written.
                for (std::size_t j = 0; j < outputCount_; ++j) {
                    results[j] = p.out[j][k];
                    finite &= std::isfinite(results[j]);
                }
                if (!finite) {
                    fail(block, Failure::refused, entry, lineNumber,
                         say(lang_,
                             "no finite result: the point lies beyond the reach of the formulas "
                             "(--range-check refuses such points)",
                             "kein endliches Ergebnis: der Punkt liegt außerhalb der Reichweite "
                             "der Formeln (--range-check weist solche Punkte ab)"),
                         line);
                    break;
                }
                // Plain easting with the zone beside it, and a false northing
                // south of the equator, as GIS programs write UTM.
                char zone[8] = {};
                // Splits the zone out of the millions: 32500000 gives strip 32 and easting 500000.
                // South is read from a negative northing when there is a zone column, else from
                // the plan, and UTM adds 1e7 (-4000000 becomes 6000000). The zone is clamped to
                // 0..9999 so that "9999S" fits in the buffer.
                if (plan_.standardOut) {
                    const double strip = std::floor(results[0] / 1e6);
                    results[0] -= strip * 1e6;
                    const bool south = plan_.zoneColumn ? results[1] < 0 : plan_.out.south;
                    if (gridOut_ == ORTULA_UTM && south) results[1] += 1e7;
                    const int zoneNumber = static_cast<int>(std::clamp(strip, 0.0, 9999.0));
                    if (gridOut_ == ORTULA_UTM)
                        std::snprintf(zone, sizeof zone, "%d%c", zoneNumber, south ? 'S' : 'N');
                    else
                        std::snprintf(zone, sizeof zone, "%d", zoneNumber);
                }
                // Distance results (length and azimuths) have no axes, so they are never swapped.
                if (options_.axisOut == AxisOrder::northingFirst && outputCount_ >= 2 &&
                    options_.command != Command::distanz)
                    std::swap(results[0], results[1]);
                ++block.converted;
                const std::string_view delimiter = delimiterOf(entry);
                const Field* fields = block.fields.data() + i * wanted;
                appendRebuilt(
                    out, fields, wanted, entry.rest, entry.emptyRest, entry.separator, delimiter,
                    layout, [&] {
                        // The original coordinate fields come before the results, each followed by
                        // the delimiter that separates it from the next value.
                        if (options_.keepInput) {
                            for (const std::size_t column : layout.columns) {
                                appendField(out, fields[column], entry.separator, delimiter);
                                out.append(delimiter);
                            }
                        }
                        for (std::size_t j = 0; j < outputCount_; ++j) {
                            if (j > 0) out.append(delimiter);
                            // The azimuths of the distance command use degree_decimals, while the
                            // distance and all coordinates use the plan's decimals.
                            const int places = (options_.command == Command::distanz && j > 0)
                                                   ? degree_decimals
                                                   : decimals;
                            appendValue(out, results[j], places, entry.decimalComma, delimiter);
                        }
                        // The zone text was filled above only when standardOut is set.
                        if (plan_.zoneColumn) {
                            out.append(delimiter);
                            out.append(zone);
                        }
                    });
                out.append(lineEnd);
                break;
            }
        }
    }
}

}  // namespace ortula::cli
