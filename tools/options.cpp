/*
 * Turns the parsed ConverterOptions into a RunPlan for the trans, meritrans and distanz commands,
 * writing the first conflict to `error` in English or German through say(). resolveOptions reads
 * --strip first, then fills in the systems, reference systems, strip, counts and decimals for each
 * command. After that come the shared steps: precision, the target grid's strip range, grid
 * format, --columns, --delimiter and --user-datum. The helpers systemOption, sideReference and
 * parseColumns write into the plan or into `error`, and return false to stop the run. Other
 * commands only pass the strip check and return true with the plan untouched; hints that do not
 * stop the run go to `notes`.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "line_parser.h"
#include "messages.h"
#include "ortula.h"
#include "point_format.h"

namespace ortula::cli {
namespace {

bool systemOption(const std::string& text, const char* option, Language language,
                  SystemChoice& choice, std::string& error) {
    const auto found = systemFromText(text);
    if (found) {
        choice = *found;
        return true;
    }
    error = std::string(option) + " '" + text + "': ";
    // The hint is chosen by shape alone: "EPSG:9999" or "e123" (four or more characters, starting
    // with E or e) gets the list of known EPSG codes, while "xyz" gets the system names.
    const bool epsg = text.size() >= 4 && (text[0] == 'E' || text[0] == 'e');
    if (epsg)
        error += say(language, "this EPSG code does not map onto a system of ortula; known: EPSG:",
                     "dieser EPSG-Code entspricht keinem System von ortula; bekannt: EPSG:") +
                 epsgCodeList() + say(language, " (see `ortula list`)", " (siehe `ortula list`)");
    else
        error +=
            say(language, "unknown coordinate system (use ", "unbekanntes Koordinatensystem (") +
            systemNames() +
            say(language, ", EPSG:code or a number)", ", EPSG:Code oder eine Nummer)");
    return false;
}

// Reference system of one side: an EPSG code fixes it; --ref-in/--ref-out
// given as well must agree.
bool sideReference(const SystemChoice& choice, std::uint16_t given, bool wasGiven,
                   const char* option, Language language, std::uint16_t& ref, std::string& error) {
    // ref starts as the option's value, so a system chosen without an EPSG code (epsg 0) keeps
    // whatever --ref-in/--ref-out said, 0 included.
    ref = given;
    if (choice.epsg == 0) return true;
    // A given 0 never conflicts. For an EPSG choice with ref 3, the values 3 and 0 both pass and
    // end as 3, while 5 is refused.
    if (wasGiven && given != choice.ref && given != 0) {
        error = std::string(option) + " " + std::to_string(given) +
                say(language, " contradicts EPSG:", " widerspricht EPSG:") +
                std::to_string(choice.epsg) + " (" + datumTitle(choice.ref) + ")";
        return false;
    }
    ref = choice.ref;
    return true;
}

// Splits on commas and trims spaces around each item. Whole decimal numbers go 0-based into
// columnNumbers and anything else goes into columnNames: " 2, 3" gives 1 and 2, "E,N" gives two
// names, and "2,N" fails as mixed. It compares against plan.inputCount, so it must run after the
// command switch has set that count.
bool parseColumns(const std::string& text, RunPlan& plan, Language language, std::string& error) {
    std::size_t pos = 0;
    // The <= lets a trailing comma produce one last empty item, which is refused below, as "2,3,"
    // would be.
    while (pos <= text.size()) {
        std::size_t end = text.find(',', pos);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(pos, end - pos);
        while (!item.empty() && item.back() == ' ') item.pop_back();
        while (!item.empty() && item.front() == ' ') item.erase(0, 1);
        if (item.empty()) {
            error = say(language, "--columns: an empty column in '",
                        "--columns: eine leere Spalte in '") +
                    text + "'";
            return false;
        }
        unsigned long number = 0;
        const auto [last, ec] = std::from_chars(item.data(), item.data() + item.size(), number);
        // from_chars must consume the whole item and accepts no sign, so "3a" or "-1" are taken as
        // header names, not numbers.
        if (ec == std::errc() && last == item.data() + item.size()) {
            if (number < 1 || number > kMaxFields) {
                error = say(language, "--columns: column numbers run from 1 to ",
                            "--columns: Spaltennummern laufen von 1 bis ") +
                        std::to_string(kMaxFields);
                return false;
            }
            plan.columnNumbers.push_back(number - 1);
        } else {
            plan.columnNames.push_back(item);
        }
        pos = end + 1;
    }
    if (!plan.columnNumbers.empty() && !plan.columnNames.empty()) {
        error = say(language, "--columns: give all columns by number or all by name",
                    "--columns: alle Spalten als Nummer oder alle als Name angeben");
        return false;
    }
    const std::size_t given = plan.columnNumbers.size() + plan.columnNames.size();
    if (given != plan.inputCount) {
        error = say(language, "--columns: expected ", "--columns: erwartet ") +
                std::to_string(plan.inputCount) +
                say(language, " columns, found ", " Spalten, gefunden ") + std::to_string(given);
        return false;
    }
    // Counts equal inputCount (2 or 4), so this pairwise check stays small; repeated names are not
    // checked here.
    for (std::size_t i = 0; i < plan.columnNumbers.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (plan.columnNumbers[i] == plan.columnNumbers[j]) {
                error = say(language, "--columns: a column is named twice",
                            "--columns: eine Spalte ist doppelt genannt");
                return false;
            }
    return true;
}

}  // namespace

bool resolveOptions(const ConverterOptions& options, RunPlan& plan, std::vector<std::string>& notes,
                    std::string& error) {
    const Language language = options.language;
    // No --strip means 0, so every command can dereference strip below once the name parsed.
    std::optional<std::uint16_t> strip = std::uint16_t{0};
    if (!options.strip.empty()) {
        strip = stripFromName(options.strip);
        if (!strip) {
            error = "--strip '" + options.strip +
                    say(language, "': a strip number, or M28, M31 or M34 for BMN",
                        "': eine Streifennummer, oder M28, M31 oder M34 für BMN");
            return false;
        }
    }

    switch (options.command) {
        case Command::trans: {
            if (!systemOption(options.from, "--from", language, plan.in, error)) return false;
            if (!systemOption(options.to, "--to", language, plan.out, error)) return false;
            if (!sideReference(plan.in, options.refIn, options.refInGiven, "--ref-in", language,
                               plan.refIn, error) ||
                !sideReference(plan.out, options.refOut, options.refOutGiven, "--ref-out", language,
                               plan.refOut, error))
                return false;
            plan.strip = *strip;
            // An output system that fixes a strip of its own overrides --strip, which must then be
            // 0 or the same number.
            if (plan.out.strip != 0) {
                if (plan.strip != 0 && plan.strip != plan.out.strip) {
                    error = "--strip " + std::to_string(plan.strip) +
                            say(language, " contradicts EPSG:", " widerspricht EPSG:") +
                            std::to_string(plan.out.epsg);
                    return false;
                }
                plan.strip = plan.out.strip;
            }
            // A user datum on either side makes --user-datum mandatory, checked further down.
            plan.usesUserDatum = plan.refIn == ORTULA_REF_USER || plan.refOut == ORTULA_REF_USER;
            plan.inputCount = 2;
            plan.resultCount = 2;
            if (plan.out.system != ORTULA_GEOGRAPHIC)
                plan.decimals = grid_decimals;
            else
                plan.decimals = options.dmsOut ? packed_dms_decimals : degree_decimals;
            break;
        }
        case Command::meritrans: {
            if (!systemOption(options.system, "--system", language, plan.in, error)) return false;
            plan.out = plan.in;
            // Input and output are the same grid, so one reference serves both sides; --ref 0
            // falls back to the system's own.
            plan.refIn = plan.refOut = options.ref != 0 ? options.ref : plan.in.ref;
            plan.strip = *strip != 0 ? *strip : plan.in.strip;
            plan.usesUserDatum = plan.refIn == ORTULA_REF_USER;
            plan.inputCount = plan.resultCount = 2;
            plan.decimals = grid_decimals;
            break;
        }
        case Command::distanz:
            plan.in.system = plan.out.system = ORTULA_GEOGRAPHIC;
            plan.refIn = plan.refOut = options.ref;
            plan.usesUserDatum = options.ref == ORTULA_REF_USER;
            plan.inputCount = 4;
            // Two points come in as four numbers; --geodesic widens the single distance to three
            // results.
            plan.resultCount = options.geodesic ? 3 : 1;
            plan.decimals = metre_decimals;
            break;
        default:
            return true;
    }
    // Only a value of 0 or more overrides; -1 keeps the decimals chosen above.
    if (options.precision >= 0) plan.decimals = options.precision;

    // A strip the target grid does not have stops the run before its first
    // point, as the library's strip test (606) would refuse every one.
    const std::uint16_t gridOut = plan.out.system;
    // Only the return code of ortula_strip_info is used here; a non-zero result means the grid
    // lacks that strip.
    ortula_strip requested;
    if (plan.strip != 0 && gridOut != ORTULA_GEOGRAPHIC && !options.noSanityChecks &&
        ortula_strip_info(gridOut, plan.strip, &requested) != 0) {
        error = "--strip " + std::to_string(plan.strip) + ": " + systemNameOf(gridOut) +
                say(language, " has strips (zones) ", " hat die Streifen (Zonen) ") +
                stripRangeText(gridOut, language);
        return false;
    }

    // Output format of grid values.
    if (options.command == Command::trans && isStripGrid(gridOut)) {
        // An explicit --grid-format wins. Otherwise UTM is written in the standard form and every
        // other strip grid with the strip prefixed.
        const GridFormat format = options.gridFormat != GridFormat::automatic ? options.gridFormat
                                  : gridOut == ORTULA_UTM                     ? GridFormat::standard
                                                          : GridFormat::stripPrefixed;
        plan.standardOut = format == GridFormat::standard;
        plan.zoneColumn = plan.standardOut && plan.out.epsg == 0;
    }

    // This must come after the switch, which set inputCount to 2 or 4.
    if (!options.columns.empty() && !parseColumns(options.columns, plan, language, error))
        return false;

    if (!options.delimiter.empty()) {
        const auto delimiter = delimiter_from_text(options.delimiter);
        if (!delimiter) {
            error = say(language,
                        "--delimiter: space, tab, comma, semicolon or a text without line end",
                        "--delimiter: space, tab, comma, semicolon oder ein Text ohne Zeilenende");
            return false;
        }
        plan.delimiter = *delimiter;
    }

    // An empty --user-datum is refused only when a side actually uses reference 100; otherwise the
    // text is simply not parsed.
    if (plan.usesUserDatum && options.userDatum.empty()) {
        error = say(language, "reference system 100 (user) needs --user-datum",
                    "Bezugssystem 100 (Benutzer) braucht --user-datum");
        return false;
    }
    if (!options.userDatum.empty()) {
        std::string why;
        auto datum = user_datum_from_text(options.userDatum, why);
        if (!datum) {
            error = "--user-datum: " + why;
            return false;
        }
        // Entries 7 to 9 of UserDatum are the three rotations; rotated only decides whether the
        // convention note is worth giving.
        const bool rotated = (*datum)[7] != 0.0 || (*datum)[8] != 0.0 || (*datum)[9] != 0.0;
        if (options.rotationConvention == RotationConvention::positionVector) {
            // The library rotates the coordinate frame; position-vector
            // parameters (as EPSG lists most of them) have the opposite signs.
            for (int i = 7; i <= 9; ++i) (*datum)[i] = -(*datum)[i];
        } else if (options.rotationConvention == RotationConvention::unstated && rotated) {
            notes.push_back(say(
                language,
                "--user-datum: rotations taken as coordinate-frame rotations; for position-vector "
                "parameters (as EPSG lists most) add --rotation-convention position-vector",
                "--user-datum: Drehwinkel als Koordinatenrahmen-Drehungen genommen; für "
                "Positionsvektor-Parameter (wie die meisten bei EPSG) --rotation-convention "
                "position-vector angeben"));
        }
        plan.userDatum = datum;
    }

    // A datum step that only the defaults asked for is said once.
    if (options.command == Command::trans && !plan.usesUserDatum && plan.refIn != ORTULA_REF_NONE &&
        plan.refOut != ORTULA_REF_NONE && (plan.refIn == 0 || plan.refOut == 0)) {
        // Maps a system number to its catalogue default reference, and to 0 when the catalogue has
        // no entry for it.
        const auto defaultOf = [](std::uint16_t system) -> std::uint16_t {
            const ortula_system* entry = ortula_system_by_number(system);
            return entry != nullptr ? entry->default_ref : 0;
        };
        // Each side left at 0 takes its system's default. For example, refIn 0 on a system that
        // defaults to A, with refOut B, notes "A -> B". Equal datums or a default that stays 0
        // give no note.
        const std::uint16_t from = plan.refIn != 0 ? plan.refIn : defaultOf(plan.in.system);
        const std::uint16_t to = plan.refOut != 0 ? plan.refOut : defaultOf(plan.out.system);
        if (from != to && from != 0 && to != 0)
            notes.push_back(
                say(language, "datum step ", "Datumsübergang ") + datumTitle(from) + " -> " +
                datumTitle(to) +
                say(language,
                    ", the default datums of the two systems; choose others with --ref-in and "
                    "--ref-out (--ref-out none: no datum step)",
                    ", die Standarddatums der beiden Systeme; andere mit --ref-in und --ref-out "
                    "wählen (--ref-out none: kein Datumsübergang)"));
    }
    return true;
}

}  // namespace ortula::cli
