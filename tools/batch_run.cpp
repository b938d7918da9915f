#include "batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "block_writer.h"
#include "line_parser.h"
#include "line_reader.h"
#include "ortula32.h"
#include "point_format.h"
#include "progress_line.h"
#include "text_encoding.h"

namespace ortula::cli {
namespace {

constexpr std::string_view standard_input_name = "<stdin>";
// How much of an overlong line is repeated in its marked output line.
constexpr std::size_t overlong_excerpt = 80;
// Lines per block: large enough that the per-block costs vanish, small
// enough that a block stays in the cache.
constexpr std::size_t kBlockLines = 4096;
// Largest distance of a 3-degree strip's point from its central meridian
// that a survey file can hold (3 strip widths at the equator less a margin);
// farther, the easting's strip digit is not the point's strip.
constexpr double kMaxGk3Offset = 400000.0;

bool is_standard_stream(const std::string& path) { return path.empty() || path == "-"; }

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// stat() of an input as named on the command line ("-" is standard input).
int stat_input(const std::string& path, struct stat& info) {
    return is_standard_stream(path) ? ::fstat(STDIN_FILENO, &info) : ::stat(path.c_str(), &info);
}

struct InputSurvey {
    std::uint64_t total_bytes = 0;
    bool all_regular = true;  // sizes known, so progress can be shown
};

InputSurvey survey_inputs(const std::vector<std::string>& inputs) {
    InputSurvey survey;
    for (const auto& path : inputs) {
        struct stat info {};
        if (stat_input(path, info) != 0 || !S_ISREG(info.st_mode)) {
            survey.all_regular = false;
            continue;
        }
        survey.total_bytes += static_cast<std::uint64_t>(info.st_size);
    }
    return survey;
}

// Refuses to write over one of the inputs: the output is truncated before
// the input would be read.
bool output_is_an_input(const std::string& output, const std::vector<std::string>& inputs) {
    struct stat out_info {};
    if (::stat(output.c_str(), &out_info) != 0 || !S_ISREG(out_info.st_mode)) return false;
    for (const auto& path : inputs) {
        struct stat in_info {};
        if (stat_input(path, in_info) == 0 && same_file(in_info, out_info)) return true;
    }
    return false;
}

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

std::string numberText(double value, int decimals = 6) {
    if (!(std::fabs(value) < 1e12)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.6g", value);
        return buffer;
    }
    std::string text;
    append_number(text, value, decimals);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        const bool point = text.back() == '.';
        text.pop_back();
        if (point) break;
    }
    return text;
}

bool hasLetter(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') return true;
        if (u >= 0x80) return true;
    }
    return false;
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lowerTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Where the coordinates stand in the lines of one input.
struct FileLayout {
    std::vector<std::size_t> columns;  // 0-based, in the order of the values
    std::size_t wanted = 2;            // fields to split off: the last column + 1
    std::size_t first = 0;             // the leftmost coordinate column
    std::vector<bool> isCoordinate;    // per field split off
    bool byNumberDefault = true;       // not chosen with --columns
};

enum class Outcome : std::uint8_t { pending, verbatim, header, point, malformed, refused };

struct LineEntry {
    std::uint32_t begin = 0;  // in Block::text; the line without its line end
    std::uint32_t size = 0;
    bool crlf = false;
    bool decimalComma = false;  // results written with a decimal comma
    Outcome outcome = Outcome::pending;
    Separator separator = Separator::blanks;
    bool emptyRest = false;   // an empty column after the fields split off
    std::uint32_t point = 0;  // index into the block's points
    std::string_view rest;
    std::string message;  // why the line failed, or the header's output
};

using Clock = std::chrono::steady_clock;

// Time spent in each step, summed over the threads (--stage-times).
struct StageTimes {
    Clock::duration read{}, parse{}, convert{}, format{}, write{};
    StageTimes& operator+=(const StageTimes& other) {
        read += other.read;
        parse += other.parse;
        convert += other.convert;
        format += other.format;
        write += other.write;
        return *this;
    }
};

// A run of lines of one input, with everything the three steps produce.
struct Block {
    std::string_view name;
    std::uint64_t firstLine = 1;
    std::uint64_t bytesEnd = 0;  // input consumed up to the block's end, all files
    std::shared_ptr<const FileLayout> layout;
    std::string text;
    std::vector<LineEntry> lines;
    std::vector<Field> fields;  // layout->wanted per line
    PointArrays points;
    std::string notes;  // messages that come before the block's own

    // Output of the block.
    std::string output;
    std::string errors;
    std::uint64_t converted = 0, refused = 0, malformed = 0;
    StageTimes times;
    bool stopped = false;

    // In the pipeline.
    bool flushAfter = false;  // hand the output over once the block is written
    bool ready = false;       // converted, waiting to be written

    void clear() {
        layout.reset();
        text.clear();
        lines.clear();
        notes.clear();
        output.clear();
        errors.clear();
        converted = refused = malformed = 0;
        times = StageTimes{};
        stopped = flushAfter = ready = false;
    }
};

// The three steps of a block, which touch nothing but the block and the
// constant settings, so that blocks can go through them anywhere.
class BlockConverter {
  public:
    BlockConverter(const ConverterOptions& options, const RunPlan& plan,
                   const PointOperation& operation)
        : options_(options), plan_(plan), operation_(operation), lang_(options.language) {
        outputCount_ = plan.resultCount;
        gridIn_ = plan.in.system;
        gridOut_ = plan.out.system;
    }

    void process(Block& block) const {
        const auto start = Clock::now();
        parse(block);
        const auto parsed = Clock::now();
        operation_.convert(block.points);
        const auto converted = Clock::now();
        format(block);
        const auto formatted = Clock::now();
        block.times.parse = parsed - start;
        block.times.convert = converted - parsed;
        block.times.format = formatted - converted;
    }

    // Output text of a header line: the coordinate columns named after the
    // results.
    std::string headerLine(const Field* fields, std::size_t count, std::string_view rest,
                           bool emptyRest, Separator separator, const FileLayout& layout) const;

  private:
    void parse(Block& block) const;
    bool readPoint(Block& block, LineEntry& entry, const Field* fields, std::size_t count,
                   std::uint64_t lineNumber) const;
    std::string inputProblem(const double* values) const;
    std::string outputProblem(double easting) const;
    void format(Block& block) const;
    enum class Failure { refused, malformed };
    // Reports a line that gave no result, counts it, and applies --on-error.
    void fail(Block& block, Failure failure, const LineEntry& entry, std::uint64_t lineNumber,
              std::string_view message, std::string_view line) const;
    std::string_view delimiterOf(const LineEntry& entry) const {
        if (!plan_.delimiter.empty()) return plan_.delimiter;
        switch (entry.separator) {
            case Separator::tab:
                return "\t";
            case Separator::comma:
                return ",";
            case Separator::semicolon:
                return ";";
            case Separator::blanks:
                break;
        }
        return " ";
    }
    template <typename Slot>
    void appendRebuilt(std::string& out, const Field* fields, std::size_t count,
                       std::string_view rest, bool emptyRest, Separator separator,
                       std::string_view delimiter, const FileLayout& layout, Slot slot) const;
    void appendValue(std::string& out, double value, int decimals, bool comma,
                     std::string_view delimiter) const;

    const ConverterOptions& options_;
    const RunPlan& plan_;
    const PointOperation& operation_;
    Language lang_;
    std::size_t outputCount_;
    std::uint16_t gridIn_, gridOut_;
};

// A field for the output: as it came when the separator stays; quoted when
// the new separator or a quote would break it.
void appendField(std::string& out, const Field& field, Separator separator,
                 std::string_view delimiter) {
    const bool sameSeparator = delimiter.size() == 1 && delimiter[0] == separatorChar(separator);
    if (sameSeparator || field.quoted ||
        (field.raw.find_first_of(delimiter) == std::string_view::npos &&
         field.raw.find('"') == std::string_view::npos)) {
        out.append(field.raw);
        return;
    }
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
    if (delimiter.size() == 1 && delimiter[0] == separatorChar(separator)) {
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
    const char sep = separatorChar(separator);
    std::size_t pos = 0;
    bool first = true;
    while (pos <= rest.size()) {
        Field field;
        std::size_t end = pos;
        if (end < rest.size() && rest[end] == '"') {
            ++end;
            while (end < rest.size() &&
                   !(rest[end] == '"' && (end + 1 >= rest.size() || rest[end + 1] != '"')))
                end += rest[end] == '"' ? 2 : 1;
            if (end < rest.size()) ++end;
            field.quoted = true;
        }
        while (end < rest.size() && rest[end] != sep) ++end;
        field.raw = field.text = rest.substr(pos, end - pos);
        if (!first) out.append(delimiter);
        first = false;
        appendField(out, field, separator, delimiter);
        if (end >= rest.size()) break;
        pos = end + 1;
    }
}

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

// The plausibility tests of an input point, which catch swapped columns,
// misread numbers and digits that cannot be; empty when the point passes.
std::string BlockConverter::inputProblem(const double* v) const {
    const Language l = lang_;
    const auto geographic = [&](double lon, double lat) -> std::string {
        double lonDeg = lon, latDeg = lat;
        if (options_.dmsIn) {
            for (const double packed : {lon, lat}) {
                const double a = std::fabs(packed);
                if (a >= 1e9) break;  // the degree test below says it
                const double minutes = std::trunc(a / 100) - std::trunc(a / 10000) * 100;
                const double seconds = a - std::trunc(a / 100) * 100;
                if (minutes >= 60 || seconds >= 60)
                    return say(l, "packed DMS value ", "gepackter GMS-Wert ") + numberText(packed) +
                           say(l, " has minutes or seconds of 60 or more (expected ddmmss.s)",
                               " hat Minuten oder Sekunden ab 60 (erwartet ggmmss.s)");
            }
            lonDeg = std::trunc(lon / 10000);
            latDeg = std::trunc(lat / 10000);
        }
        if (std::fabs(latDeg) > 90)
            return say(l, "latitude ", "Breite ") + numberText(lat) +
                   say(l, " is beyond +-90 degrees (columns swapped? see --axis-in)",
                       " liegt jenseits von +-90 Grad (Spalten vertauscht? siehe --axis-in)");
        if (std::fabs(lonDeg) > 360)
            return say(l, "longitude ", "Länge ") + numberText(lon) +
                   say(l, " is beyond +-360 degrees (expected degrees east)",
                       " liegt jenseits von +-360 Grad (erwartet Grad Ost)");
        return {};
    };
    if (options_.command == Command::distanz) {
        std::string problem = geographic(v[0], v[1]);
        return problem.empty() ? geographic(v[2], v[3]) : problem;
    }
    if (gridIn_ == ORTULA_GEOGRAPHIC) return geographic(v[0], v[1]);
    if (!isStripGrid(gridIn_)) return {};
    const double easting = v[0];
    const double strip = std::floor(easting / 1e6);
    if (!(easting >= 0) || strip > highestStrip(gridIn_) || strip < lowestStrip(gridIn_))
        return say(l, "easting ", "Rechtswert ") + numberText(easting, 3) +
               say(l, ": its millions name strip ", ": seine Millionen nennen Streifen ") +
               numberText(strip, 0) + say(l, ", but ", ", aber ") + systemName(gridIn_) +
               say(l, " has strips ", " hat die Streifen ") + stripRangeText(gridIn_) +
               (gridIn_ == ORTULA_UTM && strip == 0
                    ? say(l,
                          " (a UTM easting without its zone: name the zone with --from "
                          "EPSG:326zz, 327zz or 258zz)",
                          " (ein UTM-Rechtswert ohne Zone: die Zone mit --from EPSG:326zz, "
                          "327zz oder 258zz angeben)")
                    : say(l, " (columns swapped? see --axis-in)",
                          " (Spalten vertauscht? siehe --axis-in)"));
    if (gridIn_ == ORTULA_GK3 && std::fabs(easting - strip * 1e6 - 500000.0) > kMaxGk3Offset)
        return say(l, "easting ", "Rechtswert ") + numberText(easting, 3) +
               say(l, " lies more than 400 km from the central meridian of strip ",
                   " liegt mehr als 400 km vom Mittelmeridian des Streifens ") +
               numberText(strip, 0) +
               say(l,
                   " (expected strip * 1000000 + 500000 +- 400000; columns swapped or a point "
                   "number? see --axis-in, --id-column)",
                   " entfernt (erwartet Streifen * 1000000 + 500000 +- 400000; Spalten "
                   "vertauscht oder eine Punktnummer? siehe --axis-in, --id-column)");
    return {};
}

// A result in a strip the user forced, so far from it that its millions
// would name another strip.
std::string BlockConverter::outputProblem(double easting) const {
    if (plan_.strip == 0 || !isStripGrid(gridOut_) || options_.command == Command::distanz)
        return {};
    const double offset = easting - plan_.strip * 1e6 - 500000.0;
    if (std::fabs(offset) < 500000.0) return {};
    const Language l = lang_;
    return say(l, "the result's easting ", "der Rechtswert des Ergebnisses ") +
           numberText(easting, 3) + say(l, " lies ", " liegt ") + numberText(offset / 1000, 0) +
           say(l, " km from the central meridian of strip ",
               " km vom Mittelmeridian des Streifens ") +
           std::to_string(plan_.strip) +
           say(l, " and would read back as strip ", " und würde als Streifen ") +
           numberText(std::floor(easting / 1e6), 0) +
           say(l, " (expected within 500 km; choose a nearer strip or --strip 0)",
               " gelesen (erwartet innerhalb 500 km; einen näheren Streifen oder --strip 0 "
               "wählen)");
}

bool BlockConverter::readPoint(Block& block, LineEntry& entry, const Field* fields,
                               std::size_t count, std::uint64_t lineNumber) const {
    (void)lineNumber;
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
        anyComma |= comma;
    }
    // Results keep the decimal mark of their line.
    entry.decimalComma = anyComma || options_.decimalComma;
    if (options_.axisIn == AxisOrder::northingFirst) {
        std::swap(values[0], values[1]);
        if (plan_.inputCount == 4) std::swap(values[2], values[3]);
    }
    // A UTM easting without its zone in the millions, from a system whose
    // zone is known.
    if (gridIn_ == ORTULA_UTM && plan_.in.strip != 0 && values[0] >= 0 && values[0] < 1e6) {
        values[0] += plan_.in.strip * 1e6;
        if (plan_.in.south) values[1] -= 1e7;
    }
    if (!options_.noSanityChecks) {
        std::string problem = inputProblem(values);
        if (!problem.empty()) {
            entry.outcome = Outcome::refused;
            entry.message = std::move(problem);
            return false;
        }
    }
    const std::uint32_t index = static_cast<std::uint32_t>(block.points.count++);
    for (std::size_t j = 0; j < plan_.inputCount; ++j) block.points.in[j][index] = values[j];
    entry.point = index;
    entry.outcome = Outcome::point;
    return true;
}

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
                entry.emptyRest = split.separator_before_rest && split.rest.empty();
                readPoint(block, entry, fields, split.count, block.firstLine + i);
                break;
        }
    }
}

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
            if (entry.crlf) block.output.insert(block.output.size() - 1, 1, '\r');
            break;
        case ErrorPolicy::skip:
            break;
        case ErrorPolicy::stop:
            block.stopped = true;
            break;
    }
}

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
            case Outcome::refused:
                fail(block, Failure::refused, entry, lineNumber, entry.message, line);
                break;
            case Outcome::point: {
                const PointArrays& p = block.points;
                const std::uint32_t k = entry.point;
                if (p.status[k] != 0) {
                    fail(block, Failure::refused, entry, lineNumber,
                         libraryFailure(lang_, p.status[k]), line);
                    break;
                }
                double results[4] = {};
                bool finite = true;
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
                if (!options_.noSanityChecks) {
                    const std::string problem = outputProblem(results[0]);
                    if (!problem.empty()) {
                        fail(block, Failure::refused, entry, lineNumber, problem, line);
                        break;
                    }
                }
                // Plain easting with the zone beside it, and a false northing
                // south of the equator, as GIS programs write UTM.
                char zone[8] = {};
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
                if (options_.axisOut == AxisOrder::northingFirst && outputCount_ >= 2 &&
                    options_.command != Command::distanz)
                    std::swap(results[0], results[1]);
                ++block.converted;
                const std::string_view delimiter = delimiterOf(entry);
                const Field* fields = block.fields.data() + i * wanted;
                appendRebuilt(
                    out, fields, wanted, entry.rest, entry.emptyRest, entry.separator, delimiter,
                    layout, [&] {
                        if (options_.keepInput) {
                            for (const std::size_t column : layout.columns) {
                                appendField(out, fields[column], entry.separator, delimiter);
                                out.append(delimiter);
                            }
                        }
                        for (std::size_t j = 0; j < outputCount_; ++j) {
                            if (j > 0) out.append(delimiter);
                            const int places = (options_.command == Command::distanz && j > 0)
                                                   ? degree_decimals
                                                   : decimals;
                            appendValue(out, results[j], places, entry.decimalComma, delimiter);
                        }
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

// Blocks in flight: filled by the reading thread, converted by the workers
// in any order, written by one writing thread in the order they were read.
// A fixed number of blocks circulates, so memory stays the same however
// long the input is; with one thread the reading thread does everything
// itself, block after block.
class BlockPipeline {
  public:
    using Step = std::function<void(Block&)>;

    BlockPipeline(unsigned threads, Step convert, Step emit, std::function<void()> flush)
        : threads_(std::max(threads, 1u)),
          convert_(std::move(convert)),
          emit_(std::move(emit)),
          flush_(std::move(flush)) {
        const std::size_t blocks = threads_ == 1 ? 1 : 2 * std::size_t{threads_} + 2;
        for (std::size_t i = 0; i < blocks; ++i) {
            pool_.push_back(std::make_unique<Block>());
            pool_.back()->lines.reserve(kBlockLines);
            free_.push_back(pool_.back().get());
        }
        if (threads_ == 1) return;
        for (unsigned i = 0; i < threads_; ++i) workers_.emplace_back([this] { work(); });
        writer_ = std::thread([this] { write(); });
    }
    ~BlockPipeline() { finish(); }
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // An empty block to fill; waits while all blocks are in flight.
    Block* acquire() {
        std::unique_lock<std::mutex> lock(mutex_);
        freeCv_.wait(lock, [this] { return !free_.empty(); });
        Block* block = free_.back();
        free_.pop_back();
        return block;
    }

    // Hands a filled block on; with `flush`, the output is handed over once
    // it is written.
    void submit(Block* block, bool flush) {
        block->flushAfter = flush;
        if (threads_ == 1) {
            convert_(*block);
            finishWriting(*block);
            recycle(block);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        block->ready = false;
        queue_.push_back(block);
        order_.push_back(block);
        ++submitted_;
        workCv_.notify_one();
    }

    // Waits until every block handed on is written.
    void drain() {
        std::unique_lock<std::mutex> lock(mutex_);
        drainedCv_.wait(lock, [this] { return written_ == submitted_; });
    }

    // A block asked the run to stop (--on-error stop): later blocks are
    // dropped unwritten.
    bool stopped() const { return stopped_.load(std::memory_order_acquire); }

    void finish() {
        if (threads_ == 1 || finished_) return;
        drain();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        workCv_.notify_all();
        writeCv_.notify_all();
        for (auto& worker : workers_) worker.join();
        writer_.join();
    }

  private:
    void work() {
        for (;;) {
            Block* block = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                workCv_.wait(lock, [this] { return finished_ || !queue_.empty(); });
                if (queue_.empty()) return;
                block = queue_.front();
                queue_.pop_front();
            }
            if (!stopped()) convert_(*block);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                block->ready = true;
            }
            writeCv_.notify_one();
        }
    }

    void write() {
        for (;;) {
            Block* block = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                writeCv_.wait(lock, [this] {
                    return (!order_.empty() && order_.front()->ready) ||
                           (finished_ && order_.empty());
                });
                if (order_.empty()) return;
                block = order_.front();
                order_.pop_front();
            }
            finishWriting(*block);
            recycle(block);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++written_;
            }
            drainedCv_.notify_all();
        }
    }

    void finishWriting(Block& block) {
        if (!stopped()) {
            emit_(block);
            if (block.stopped) stopped_.store(true, std::memory_order_release);
        }
        if (block.flushAfter) flush_();
    }

    void recycle(Block* block) {
        block->clear();
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(block);
        freeCv_.notify_one();
    }

    unsigned threads_;
    Step convert_, emit_;
    std::function<void()> flush_;
    std::vector<std::unique_ptr<Block>> pool_;

    std::mutex mutex_;
    std::condition_variable freeCv_, workCv_, writeCv_, drainedCv_;
    std::vector<Block*> free_;
    std::deque<Block*> queue_;  // waiting for a worker
    std::deque<Block*> order_;  // waiting to be written, in input order
    std::uint64_t submitted_ = 0, written_ = 0;
    bool finished_ = false;
    std::atomic<bool> stopped_{false};
    std::vector<std::thread> workers_;
    std::thread writer_;
};

std::shared_ptr<FileLayout> defaultLayout(const ConverterOptions& options, const RunPlan& plan);

// Reads the inputs into blocks, writes the blocks' output in order.
class BatchRunner {
  public:
    BatchRunner(const ConverterOptions& options, const RunPlan& plan,
                const PointOperation& operation, Reporter& reporter, BlockWriter& writer,
                ProgressLine& progress)
        : options_(options),
          plan_(plan),
          converter_(options, plan, operation),
          reporter_(reporter),
          writer_(writer),
          progress_(progress),
          pipeline_(
              static_cast<unsigned>(std::max(options.threads, 1)),
              [this](Block& block) { converter_.process(block); },
              [this](Block& block) { emit(block); }, [this] { writer_.flush(); }) {
        block_ = pipeline_.acquire();
    }

    // Converts one input; false when the run is to stop.
    bool process(int fd, std::string_view name);

    std::uint64_t points() const { return converted_; }
    std::uint64_t refused() const { return refused_; }
    std::uint64_t malformed() const { return malformed_; }
    bool readFailed() const { return readFailed_; }
    bool layoutFailed() const { return layoutFailed_; }
    const StageTimes& times() const { return times_; }
    // Waits until everything read so far is written, so that a message of
    // the reading thread comes after the messages of earlier lines.
    void drain() { pipeline_.drain(); }
    void finish() {
        if (!block_->layout) block_->layout = defaultLayout(options_, plan_);
        pipeline_.submit(block_, false);
        block_ = nullptr;
        pipeline_.finish();
    }

  private:
    void finishBlock(bool flush = false);
    void emit(Block& block);
    void settleLayout(std::string_view line, LineEntry& entry);

    const ConverterOptions& options_;
    const RunPlan& plan_;
    BlockConverter converter_;
    Reporter& reporter_;
    BlockWriter& writer_;
    ProgressLine& progress_;

    BlockPipeline pipeline_;
    Block* block_ = nullptr;                    // the block being filled
    std::shared_ptr<const FileLayout> layout_;  // of the current input, once settled
    std::string_view name_;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t bytesBefore_ = 0;
    const LineReader* reader_ = nullptr;
    bool hintGiven_ = false;
    bool northingHintGiven_ = false;

    std::uint64_t converted_ = 0, refused_ = 0, malformed_ = 0;
    bool readFailed_ = false;
    bool layoutFailed_ = false;
    Clock::time_point filling_ = Clock::now();  // when the block being filled was begun
    StageTimes times_;
};

std::shared_ptr<FileLayout> defaultLayout(const ConverterOptions& options, const RunPlan& plan) {
    auto layout = std::make_shared<FileLayout>();
    if (!plan.columnNumbers.empty()) {
        layout->columns = plan.columnNumbers;
        layout->byNumberDefault = false;
    } else {
        const std::size_t first = options.idColumn ? 1 : 0;
        for (std::size_t j = 0; j < plan.inputCount; ++j) layout->columns.push_back(first + j);
    }
    layout->wanted = *std::max_element(layout->columns.begin(), layout->columns.end()) + 1;
    layout->first = *std::min_element(layout->columns.begin(), layout->columns.end());
    layout->isCoordinate.assign(layout->wanted, false);
    for (const std::size_t column : layout->columns) layout->isCoordinate[column] = true;
    return layout;
}

// The first line of an input that is neither blank nor a comment decides
// whether the input has a header row, and with it where the columns named by
// --columns stand.
void BatchRunner::settleLayout(std::string_view line, LineEntry& entry) {
    const Language l = options_.language;
    auto layout = defaultLayout(options_, plan_);
    std::vector<Field> fields(kMaxFields);
    const SplitLine split = split_line(line, kMaxFields, options_.decimalComma, fields.data());
    bool header = options_.header || !plan_.columnNames.empty();
    if (!header && split.kind == LineKind::fields && split.count >= layout->wanted) {
        // A line whose coordinate fields are all words is a header row.
        header = std::all_of(layout->columns.begin(), layout->columns.end(), [&](std::size_t c) {
            double value = 0;
            bool comma = false;
            return hasLetter(fields[c].text) &&
                   parse_number(fields[c].text, true, value, comma) != NumberStatus::ok;
        });
    }
    if (header && split.kind == LineKind::fields && !plan_.columnNames.empty()) {
        layout->columns.clear();
        for (const auto& name : plan_.columnNames) {
            const std::string wantedName = lowerTrimmed(name);
            std::size_t found = kMaxFields;
            for (std::size_t i = 0; i < split.count && found == kMaxFields; ++i)
                if (lowerTrimmed(unquoted(fields[i])) == wantedName) found = i;
            if (found == kMaxFields) {
                pipeline_.drain();
                std::string known;
                for (std::size_t i = 0; i < split.count; ++i)
                    known += (i ? ", " : "") + unquoted(fields[i]);
                reporter_.message(
                    std::string(name_) + ": --columns: " + say(l, "no column '", "keine Spalte '") +
                    name +
                    say(l, "' in the header row (columns: ", "' in der Kopfzeile (Spalten: ") +
                    known + ")");
                layoutFailed_ = true;
                return;
            }
            layout->columns.push_back(found);
        }
        layout->byNumberDefault = false;
        layout->wanted = *std::max_element(layout->columns.begin(), layout->columns.end()) + 1;
        layout->first = *std::min_element(layout->columns.begin(), layout->columns.end());
        layout->isCoordinate.assign(layout->wanted, false);
        for (const std::size_t column : layout->columns) layout->isCoordinate[column] = true;
    }
    if (header && split.kind == LineKind::fields) {
        const SplitLine again =
            split_line(line, layout->wanted, options_.decimalComma, fields.data());
        entry.outcome = Outcome::header;
        entry.message = converter_.headerLine(fields.data(), again.count, again.rest,
                                              again.separator_before_rest && again.rest.empty(),
                                              again.separator, *layout);
        if (again.count < layout->wanted) entry.outcome = Outcome::verbatim;
    } else if (!hintGiven_ && split.kind == LineKind::fields && !options_.idColumn &&
               layout->byNumberDefault && split.count > plan_.inputCount &&
               allDigits(fields[0].text) &&
               fields[1].text.find_first_of(".,") != std::string_view::npos) {
        // A point number in front is read as the first coordinate.
        bool numbers = true;
        for (std::size_t i = 0; i <= plan_.inputCount; ++i) {
            double value = 0;
            bool comma = false;
            numbers &= parse_number(fields[i].text, true, value, comma) == NumberStatus::ok;
        }
        if (numbers) {
            hintGiven_ = true;
            std::string hint = say(l, "hint: ", "Hinweis: ") + std::string(name_) + ":" +
                               std::to_string(lineNumber_) +
                               say(l, ": the first column ", ": die erste Spalte ") +
                               shown(fields[0].text) +
                               say(l,
                                   " looks like a point number but is read as a coordinate; "
                                   "use --id-column, or choose the coordinate columns with "
                                   "--columns",
                                   " sieht wie eine Punktnummer aus, wird aber als Koordinate "
                                   "gelesen; --id-column angeben oder die Koordinatenspalten "
                                   "mit --columns wählen");
            appendMessageLine(block_->notes, hint);
        }
    }
    // A Gauss-Krueger line in the EPSG axis order (northing first) reads as a
    // point far south in the strip its northing's millions name.
    if (!header && !northingHintGiven_ && split.kind == LineKind::fields &&
        split.count >= layout->wanted && options_.axisIn == AxisOrder::eastingFirst &&
        (plan_.in.system == ORTULA_GK3 || plan_.in.system == ORTULA_GK6) &&
        options_.command != Command::distanz) {
        double easting = 0, northing = 0;
        bool comma = false;
        if (parse_number(fields[layout->columns[0]].text, true, easting, comma) ==
                NumberStatus::ok &&
            parse_number(fields[layout->columns[1]].text, true, northing, comma) ==
                NumberStatus::ok &&
            easting > northing && northing > 0 && northing < 5e6) {
            northingHintGiven_ = true;
            appendMessageLine(
                block_->notes,
                say(l, "hint: ", "Hinweis: ") + std::string(name_) + ":" +
                    std::to_string(lineNumber_) +
                    say(l,
                        ": the northing is smaller than the easting; if the file gives the "
                        "northing first (the EPSG axis order of Gauss-Krueger), use --axis-in ne",
                        ": der Hochwert ist kleiner als der Rechtswert; steht der Hochwert "
                        "zuerst (die EPSG-Achsenfolge von Gauß-Krüger), --axis-in ne angeben"));
        }
    }
    layout_ = std::move(layout);
    block_->layout = layout_;
}

// On the writing thread, in input order.
void BatchRunner::emit(Block& block) {
    const auto start = Clock::now();
    if (!block.notes.empty() || !block.errors.empty()) {
        progress_.erase();
        reporter_.lines(block.notes);
        reporter_.lines(block.errors);
    }
    writer_.append(block.output);
    converted_ += block.converted;
    refused_ += block.refused;
    malformed_ += block.malformed;
    progress_.update(block.bytesEnd, converted_);
    times_ += block.times;
    times_.write += Clock::now() - start;
}

void BatchRunner::finishBlock(bool flush) {
    if (block_->lines.empty() && block_->notes.empty() && !flush) return;
    block_->times.read = Clock::now() - filling_;
    if (!block_->layout) block_->layout = layout_ ? layout_ : defaultLayout(options_, plan_);
    block_->name = name_;
    block_->bytesEnd = bytesBefore_ + (reader_ ? reader_->bytes_consumed() : 0);
    const std::uint64_t next = block_->firstLine + block_->lines.size();
    pipeline_.submit(block_, flush);
    block_ = pipeline_.acquire();
    filling_ = Clock::now();
    block_->firstLine = next;
    block_->layout = layout_;
}

bool BatchRunner::process(int fd, std::string_view name) {
    LineReader reader(fd);
    reader_ = &reader;
    name_ = name;
    layout_.reset();
    block_->clear();
    block_->firstLine = 1;
    lineNumber_ = 0;
    // A program that writes a point into a pipe and waits for its answer
    // would wait for ever on a block that is not full yet: before waiting for
    // more input, convert and hand over what has come.  Files never wait.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        reader.before_read([this] {
            finishBlock(true);
            pipeline_.drain();
        });
    std::string_view line;
    const std::uint64_t skip = static_cast<std::uint64_t>(std::max(options_.skipLines, 0));
    while (!pipeline_.stopped() && reader.next(line)) {
        ++lineNumber_;
        // A UTF-8 byte-order mark, as some Windows editors write, is no part of
        // the first line.
        constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
        if (lineNumber_ == 1 && line.substr(0, byte_order_mark.size()) == byte_order_mark)
            line.remove_prefix(byte_order_mark.size());
        LineEntry& entry = block_->lines.emplace_back();
        if (reader.overlong()) {
            std::string excerpt(line.substr(0, overlong_excerpt));
            excerpt += "...";
            line = excerpt;
            entry.outcome = Outcome::malformed;
            entry.message = say(options_.language, "line longer than ", "Zeile länger als ") +
                            std::to_string(LineReader::default_max_line) +
                            say(options_.language, " bytes: cut there and skipped",
                                " Bytes: dort abgeschnitten und übersprungen");
            entry.begin = static_cast<std::uint32_t>(block_->text.size());
            block_->text.append(excerpt);
            entry.size = static_cast<std::uint32_t>(excerpt.size());
        } else {
            if (!line.empty() && line.back() == '\r') {
                entry.crlf = true;
                line.remove_suffix(1);
            }
            entry.begin = static_cast<std::uint32_t>(block_->text.size());
            entry.size = static_cast<std::uint32_t>(line.size());
            block_->text.append(line);
            if (lineNumber_ <= skip) {
                entry.outcome = Outcome::verbatim;
            } else if (!layout_) {
                // Not settled before the first line with fields.
                std::size_t p = 0;
                while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
                if (p < line.size() && line[p] != '#') settleLayout(line, entry);
                if (layoutFailed_) break;
            }
        }
        if (block_->lines.size() >= kBlockLines || block_->text.size() >= (1u << 20)) finishBlock();
    }
    finishBlock();
    bytesBefore_ += reader.bytes_consumed();
    reader_ = nullptr;
    if (reader.read_error() != 0) {
        pipeline_.drain();
        progress_.erase();
        reporter_.message(say(options_.language, "cannot read ", "kann nicht lesen: ") +
                          std::string(name) + ": " + std::strerror(reader.read_error()));
        readFailed_ = true;
    }
    return !pipeline_.stopped() && !layoutFailed_;
}

}  // namespace

int run_batch(const ConverterOptions& options, const RunPlan& plan, const PointOperation& operation,
              Reporter& reporter) {
    const Language l = options.language;
    const auto started = Clock::now();
    std::vector<std::string> inputs = options.inputs;
    if (inputs.empty()) inputs.emplace_back("-");

    int out_fd = STDOUT_FILENO;
    const bool to_file = !is_standard_stream(options.output);
    if (to_file) {
        if (output_is_an_input(options.output, inputs)) {
            reporter.message(say(l, "the output file ", "die Ausgabedatei ") + options.output +
                             say(l, " is also an input", " ist auch eine Eingabe"));
            return exit_io_failed;
        }
        out_fd = ::open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out_fd < 0) {
            reporter.message(say(l, "cannot create ", "kann nicht anlegen: ") + options.output +
                             ": " + std::strerror(errno));
            return exit_io_failed;
        }
    }

    const InputSurvey survey = survey_inputs(inputs);
    // A progress line needs a terminal of its own: not one the output goes to.
    const bool show_progress = !options.noProgress && survey.all_regular &&
                               ::isatty(STDERR_FILENO) == 1 && ::isatty(out_fd) != 1;
    ProgressLine progress(show_progress, survey.total_bytes);
    reporter.beforeWrite([&progress] { progress.erase(); });
    BlockWriter writer(out_fd);
    BatchRunner runner(options, plan, operation, reporter, writer, progress);

    bool io_failed = false;
    for (const auto& path : inputs) {
        bool go_on = true;
        if (is_standard_stream(path)) {
            go_on = runner.process(STDIN_FILENO, standard_input_name);
        } else {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                runner.drain();
                reporter.message(say(l, "cannot open ", "kann nicht öffnen: ") + path + ": " +
                                 std::strerror(errno));
                io_failed = true;
                continue;
            }
            go_on = runner.process(fd, path);
            ::close(fd);
        }
        if (!go_on) break;
    }
    runner.finish();
    progress.erase();

    if (!writer.flush()) {
        reporter.message(
            std::string(say(l, "cannot write the output: ", "kann die Ausgabe nicht schreiben: ")) +
            std::strerror(writer.write_error()));
        io_failed = true;
    }
    if (to_file && ::close(out_fd) != 0) {
        reporter.message(say(l, "cannot write ", "kann nicht schreiben: ") + options.output + ": " +
                         std::strerror(errno));
        io_failed = true;
    }
    reporter.beforeWrite(nullptr);

    const std::uint64_t failed = runner.refused() + runner.malformed();
    if (failed > 0) {
        reporter.message(std::to_string(runner.refused()) +
                         say(l, " point(s) refused, ", " Punkt(e) abgewiesen, ") +
                         std::to_string(runner.malformed()) +
                         say(l, " malformed line(s), ", " fehlerhafte Zeile(n), ") +
                         std::to_string(runner.points()) +
                         say(l, " point(s) converted", " Punkt(e) umgerechnet"));
    }
    if (options.stageTimes) {
        const StageTimes& t = runner.times();
        const auto seconds = [](Clock::duration d) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f s", std::chrono::duration<double>(d).count());
            return std::string(text);
        };
        reporter.message("stage times, summed over " + std::to_string(options.threads) +
                         " thread(s): read " + seconds(t.read) + ", split and parse " +
                         seconds(t.parse) + ", convert " + seconds(t.convert) + ", format " +
                         seconds(t.format) + ", write " + seconds(t.write) + "; wall " +
                         seconds(Clock::now() - started));
    }
    if (runner.layoutFailed()) return exit_usage;
    if (io_failed || runner.readFailed()) return exit_io_failed;
    return failed > 0 ? exit_point_failed : exit_success;
}

}  // namespace ortula::cli
