/*
 * Builds the CLI11 parser for the trans, meritrans, distanz, list and version commands, parses the
 * arguments and turns them into one resolved Config. Some options bind straight to Config fields;
 * others fill an OptionTexts that resolveConfig later turns into settings, after the counts of a
 * few options have been read to tell given values from defaults. Reference system names are
 * rewritten to numbers while parsing. Help, version, list and parse failures end here with an exit
 * status; a converting command returns nothing, so the caller goes on to run it.
 */
#include "command_line.h"

#include <algorithm>
#include <iostream>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "batch_run.h"
#include "catalogue.h"
#include "config.h"
#include "list_command.h"
#include "operations.h"
#include "point_format.h"

#ifndef ORTULA_TOOL_VERSION
// Without a version from the build, the banner, help and version texts all say "unknown".
#define ORTULA_TOOL_VERSION "unknown"
#endif

namespace {

using namespace ortula::cli;

CLI::Validator reference_system_validator() {
    // A CLI11 transform, not a check: it rewrites the text in place to the datum's number, so
    // CLI11 then parses a plain number into the uint16_t. For example, "wgs84" becomes "10", and a
    // bare number passes through as its own number. An empty returned string means accepted; any
    // other string is the error CLI11 shows.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto number = datumFromText(text);
            if (!number)
                return "unknown reference system '" + text + "' (use " + datumNames() +
                       " or a number)";
            // Rewriting to the number is what lets a name end up in a numeric field.
            text = std::to_string(*number);
            return {};
        },
        "");
}

// A reference system (datum) option: a name or a number, stored as the
// number; the help shows the default.
CLI::Option* add_reference_option(CLI::App& command, const std::string& name, std::uint16_t& ref,
                                  const std::string& description) {
    // capture_default_str puts the value `ref` holds at this point into the help, so the default
    // shown is the one Config or OptionTexts was built with.
    return command.add_option(name, ref, description)
        ->transform(reference_system_validator())
        ->capture_default_str()
        ->type_name("REF");
}

// A choice by name, stored as its enum; the help shows the names in the
// option's type name instead of CLI11's mapping.
template <typename Enum>
CLI::Validator choices(std::map<std::string, Enum> map) {
    // ignore_case lets "NE" or "Skip" match, and any text that is not a key is refused with an
    // error. The mapped enum value is what lands in the bound field.
    CLI::Validator validator = CLI::CheckedTransformer(std::move(map), CLI::ignore_case);
    // An empty description keeps CLI11 from printing the whole name-to-value map in the help; the
    // names are listed in the type name instead.
    validator.description("");
    return validator;
}

// Options of every converting command: choices bound straight to the
// configuration, texts to be resolved to `texts`.
void add_common_options(CLI::App& command, Config& config, OptionTexts& texts) {
    // Called once for each converting command, each time with the same `config` and `texts`.
    // Because the app requires exactly one subcommand, only the chosen command's options ever
    // write to them. Each call creates separate option objects, which is why --axis-in is looked
    // up per command later.
    command
        .add_option("files", config.inputs,
                    "Input files, one point per line; none or - reads standard input")
        ->type_name("FILE");
    command.add_option("-o,--output", config.output, "Write to FILE instead of standard output")
        ->type_name("FILE");
    command.add_flag("--id-column", config.idColumn,
                     "The first column is a point ID or code; it is kept in front of the results");
    // Kept as text: numbers or header names can only be told apart and resolved later, by
    // resolveConfig.
    command
        .add_option("--columns", texts.columns,
                    "The coordinate columns, by number (2,3) or by header name "
                    "(Rechtswert,Hochwert); the results take the place of the first, all other "
                    "columns stay in place")
        ->type_name("LIST");
    command.add_flag("--header", config.header,
                     "The first line with fields is a header row: passed through, with the "
                     "result columns named (a line of words where the coordinates stand is "
                     "taken as one anyway)");
    command
        .add_option("--skip-lines", config.skipLines,
                    "Pass the first N lines of each input through")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    command.add_flag("--decimal-comma", config.decimalComma,
                     "Numbers have a decimal comma, in and out (found by itself on semicolon "
                     "lines)");
    // Built once and passed to both axis options, so --axis-in and --axis-out accept the same two
    // names.
    const auto axisOrders =
        choices<AxisOrder>({{"en", AxisOrder::eastingFirst}, {"ne", AxisOrder::northingFirst}});
    command
        .add_option("--axis-in", config.axisIn,
                    "Order of the input's coordinates: en (easting/longitude first) or ne "
                    "(northing/latitude first, as EPSG orders GK and geographic systems)")
        ->transform(axisOrders)
        ->type_name("en|ne");
    command.add_option("--axis-out", config.axisOut, "Order of the results' coordinates: en or ne")
        ->transform(axisOrders)
        ->type_name("en|ne");
    command.add_flag("--keep-input", config.keepInput,
                     "Write the input coordinates in front of the results");
    command
        .add_option("--delimiter", texts.delimiter,
                    "Output separator: space, tab, comma, semicolon or any text "
                    "(default: the separator of each input line)")
        ->type_name("SEP");
    // The text is range-checked here, but it is only turned into a number by resolveConfig.
    command
        .add_option("--precision", texts.precision,
                    "Decimals of the results (default: 3 for metres, 9 for decimal "
                    "degrees, 5 for packed DMS)")
        ->check(CLI::Range(0, max_decimals))
        ->type_name("N");
    // default_str only changes what the help shows. When the option is absent, config.onError
    // keeps whatever value Config gave it.
    command
        .add_option("--on-error", config.onError,
                    "What a refused or malformed point does: skip (no output line), "
                    "mark (a '# message | line' output line) or stop the run")
        ->transform(choices<ErrorPolicy>({{"skip", ErrorPolicy::skip},
                                          {"mark", ErrorPolicy::mark},
                                          {"stop", ErrorPolicy::stop}}))
        ->default_str("mark")
        ->type_name("skip|mark|stop");
    command.add_flag("--no-progress", config.noProgress,
                     "Never show the progress line (shown only when standard error is a "
                     "terminal and the input a file)");
    command.add_flag("--no-range-check", config.noRangeCheck,
                     "Switch off the library's range tests, which refuse points outside the "
                     "area of their system (on by default)");
    // On by default now; still taken, so that scripts that give it keep working.
    command.add_flag("--range-check", "The range tests are on by default: kept for old scripts")
        ->group("");
    command.add_flag("--no-sanity-checks", config.noSanityChecks,
                     "Switch off the library's plausibility tests (latitude within 90 degrees, "
                     "DMS digits, strips that exist, the datums' areas of use) and convert "
                     "every number as it stands");
    command
        .add_option("--user-datum", texts.userDatum,
                    "Define reference system 100 (user): "
                    "a1,b1,a2,b2,dx,dy,dz,rx,ry,rz,scale (semi-axes of the source and "
                    "target ellipsoid in m, shifts in m, rotations in arc seconds, scale "
                    "factor)")
        ->type_name("LIST");
    command
        .add_option("--rotation-convention", texts.rotationConvention,
                    "Sign convention of the --user-datum rotations: coordinate-frame (the "
                    "library's) or position-vector (negated before use)")
        ->transform(
            choices<RotationConvention>({{"coordinate-frame", RotationConvention::coordinateFrame},
                                         {"position-vector", RotationConvention::positionVector}}))
        ->type_name("coordinate-frame|position-vector");
    command
        .add_option("--threads", config.threads,
                    "Worker threads converting blocks of lines (1 to 256; default: one per "
                    "core); the output keeps the input's order")
        ->check(CLI::Range(1, 256))
        ->type_name("N");
    command.add_flag("--stage-times", config.stageTimes,
                     "At the end, say how long reading, splitting and parsing, converting, "
                     "formatting and writing took, summed over the threads");
    command
        .add_option("--lang", config.language, "Language of messages and header names: en or de")
        ->transform(choices<Language>({{"en", Language::en}, {"de", Language::de}}))
        ->type_name("en|de");
}

// The macro is pasted into the literal at compile time; the library's version and rights notice
// are added at run time.
std::string version_text() {
    return std::string("ortula " ORTULA_TOOL_VERSION " (library ") + library_version() + ")\n" +
           library_rights_notice();
}

// Footer shown under `trans --help`. These raw strings are printed exactly as they stand, leading
// newline included.
const char* const trans_examples = R"(
Systems (--from, --to): geo (1), gk3 (2), utm (3), gk6 (4), bmn (5), or an EPSG
code such as EPSG:31467 (DHDN / GK zone 3) or EPSG:25832 (ETRS89 / UTM 32N);
`ortula list` shows all.
Reference systems (--ref-in, --ref-out): a number 1 to 11, 0 = default of the
system (geo, gk3: 1; utm: 2; gk6: 3; bmn: 5), 99 = no datum step, 100 = user
datum of --user-datum; or a name: dhdn/bessel (1), hayford (2), krassowsky (3),
etrs89/grs80 (4), mgi (5), clarke (6), wgs84 (10), wgs72 (11), none (99), user (100).
Input lines: [ID] longitude latitude | easting northing [more columns...]

Examples:
  # Gauss-Krüger 3-degree strips on DHDN to UTM on WGS 84
  ortula trans --from gk3 --to utm --ref-out wgs84 --id-column examples/points-gk3.txt

  # a German spreadsheet export (semicolons, decimal commas, header row)
  ortula trans --from EPSG:31467 --to EPSG:25832 --columns Rechtswert,Hochwert examples/punkte-excel.csv

  # packed DMS (ddmmss.s) on MGI to the Austrian BMN grid, strip M31
  ortula trans --from geo --dms-in --ref-in mgi --to bmn --strip M31 --id-column examples/points-dms.txt

  # decimal degrees into Gauss-Krüger strip 3, no datum step
  echo "9.0 50.0" | ortula trans --from geo --to gk3 --strip 3
)";

const char* const meritrans_examples = R"(
Input lines: [ID] easting northing [more columns...]
The target strip is --strip, or the one nearest to each point (0).

Examples:
  # Gauss-Krüger points into strip 4 (central meridian 12 degrees)
  ortula meritrans --system gk3 --strip 4 --id-column examples/points-gk3.txt
)";

const char* const distanz_examples = R"(
Input lines: [ID] longitude1 latitude1 longitude2 latitude2 [more columns...]
Output: the distance in metres.  Without --geodesic this is the library's
formula: the great-circle angle times a radius between the two semi-axes,
0.2 to 0.3 per cent short of the geodesic over a few hundred kilometres.
With --geodesic: the geodesic on the ellipsoid (Karney's algorithm, from
GeographicLib) and the azimuths at both ends, in degrees from north.

Examples:
  # Frankfurt to Munich on the Bessel ellipsoid
  echo "8.6821 50.1109 11.5820 48.1351" | ortula distanz --geodesic
)";

}  // namespace

namespace ortula::cli {

// Parses, handles the commands that need no conversion, records which options were actually given,
// and then resolves. Only a nullopt result sends the caller on to convert.
std::optional<int> read_command_line(int argc, char** argv, Config& config, Reporter& reporter) {
    CLI::App app{"ortula " ORTULA_TOOL_VERSION
                 " -- convert coordinate files with the ortula geodetic library\n"
                 "(geographic, Gauss-Krüger 3/6 degree strips, UTM, BMN; eleven datums)",
                 "ortula"};
    // CLI11 reports this flag by throwing from parse. The catch below prints the text through
    // app.exit, which returns 0, so the result is exit_success.
    app.set_version_flag(
        "--version", [] { return version_text(); },
        "Print the versions of the converter and the library and exit");
    // Exactly one subcommand. Giving none or two is a parse error and ends with exit_usage.
    app.require_subcommand(1);
    // Options begin with - on every system: CLI11 would take /x for an
    // option on Windows, where it may well be a path.
    app.allow_windows_style_options(false);
    app.footer("Run `ortula COMMAND --help` for the options and examples of a command.");

    // Shared by all converting commands, and only read after parsing, by resolveConfig.
    OptionTexts texts;

    auto* trans_command =
        app.add_subcommand("trans", "Convert points between coordinate systems and datums");
    trans_command->add_option("--from", texts.from, "Coordinate system of the input (or EPSG:code)")
        ->required()
        ->type_name("SYSTEM");
    trans_command->add_option("--to", texts.to, "Coordinate system of the output (or EPSG:code)")
        ->required()
        ->type_name("SYSTEM");
    // The option pointers are kept because texts.refIn holds a default either way; only count()
    // shows whether the user gave the option.
    auto* ref_in = add_reference_option(*trans_command, "--ref-in", texts.refIn,
                                        "Reference system (datum) of the input");
    auto* ref_out = add_reference_option(*trans_command, "--ref-out", texts.refOut,
                                         "Reference system (datum) of the output");
    trans_command->add_flag("--dms-in", config.dmsIn,
                            "Geographic input in packed DMS (ddmmss.s: 9d30'15\" = 93015)");
    trans_command->add_flag("--dms-out", config.dmsOut, "Geographic output in packed DMS");
    trans_command
        ->add_option("--strip", texts.strip,
                     "Strip (zone) of a grid output; 0 = nearest to each point; M28, M31, M34 "
                     "for BMN")
        ->type_name("N");
    trans_command
        ->add_option("--grid-format", texts.gridFormat,
                     "strip-prefixed: the strip in the easting's millions (default for GK); "
                     "standard: plain easting, a zone column, 10000000 m false northing south of "
                     "the equator for UTM (default for UTM)")
        ->transform(choices<GridFormat>(
            {{"strip-prefixed", GridFormat::stripPrefixed}, {"standard", GridFormat::standard}}))
        ->type_name("strip-prefixed|standard");
    add_common_options(*trans_command, config, texts);
    trans_command->footer(trans_examples);

    auto* meritrans_command = app.add_subcommand(
        "meritrans", "Move grid points into another meridian strip (zone) of the same grid");
    meritrans_command
        ->add_option("--system", texts.system,
                     "Grid of the points: gk3, utm, gk6 or bmn (or EPSG:code)")
        ->required()
        ->type_name("SYSTEM");
    // meritrans and distanz both write texts.ref; only the parsed one fills it.
    add_reference_option(*meritrans_command, "--ref", texts.ref,
                         "Reference system whose ellipsoid is used (0 = default of the grid)");
    meritrans_command
        ->add_option("--strip", texts.strip, "Target strip (zone); 0 = nearest to each point")
        ->type_name("N");
    add_common_options(*meritrans_command, config, texts);
    meritrans_command->footer(meritrans_examples);

    auto* distanz_command = app.add_subcommand(
        "distanz", "Distance in metres between two geographic points on each line");
    add_reference_option(*distanz_command, "--ref", texts.ref,
                         "Reference system whose ellipsoid is used (0 = 1, Bessel)");
    distanz_command->add_flag("--dms-in", config.dmsIn, "Input in packed DMS (ddmmss.s)");
    distanz_command->add_flag("--geodesic", config.geodesic,
                              "The geodesic distance on the ellipsoid and both azimuths "
                              "(GeographicLib), instead of the library's approximation");
    add_common_options(*distanz_command, config, texts);
    distanz_command->footer(distanz_examples);

    auto* list_command = app.add_subcommand(
        "list", "Systems, datums with their parameters, strips, EPSG codes and error numbers");
    // list takes only --lang and --names, not the common options.
    list_command->add_option("--lang", config.language, "Language: en or de")
        ->transform(choices<Language>({{"en", Language::en}, {"de", Language::de}}))
        ->type_name("en|de");
    // none means no --names was given, and the full listing is printed instead.
    NameKind names = NameKind::none;
    list_command
        ->add_option("--names", names,
                     "Only the names the options take, one per line (for shell completion): "
                     "systems, datums, epsg or strips")
        ->transform(choices<NameKind>({{"systems", NameKind::systems},
                                       {"datums", NameKind::datums},
                                       {"epsg", NameKind::epsg},
                                       {"strips", NameKind::strips}}))
        ->type_name("systems|datums|epsg|strips");

    auto* version_command =
        app.add_subcommand("version", "Print the versions of the converter and the library");

    try {
        // --help, --version and invalid input all arrive as CLI::ParseError. app.exit prints the
        // help, version or error text and returns its status. A status of 0 (help, version) maps
        // to exit_success; anything else maps to exit_usage.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? exit_success : exit_usage;
    }

    // A subcommand tests true when it was the one parsed.
    if (*version_command) {
        std::cout << version_text() << '\n';
        return exit_success;
    }
    if (*list_command) {
        std::cout << (names != NameKind::none ? listNames(names) : listText(config.language));
        return exit_success;
    }
    // The version and list commands have already returned and exactly one subcommand was parsed,
    // so anything that is neither trans nor meritrans is distanz.
    config.command = *trans_command       ? Command::trans
                     : *meritrans_command ? Command::meritrans
                                          : Command::distanz;
    // hardware_concurrency may return 0 when unknown; the clamp turns that into 1 and caps large
    // machines at 256, the same limit the option itself enforces.
    if (config.threads == 0)
        config.threads =
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
    // Only trans has --ref-in and --ref-out, so these counts are 0 for the other commands.
    texts.refInGiven = ref_in->count() > 0;
    // Each command has its own --axis-in object. Only the parsed command's count is stored,
    // because the loop skips the others.
    for (CLI::App* command : {trans_command, meritrans_command, distanz_command})
        if (*command) config.axisInGiven = command->get_option("--axis-in")->count() > 0;
    texts.refOutGiven = ref_out->count() > 0;

    std::vector<std::string> notes;
    std::string error;
    // Notes are reported whether or not resolution succeeds. After a failure, the error follows
    // them and the run ends with exit_usage.
    const bool ok = resolveConfig(texts, config, notes, error);
    for (const auto& note : notes) reporter.message(note);
    if (!ok) {
        reporter.message(error);
        return exit_usage;
    }
    return std::nullopt;
}

}  // namespace ortula::cli
