/*
 * Turns the option texts into a complete Config for one run and builds the column layout of each
 * input. resolveConfig parses the strip first, then sets systems, datums, counts and decimals per
 * command. After that it runs the checks that need those values, in order: strip range, grid
 * format, --columns, --delimiter, --user-datum and the default-datum guard. Each failure puts a
 * translated message in `error` and returns false at once, leaving config partly filled.
 * FileLayout::complete must follow every change of columns, as defaultLayout and layoutFromHeader
 * both do.
 */
#include "config.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "ortula.h"
#include "point_format.h"

namespace ortula::cli {
namespace {

bool systemOption(const std::string& given, const char* option, Language language,
                  SystemChoice& choice, std::string& error) {
    if (const auto found = systemFromText(given)) {
        choice = *found;
        return true;
    }
    // The message is chosen by how the text looks: four or more characters starting with E or e
    // get the list of EPSG codes, anything else gets the system names.
    const bool epsg = given.size() >= 4 && (given[0] == 'E' || given[0] == 'e');
    error = epsg ? tr(language, Msg::unknownEpsg, {option, given, epsgCodeList()})
                 : tr(language, Msg::unknownSystem, {option, given, systemNames()});
    return false;
}

// Reference system of one side: an EPSG code fixes it; --ref-in/--ref-out
// given as well must agree.
bool sideReference(const SystemChoice& choice, std::uint16_t given, bool wasGiven,
                   const char* option, Language language, std::uint16_t& ref, std::string& error) {
    // Without an EPSG code the option value stands as given. With one, a --ref value of 0 or equal
    // to the code's datum is accepted and the code's datum is used; any other nonzero value fails.
    ref = given;
    if (choice.epsg == 0) return true;
    if (wasGiven && given != choice.ref && given != 0) {
        error = tr(
            language, Msg::contradictsEpsg,
            {option, std::to_string(given), std::to_string(choice.epsg), datumTitle(choice.ref)});
        return false;
    }
    ref = choice.ref;
    return true;
}

// --columns: all by number (1-based on the command line) or all by name.
bool parseColumns(const std::string& given, Config& config, std::string& error) {
    const Language language = config.language;
    std::size_t pos = 0;
    // The loop runs while pos <= size, so the item after the last comma is read too. For "2,3",
    // pos goes 0, 2, then 4 and the loop ends. A trailing or doubled comma yields an empty item
    // and fails.
    while (pos <= given.size()) {
        std::size_t end = given.find(',', pos);
        if (end == std::string::npos) end = given.size();
        const std::string_view item = trimmed(std::string_view(given).substr(pos, end - pos));
        if (item.empty()) {
            error = tr(language, Msg::columnsEmpty, {given});
            return false;
        }
        unsigned long number = 0;
        const auto [last, ec] = std::from_chars(item.data(), item.data() + item.size(), number);
        // Only an item that parses completely as a number is a column number, stored 0-based.
        // Anything else, such as "2a", is taken as a header name.
        if (ec == std::errc() && last == item.data() + item.size()) {
            if (number < 1 || number > kMaxFields) {
                error = tr(language, Msg::columnsRange, {std::to_string(kMaxFields)});
                return false;
            }
            config.columnNumbers.push_back(number - 1);
        } else {
            config.columnNames.emplace_back(item);
        }
        pos = end + 1;
    }
    // Mixing numbers and names, a count other than the command's inputCount, and a repeated number
    // are refused. Repeated names are not checked.
    if (!config.columnNumbers.empty() && !config.columnNames.empty()) {
        error = tr(language, Msg::columnsMixed);
        return false;
    }
    const std::size_t count = config.columnNumbers.size() + config.columnNames.size();
    if (count != config.inputCount) {
        error = tr(language, Msg::columnsCount,
                   {std::to_string(config.inputCount), std::to_string(count)});
        return false;
    }
    for (std::size_t i = 0; i < config.columnNumbers.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (config.columnNumbers[i] == config.columnNumbers[j]) {
                error = tr(language, Msg::columnsTwice);
                return false;
            }
    return true;
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    // Letters are compared case-insensitively only for A to Z. Other bytes, such as UTF-8 umlauts,
    // must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string normalised_name(std::string_view given) {
    std::string name;
    for (const char c : given) {
        // Blanks, hyphens and underscores are dropped and the rest is lowercased, so "Semi-Colon"
        // and "semi colon" both become "semicolon".
        if (c == ' ' || c == '-' || c == '_') continue;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

}  // namespace

void FileLayout::complete() {
    // columns must not be empty. For example, columns {3, 1} give wanted 4, first 1, and
    // isCoordinate false, true, false, true.
    wanted = *std::max_element(columns.begin(), columns.end()) + 1;
    first = *std::min_element(columns.begin(), columns.end());
    isCoordinate.assign(wanted, false);
    for (const std::size_t column : columns) isCoordinate[column] = true;
}

std::shared_ptr<FileLayout> Config::defaultLayout() const {
    auto layout = std::make_shared<FileLayout>();
    if (!columnNumbers.empty()) {
        layout->columns = columnNumbers;
        layout->byNumberDefault = false;
    } else {
        // Without --columns numbers, the coordinates take inputCount consecutive columns from 0,
        // or from 1 after an ID column. distanz with an ID column gets 1, 2, 3, 4, and
        // byNumberDefault stays true.
        const std::size_t first = idColumn ? 1 : 0;
        for (std::size_t j = 0; j < inputCount; ++j) layout->columns.push_back(first + j);
    }
    layout->northingFirst = axisIn == AxisOrder::northingFirst;
    layout->complete();
    return layout;
}

bool Config::layoutFromHeader(const Field* fields, std::size_t count, FileLayout& layout,
                              std::string& missing) const {
    layout.columns.clear();
    // Each name takes the first header field that matches it, so two names may land on the same
    // field. The first name not found is returned in `missing`, with columns partly filled.
    // northingFirst is left as it was.
    for (const auto& name : columnNames) {
        std::size_t found = 0;
        while (found < count && !sameName(unquoted(fields[found]), name)) ++found;
        if (found == count) {
            missing = name;
            return false;
        }
        layout.columns.push_back(found);
    }
    layout.byNumberDefault = false;
    layout.complete();
    return true;
}

std::optional<UserDatum> user_datum_from_text(std::string_view given, std::string& error) {
    UserDatum datum{};
    std::size_t count = 0;
    std::size_t pos = 0;
    const auto is_separator = [](char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; };
    // Empty items are skipped, so any run of commas, semicolons, blanks or tabs counts as one
    // separator. A twelfth number fails at once, fewer than eleven fail after the loop. The
    // messages are always English; resolveConfig wraps them in the run's language.
    while (pos < given.size()) {
        std::size_t end = pos;
        while (end < given.size() && !is_separator(given[end])) ++end;
        const std::string_view item = given.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        if (count == datum.size()) {
            error = tr(Language::en, Msg::userDatumTooMany);
            return std::nullopt;
        }
        double value = 0.0;
        if (parse_number(item, value) != NumberStatus::ok) {
            error = tr(Language::en, Msg::userDatumValue, {std::to_string(count + 1), item});
            return std::nullopt;
        }
        datum[count++] = value;
    }
    if (count != datum.size()) {
        error = tr(Language::en, Msg::userDatumCount, {std::to_string(count)});
        return std::nullopt;
    }
    return datum;
}

std::optional<std::string> delimiter_from_text(std::string_view given) {
    // Names are matched after normalising, but backslash-t only as typed. Any other nonempty text
    // without CR or LF becomes the delimiter itself, even if it is several characters long.
    const std::string name = normalised_name(given);
    if (name == "space") return std::string(" ");
    if (name == "tab" || given == "\\t") return std::string("\t");
    if (name == "comma") return std::string(",");
    if (name == "semicolon") return std::string(";");
    if (given.empty() || given.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    return std::string(given);
}

bool resolveConfig(const OptionTexts& given, Config& config, std::vector<std::string>& notes,
                   std::string& error) {
    const Language language = config.language;
    // 0 means no strip was named. An unreadable --strip fails before any system is looked at.
    std::optional<std::uint16_t> strip = std::uint16_t{0};
    if (!given.strip.empty()) {
        strip = stripFromName(given.strip);
        if (!strip) {
            error = tr(language, Msg::badStrip, {given.strip});
            return false;
        }
    }

    switch (config.command) {
        case Command::trans: {
            if (!systemOption(given.from, "--from", language, config.in, error)) return false;
            if (!systemOption(given.to, "--to", language, config.out, error)) return false;
            if (!sideReference(config.in, given.refIn, given.refInGiven, "--ref-in", language,
                               config.refIn, error) ||
                !sideReference(config.out, given.refOut, given.refOutGiven, "--ref-out", language,
                               config.refOut, error))
                return false;
            // A side counts as on its default datum only when neither --ref nor an EPSG code named
            // one. These flags drive the default-datum guard below.
            config.refInDefault = !given.refInGiven && config.in.epsg == 0;
            config.refOutDefault = !given.refOutGiven && config.out.epsg == 0;
            config.strip = *strip;
            // An EPSG code of the target fixes the strip. A --strip equal to it, or none, takes
            // the code's strip; a different one fails.
            if (config.out.strip != 0) {
                if (config.strip != 0 && config.strip != config.out.strip) {
                    error = tr(language, Msg::stripContradictsEpsg,
                               {std::to_string(config.strip), std::to_string(config.out.epsg)});
                    return false;
                }
                config.strip = config.out.strip;
            }
            config.usesUserDatum =
                config.refIn == ORTULA_REF_USER || config.refOut == ORTULA_REF_USER;
            config.inputCount = config.resultCount = 2;
            // Grid output gets grid_decimals, and geographic output gets packed-DMS or degree
            // decimals. A --precision of 0 or more overrides this after the switch.
            if (config.out.system != ORTULA_GEOGRAPHIC)
                config.decimals = grid_decimals;
            else
                config.decimals = config.dmsOut ? packed_dms_decimals : degree_decimals;
            break;
        }
        case Command::meritrans: {
            if (!systemOption(given.system, "--system", language, config.in, error)) return false;
            config.out = config.in;
            // meritrans uses one system for both sides, so one datum serves input and output:
            // --ref if nonzero, else the EPSG code's, else 0.
            config.refIn = config.refOut = given.ref != 0 ? given.ref : config.in.ref;
            config.strip = *strip != 0 ? *strip : config.in.strip;
            config.usesUserDatum = config.refIn == ORTULA_REF_USER;
            config.inputCount = config.resultCount = 2;
            config.decimals = grid_decimals;
            break;
        }
        case Command::distanz:
            config.in.system = config.out.system = ORTULA_GEOGRAPHIC;
            config.refIn = config.refOut = given.ref;
            config.usesUserDatum = given.ref == ORTULA_REF_USER;
            // distanz reads two geographic points, four numbers, and writes one distance, or three
            // numbers with --geodesic.
            config.inputCount = 4;
            config.resultCount = config.geodesic ? 3 : 1;
            config.decimals = metre_decimals;
            break;
        case Command::none:
            // Without a command nothing is resolved and none of the later checks run.
            return true;
    }
    if (given.precision >= 0) config.decimals = given.precision;

    // A strip the target grid does not have stops the run before its first
    // point, as the library's strip test (606) would refuse every one.
    const std::uint16_t gridOut = config.out.system;
    ortula_strip requested;
    // This check is skipped with no strip, for geographic output, and under --no-sanity-checks.
    if (config.strip != 0 && gridOut != ORTULA_GEOGRAPHIC && !config.noSanityChecks &&
        ortula_strip_info(gridOut, config.strip, &requested) != 0) {
        error = tr(language, Msg::stripOutOfRange,
                   {std::to_string(config.strip), systemNameOf(gridOut),
                    stripRangeText(gridOut, language)});
        return false;
    }

    // Output format of grid values.
    if (config.command == Command::trans && isStripGrid(gridOut)) {
        // Without an explicit format, UTM gets the standard form and GK3 or GK6 the strip-prefixed
        // easting. A zone column is added only to standard output whose target was not an EPSG
        // code.
        const GridFormat format = given.gridFormat != GridFormat::automatic ? given.gridFormat
                                  : gridOut == ORTULA_UTM                   ? GridFormat::standard
                                                          : GridFormat::stripPrefixed;
        config.standardOut = format == GridFormat::standard;
        config.zoneColumn = config.standardOut && config.out.epsg == 0;
    }

    // This comes after the switch because parseColumns checks the count against the inputCount set
    // there.
    if (!given.columns.empty() && !parseColumns(given.columns, config, error)) return false;

    if (!given.delimiter.empty()) {
        const auto delimiter = delimiter_from_text(given.delimiter);
        if (!delimiter) {
            error = tr(language, Msg::badDelimiter);
            return false;
        }
        config.delimiter = *delimiter;
    }

    // A user datum on either side needs the numbers. Numbers given while no side uses the user
    // datum are still parsed and stored.
    if (config.usesUserDatum && given.userDatum.empty()) {
        error = tr(language, Msg::userDatumNeeded);
        return false;
    }
    if (!given.userDatum.empty()) {
        std::string why;
        auto datum = user_datum_from_text(given.userDatum, why);
        if (!datum) {
            error = tr(language, Msg::userDatumBad, {why});
            return false;
        }
        // Elements 7 to 9 are the three rotations. They are tested before any sign flip, so the
        // note appears only for nonzero rotations with no convention stated.
        const bool rotated = (*datum)[7] != 0.0 || (*datum)[8] != 0.0 || (*datum)[9] != 0.0;
        if (given.rotationConvention == RotationConvention::positionVector) {
            // The library rotates the coordinate frame; position-vector
            // parameters (as EPSG lists most of them) have the opposite signs.
            for (int i = 7; i <= 9; ++i) (*datum)[i] = -(*datum)[i];
        } else if (given.rotationConvention == RotationConvention::unstated && rotated) {
            notes.push_back(tr(language, Msg::rotationAssumed));
        }
        config.userDatum = datum;
    }

    // A datum step that only the systems' default datums ask for stops the
    // run: GK on DHDN to UTM on ED50 is some 200 m from what most mean by
    // UTM today.  Naming a datum on either side (or EPSG codes on both)
    // settles it.
    if (config.command == Command::trans && !config.usesUserDatum &&
        (config.refInDefault || config.refOutDefault) && !given.refInGiven && !given.refOutGiven) {
        const auto defaultOf = [](std::uint16_t system) -> std::uint16_t {
            const ortula_system* entry = ortula_system_by_number(system);
            return entry != nullptr ? entry->default_ref : 0;
        };
        // A side's datum falls back to its system's default where refIn or refOut is 0. The run
        // stops only when both datums are known to the library and differ.
        const std::uint16_t from = config.refIn != 0 ? config.refIn : defaultOf(config.in.system);
        const std::uint16_t to = config.refOut != 0 ? config.refOut : defaultOf(config.out.system);
        const ortula_datum* fromDatum = ortula_datum_by_number(from);
        const ortula_datum* toDatum = ortula_datum_by_number(to);
        if (from != to && fromDatum != nullptr && toDatum != nullptr) {
            // A grid system is shown by its upper-cased short name (gk3 becomes GK3), a geographic
            // one by a translated word.
            const auto label = [language](std::uint16_t system) {
                if (system == ORTULA_GEOGRAPHIC) return tr(language, Msg::systemGeographic);
                std::string name = systemNameOf(system);
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                return name;
            };
            std::string advice;
            // UTM on its default ED50 gets advice of its own. Otherwise the advice spells out the
            // --ref-in and --ref-out options that name the default datums explicitly.
            if (config.out.system == ORTULA_UTM && config.refOutDefault && to == ORTULA_REF_ED50) {
                advice = tr(language, Msg::datumDefaultsUtm);
            } else {
                std::string keep;
                if (config.refInDefault) keep += std::string("--ref-in ") + fromDatum->name;
                if (config.refOutDefault)
                    keep += std::string(keep.empty() ? "" : " ") + "--ref-out " + toDatum->name;
                advice = tr(language, Msg::datumDefaultsKeep, {keep});
            }
            error = tr(language, Msg::datumDefaults,
                       {label(config.in.system), fromDatum->title, label(config.out.system),
                        toDatum->title, advice});
            return false;
        }
    }
    return true;
}

}  // namespace ortula::cli
