// The converter's options: one struct, filled by the command-line parser
// (main.cpp binds every field directly), then completed once by
// resolveOptions() into what the run needs.
#ifndef ORTULA_TOOLS_OPTIONS_H
#define ORTULA_TOOLS_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crs_catalogue.h"
#include "option_values.h"

namespace ortula::cli {

enum class Command { none, trans, meritrans, distanz, list, version };
enum class ErrorPolicy { skip, mark, stop };
enum class GridFormat { automatic, stripPrefixed, standard };
enum class AxisOrder { eastingFirst, northingFirst };
enum class RotationConvention { unstated, coordinateFrame, positionVector };

struct ConverterOptions {
    Command command = Command::none;

    // Input and output.
    std::vector<std::string> inputs;  // none or "-": standard input
    std::string output;               // empty or "-": standard output
    bool idColumn = false;
    bool keepInput = false;
    std::string delimiter;  // empty: the separator of each input line
    int precision = -1;     // -1: the operation's default
    ErrorPolicy onError = ErrorPolicy::mark;
    bool noProgress = false;
    Language language = Language::en;

    // Files as spreadsheets write them.
    bool header = false;
    int skipLines = 0;
    std::string columns;  // "E,N" or "2,3"; empty: after the ID column
    bool decimalComma = false;
    AxisOrder axisIn = AxisOrder::eastingFirst;
    AxisOrder axisOut = AxisOrder::eastingFirst;
    GridFormat gridFormat = GridFormat::automatic;

    // The library's settings.
    bool rangeCheck = false;
    bool noSanityChecks = false;
    std::string userDatum;
    RotationConvention rotationConvention = RotationConvention::unstated;

    // trans
    std::string from, to;  // system names, numbers or EPSG codes
    std::uint16_t refIn = 0, refOut = 0;
    bool refInGiven = false, refOutGiven = false;
    bool dmsIn = false, dmsOut = false;
    std::string strip;  // number, or M28/M31/M34

    // meritrans (--system, --ref, --strip) and distanz (--ref, --dms-in)
    std::string system;
    std::uint16_t ref = 0;
    bool geodesic = false;

    bool stageTimes = false;  // report the time of each step at the end
    int threads = 0;          // worker threads; 0 until main() sets one per core
};

// What resolveOptions() derives from the options, once.
struct RunPlan {
    SystemChoice in, out;  // trans: the two sides; meritrans: the grid in both
    std::uint16_t refIn = 0, refOut = 0;
    std::uint16_t strip = 0;
    bool standardOut = false;  // grid output as plain easting (+ zone column)
    bool zoneColumn = false;   // ... with the zone in a column of its own
    bool usesUserDatum = false;
    std::optional<UserDatum> userDatum;
    // Coordinate columns by 0-based number, when --columns named numbers.
    std::vector<std::size_t> columnNumbers;
    // ... or by header name.
    std::vector<std::string> columnNames;
    std::string delimiter;  // resolved --delimiter (empty: each line's own)
    int decimals = 3;
    std::size_t inputCount = 2;   // numbers read per line
    std::size_t resultCount = 2;  // numbers written per line (before a zone column)
};

// Checks the options against each other and derives the plan.  Writes the
// reasons for a refusal, and notes such as the datum step the defaults make,
// to `notes` (one message per line, without the "ortula: " prefix); returns
// false when the run cannot start.
bool resolveOptions(const ConverterOptions& options, RunPlan& plan, std::vector<std::string>& notes,
                    std::string& error);

}  // namespace ortula::cli

#endif
