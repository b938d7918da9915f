// The converter's configuration: one struct that holds everything a run
// needs, resolved once from the options.  The command line binds its flags
// and choices straight to Config's fields and the texts that need the
// library's catalogue or each other (systems, strips, datums, --columns,
// --delimiter, --user-datum, --precision) to OptionTexts; resolveConfig()
// then derives the rest.
#ifndef ORTULA_TOOLS_ENGINE_CONFIG_H
#define ORTULA_TOOLS_ENGINE_CONFIG_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "line_parser.h"
#include "messages.h"

namespace ortula::cli {

enum class Command { none, trans, meritrans, distanz };
enum class ErrorPolicy { skip, mark, stop };
enum class GridFormat { automatic, stripPrefixed, standard };
enum class AxisOrder { eastingFirst, northingFirst };
enum class RotationConvention { unstated, coordinateFrame, positionVector };

// Eleven numbers: the two semi-axes of each user ellipsoid, three shifts in
// metres, three rotations in arc seconds and the scale factor.
using UserDatum = std::array<double, 11>;

// The options as given, before they are checked against each other and the
// catalogue.
struct OptionTexts {
    std::string from, to;  // trans: system names, numbers or EPSG codes
    std::string system;    // meritrans
    std::uint16_t refIn = 0, refOut = 0, ref = 0;
    bool refInGiven = false, refOutGiven = false;
    std::string strip;      // number, or M28/M31/M34
    std::string columns;    // "E,N" or "2,3"; empty: after the ID column
    std::string delimiter;  // empty: the separator of each input line
    std::string userDatum;
    RotationConvention rotationConvention = RotationConvention::unstated;
    GridFormat gridFormat = GridFormat::automatic;
    int precision = -1;  // -1: the operation's default
};

// Where the coordinates stand in the lines of one input.
struct FileLayout {
    std::vector<std::size_t> columns;    // 0-based, in the order of the values
    std::size_t wanted = 2;              // fields to split off: the last column + 1
    std::size_t first = 0;               // the leftmost coordinate column
    std::vector<bool> isCoordinate;      // per field split off
    bool byNumberDefault = true;         // not chosen with --columns or by header names
    bool northingFirst = false;          // the columns hold northing, easting (--axis-in ne)
    std::optional<Separator> separator;  // every line's, from a "sep=" line
    // The header's names for the results (easting, northing), where they
    // name the same kind of quantity; empty: the converter's own names.
    std::vector<std::string> resultNames;

    // Derives wanted, first and isCoordinate from the columns.
    void complete();
};

struct Config {
    Command command = Command::none;
    Language language = Language::en;

    // What the library computes.
    SystemChoice in, out;  // trans: the two sides; meritrans: the grid in both
    std::uint16_t refIn = 0, refOut = 0;
    // A side's datum is the system's default: named neither by --ref-in or
    // --ref-out nor by an EPSG code.
    bool refInDefault = false, refOutDefault = false;
    std::uint16_t strip = 0;
    bool dmsIn = false, dmsOut = false;
    bool geodesic = false;  // distanz
    // The library's tests, all on unless switched off: the range tests
    // (501 to 514) and the plausibility tests, areas of use included.
    bool noRangeCheck = false;
    bool noSanityChecks = false;
    bool usesUserDatum = false;
    std::optional<UserDatum> userDatum;  // rotations in the library's convention
    std::size_t inputCount = 2;          // numbers read per line
    std::size_t resultCount = 2;         // numbers written per line (before a zone column)

    // Reading lines.
    bool idColumn = false;
    bool header = false;
    int skipLines = 0;
    bool decimalComma = false;
    AxisOrder axisIn = AxisOrder::eastingFirst;
    bool axisInGiven = false;                // --axis-in named: a header row must agree with it
    std::vector<std::size_t> columnNumbers;  // --columns by 0-based number
    std::vector<std::string> columnNames;    // ... or by header name

    // Writing results.
    AxisOrder axisOut = AxisOrder::eastingFirst;
    bool keepInput = false;
    std::string delimiter;  // empty: each line's own
    int decimals = 3;
    bool standardOut = false;  // grid output as plain easting (+ zone column)
    bool zoneColumn = false;   // ... with the zone in a column of its own
    ErrorPolicy onError = ErrorPolicy::mark;

    // The command-line tool: files, threads and the terminal.
    std::vector<std::string> inputs;  // none or "-": standard input
    std::string output;               // empty or "-": standard output
    int threads = 0;                  // worker threads; 0: one per core
    bool noProgress = false;
    bool stageTimes = false;  // report the time of each step at the end

    // Where the coordinates stand before a header row has named them.
    std::shared_ptr<FileLayout> defaultLayout() const;
    // The columns --columns names, found in a header row: false with the
    // name that is missing.
    bool layoutFromHeader(const Field* fields, std::size_t count, FileLayout& layout,
                          std::string& missing) const;
};

// Checks the options against each other and completes `config`.  Notes
// (the rotation convention assumed) go to `notes`; returns false with the
// reason in `error` when the run cannot start, among them a datum step that
// only the systems' default datums ask for.
bool resolveConfig(const OptionTexts& given, Config& config, std::vector<std::string>& notes,
                   std::string& error);

// "space", "tab", "comma", "semicolon", "\t", or the separator itself (any
// text without a line end).
std::optional<std::string> delimiter_from_text(std::string_view text);

// Eleven numbers separated by commas (or blanks); on error nothing, with the
// reason in `error`.
std::optional<UserDatum> user_datum_from_text(std::string_view text, std::string& error);

}  // namespace ortula::cli

#endif
