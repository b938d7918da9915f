// ortula -- command-line batch converter around the ortula library.
//
//   ortula trans      convert points between coordinate systems and datums
//   ortula meritrans  move grid points into another meridian strip
//   ortula distanz    distances between pairs of geographic points
//   ortula version    versions of the converter and the library
//
// Input is one point per line, from files or standard input; output is one
// line per input line.  See `ortula COMMAND --help`.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "batch_run.h"
#include "library_operations.h"
#include "option_values.h"
#include "point_format.h"

#ifndef ORTULA_TOOL_VERSION
#define ORTULA_TOOL_VERSION "unknown"
#endif

namespace {

using namespace ortula::cli;

// Options that every converting command shares.
struct CommonOptions {
    std::vector<std::string> inputs;
    std::string output;
    bool id_column = false;
    bool keep_input = false;
    std::string delimiter;
    int precision = -1;
    std::string on_error = "mark";
    bool no_progress = false;
    bool range_check = false;
    std::string user_datum;
};

// Validators that also turn a name into its number, so that the option's
// integer receives the number.
// `what` names the kind of number; `lookup` turns a name or number into
// it; `names` lists the names for the message.
template <typename Lookup, typename Names>
CLI::Validator named_number_validator(const char* what, Lookup lookup, Names names) {
    return CLI::Validator(
        [what, lookup, names](std::string& text) -> std::string {
            const auto number = lookup(text);
            if (!number)
                return std::string("unknown ") + what + " '" + text + "' (use " + names() +
                       " or a number)";
            text = std::to_string(*number);
            return {};
        },
        "");
}

CLI::Validator coordinate_system_validator() {
    return named_number_validator("coordinate system", coordinate_system_from_text,
                                  coordinate_system_names);
}

CLI::Validator reference_system_validator() {
    return named_number_validator("reference system", reference_system_from_text,
                                  reference_system_names);
}

CLI::Validator delimiter_validator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (!delimiter_from_text(text))
                return "the delimiter must be space, tab, comma, semicolon or a text without line "
                       "end";
            return {};
        },
        "");
}

void add_common_options(CLI::App& command, CommonOptions& options) {
    command
        .add_option("files", options.inputs,
                    "Input files, one point per line; none or - reads standard input")
        ->type_name("FILE");
    command.add_option("-o,--output", options.output, "Write to FILE instead of standard output")
        ->type_name("FILE");
    command.add_flag("--id-column", options.id_column,
                     "The first column is a point ID or code; it is kept in front of the results");
    command.add_flag("--keep-input", options.keep_input,
                     "Write the input coordinates in front of the results");
    command
        .add_option("--delimiter", options.delimiter,
                    "Output separator: space, tab, comma, semicolon or any text "
                    "(default: the separator of each input line)")
        ->check(delimiter_validator())
        ->type_name("SEP");
    command
        .add_option("--precision", options.precision,
                    "Decimals of the results (default: 3 for metres, 9 for decimal "
                    "degrees, 5 for packed DMS)")
        ->check(CLI::Range(0, max_decimals))
        ->type_name("N");
    command
        .add_option("--on-error", options.on_error,
                    "What a refused or malformed point does: skip (no output line), "
                    "mark (a '# message | line' output line) or stop the run")
        ->check(CLI::IsMember({"skip", "mark", "stop"}))
        ->capture_default_str()
        ->type_name("WHAT");
    command.add_flag("--no-progress", options.no_progress,
                     "Never show the progress line (shown only when standard error is a "
                     "terminal and the input a file)");
    command.add_flag("--range-check", options.range_check,
                     "Switch the library's range tests on: points outside the area of their "
                     "system are refused");
    command
        .add_option("--user-datum", options.user_datum,
                    "Define reference system 100 (user): "
                    "a1,b1,a2,b2,dx,dy,dz,rx,ry,rz,scale (semi-axes of the source and "
                    "target ellipsoid in m, shifts in m, rotations in arc seconds, scale "
                    "factor)")
        ->type_name("LIST");
}

// Carries out the options the converting commands share that act on the
// library, then runs the batch.
int run_converting_command(const CommonOptions& options, PointOperation& operation,
                           bool uses_user_datum) {
    if (uses_user_datum && options.user_datum.empty()) {
        std::fprintf(stderr, "ortula: reference system 100 (user) needs --user-datum\n");
        return exit_usage;
    }
    if (!options.user_datum.empty()) {
        std::string error;
        const auto datum = user_datum_from_text(options.user_datum, error);
        if (!datum) {
            std::fprintf(stderr, "ortula: --user-datum: %s\n", error.c_str());
            return exit_usage;
        }
        if (!store_user_datum(*datum, error)) {
            std::fprintf(stderr, "ortula: --user-datum refused: %s\n", error.c_str());
            return exit_usage;
        }
    }
    if (options.range_check) switch_range_tests_on();

    BatchSettings settings;
    settings.inputs = options.inputs;
    settings.output = options.output;
    settings.id_column = options.id_column;
    settings.keep_input = options.keep_input;
    if (!options.delimiter.empty()) settings.delimiter = delimiter_from_text(options.delimiter);
    if (options.precision >= 0) settings.decimals = options.precision;
    settings.on_error = options.on_error == "skip"   ? ErrorPolicy::skip
                        : options.on_error == "stop" ? ErrorPolicy::stop
                                                     : ErrorPolicy::mark;
    settings.progress = !options.no_progress;
    return run_batch(settings, operation);
}

std::string version_text() {
    return std::string("ortula " ORTULA_TOOL_VERSION " (library ") + library_version() + ")\n" +
           library_rights_notice();
}

const char* const trans_examples = R"(
Systems (--from, --to): geo (1), gk3 (2), utm (3), gk6 (4), bmn (5).
Reference systems (--ref-in, --ref-out): a number 1 to 11, 0 = default of the
system (geo, gk3: 1; utm: 2; gk6: 3; bmn: 5), 99 = no datum step, 100 = user
datum of --user-datum; or a name: dhdn/bessel (1), hayford (2), krassowsky (3),
etrs89/grs80 (4), mgi (5), clarke (6), wgs84 (10), wgs72 (11), none (99), user (100).
Input lines: [ID] longitude latitude | easting northing [more columns...]

Examples:
  # Gauss-Krüger 3-degree strips on DHDN to UTM on WGS 84
  ortula trans --from gk3 --to utm --ref-out wgs84 --id-column examples/points-gk3.txt

  # packed DMS (ddmmss.s) on MGI to the Austrian BMN grid
  ortula trans --from geo --dms-in --ref-in mgi --to bmn --id-column examples/points-dms.txt

  # decimal degrees into Gauss-Krüger strip 3, no datum step
  echo "9.0 50.0" | ortula trans --from geo --to gk3 --strip 3

  # CSV with range tests; refused points are left out
  ortula trans --from geo --to gk3 --range-check --on-error skip -o out.csv in.csv
)";

const char* const meritrans_examples = R"(
Input lines: [ID] easting northing [more columns...]
The target strip is --strip, or the one nearest to each point (0).

Examples:
  # Gauss-Krüger points into strip 4 (central meridian 12 degrees)
  ortula meritrans --system gk3 --strip 4 --id-column examples/points-gk3.txt

  # UTM points on WGS 84 into their nearest zone
  ortula meritrans --system utm --ref wgs84 utm.txt
)";

const char* const distanz_examples = R"(
Input lines: [ID] longitude1 latitude1 longitude2 latitude2 [more columns...]
Output: the distance in metres.

Examples:
  # Frankfurt to Munich on the Bessel ellipsoid
  echo "8.6821 50.1109 11.5820 48.1351" | ortula distanz

  # packed DMS on GRS 80
  echo "84055.6 500639.2 113455.2 480806.4" | ortula distanz --dms-in --ref grs80
)";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ortula " ORTULA_TOOL_VERSION
                 " -- convert coordinate files with the ortula geodetic library\n"
                 "(geographic, Gauss-Krüger 3/6 degree strips, UTM, BMN; eleven datums)",
                 "ortula"};
    app.set_version_flag(
        "--version", [] { return version_text(); },
        "Print the versions of the converter and the library and exit");
    app.require_subcommand(1);
    app.footer("Run `ortula COMMAND --help` for the options and examples of a command.");

    CommonOptions common;

    // trans
    TransArguments trans_arguments;
    bool trans_dms_in = false;
    bool trans_dms_out = false;
    auto* trans_command =
        app.add_subcommand("trans", "Convert points between coordinate systems and datums");
    trans_command->add_option("--from", trans_arguments.system_in, "Coordinate system of the input")
        ->required()
        ->transform(coordinate_system_validator())
        ->type_name("SYSTEM");
    trans_command->add_option("--to", trans_arguments.system_out, "Coordinate system of the output")
        ->required()
        ->transform(coordinate_system_validator())
        ->type_name("SYSTEM");
    trans_command
        ->add_option("--ref-in", trans_arguments.reference_in,
                     "Reference system (datum) of the input")
        ->transform(reference_system_validator())
        ->capture_default_str()
        ->type_name("REF");
    trans_command
        ->add_option("--ref-out", trans_arguments.reference_out,
                     "Reference system (datum) of the output")
        ->transform(reference_system_validator())
        ->capture_default_str()
        ->type_name("REF");
    trans_command->add_flag("--dms-in", trans_dms_in,
                            "Geographic input in packed DMS (ddmmss.s: 9d30'15\" = 93015)");
    trans_command->add_flag("--dms-out", trans_dms_out, "Geographic output in packed DMS");
    trans_command
        ->add_option("--strip", trans_arguments.strip,
                     "Strip (zone) of a grid output; 0 = nearest to each point")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str()
        ->type_name("N");
    add_common_options(*trans_command, common);
    trans_command->footer(trans_examples);

    // meritrans
    MeritransArguments meritrans_arguments;
    auto* meritrans_command = app.add_subcommand(
        "meritrans", "Move grid points into another meridian strip (zone) of the same grid");
    meritrans_command
        ->add_option("--system", meritrans_arguments.system,
                     "Grid of the points: gk3, utm, gk6 or bmn")
        ->required()
        ->transform(coordinate_system_validator())
        ->type_name("SYSTEM");
    meritrans_command
        ->add_option("--ref", meritrans_arguments.reference,
                     "Reference system whose ellipsoid is used (0 = default of the grid)")
        ->transform(reference_system_validator())
        ->capture_default_str()
        ->type_name("REF");
    meritrans_command
        ->add_option("--strip", meritrans_arguments.strip,
                     "Target strip (zone); 0 = nearest to each point")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str()
        ->type_name("N");
    add_common_options(*meritrans_command, common);
    meritrans_command->footer(meritrans_examples);

    // distanz
    DistanzArguments distanz_arguments;
    bool distanz_dms_in = false;
    auto* distanz_command = app.add_subcommand(
        "distanz", "Distance in metres between two geographic points on each line");
    distanz_command
        ->add_option("--ref", distanz_arguments.reference,
                     "Reference system whose ellipsoid is used (0 = 1, Bessel)")
        ->transform(reference_system_validator())
        ->capture_default_str()
        ->type_name("REF");
    distanz_command->add_flag("--dms-in", distanz_dms_in, "Input in packed DMS (ddmmss.s)");
    add_common_options(*distanz_command, common);
    distanz_command->footer(distanz_examples);

    // version
    auto* version_command =
        app.add_subcommand("version", "Print the versions of the converter and the library");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? exit_success : exit_usage;
    }

    if (*version_command) {
        std::cout << version_text() << '\n';
        return exit_success;
    }
    if (*trans_command) {
        trans_arguments.angle_format_in = trans_dms_in ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES;
        trans_arguments.angle_format_out =
            trans_dms_out ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES;
        TransOperation operation(trans_arguments);
        const bool user = trans_arguments.reference_in == ORTULA_REF_USER ||
                          trans_arguments.reference_out == ORTULA_REF_USER;
        return run_converting_command(common, operation, user);
    }
    if (*meritrans_command) {
        MeritransOperation operation(meritrans_arguments);
        return run_converting_command(common, operation,
                                      meritrans_arguments.reference == ORTULA_REF_USER);
    }
    if (*distanz_command) {
        distanz_arguments.angle_format =
            distanz_dms_in ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES;
        DistanzOperation operation(distanz_arguments);
        return run_converting_command(common, operation,
                                      distanz_arguments.reference == ORTULA_REF_USER);
    }
    return exit_usage;
}
