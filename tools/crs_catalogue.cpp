/*
 * Maps user text to coordinate systems and strips, and answers questions about them. It holds a
 * table of known EPSG codes, turns "EPSG:code" or a system name into a SystemChoice, parses strip
 * numbers and BMN strip names, and gives each grid's strip range and central meridian. It also
 * gives display names for systems and reference systems and each system's default reference. Strip
 * ranges come from lowestStrip and highestStrip, which stripExists and stripRangeText both build
 * on.
 */
#include "crs_catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "option_values.h"
#include "ortula32.h"

namespace ortula::cli {
namespace {

// Accepts only a whole string of digits, with an optional '-'. Empty text, a '+', spaces or
// trailing characters all fail, so "12a" gives nothing, while "-3" gives -3.
std::optional<long> wholeNumber(std::string_view text) {
    long value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    return value;
}

// Only `text` is lowered, so `prefix` must be given in lower case. "EPSG:31467" matches "epsg".
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

// Returns the table sorted by code. The fixed entries cover the datum-specific systems, and the
// loop adds a north and a south code for each of the 60 UTM zones on reference 10.
std::vector<EpsgEntry> epsgCodes() {
    std::vector<EpsgEntry> codes = {
        {4178, ORTULA_GEOGRAPHIC, 3, 0, false, "Pulkovo 1942(83)"},
        {2166, ORTULA_GK3, 3, 3, false, "Pulkovo 1942(83) / Gauss Kruger zone 3"},
        {2167, ORTULA_GK3, 3, 4, false, "Pulkovo 1942(83) / Gauss Kruger zone 4"},
        {2168, ORTULA_GK3, 3, 5, false, "Pulkovo 1942(83) / Gauss Kruger zone 5"},
        {4258, ORTULA_GEOGRAPHIC, 4, 0, false, "ETRS89"},
        {4312, ORTULA_GEOGRAPHIC, 5, 0, false, "MGI"},
        {4314, ORTULA_GEOGRAPHIC, 1, 0, false, "DHDN"},
        {4326, ORTULA_GEOGRAPHIC, 10, 0, false, "WGS 84"},
        {25832, ORTULA_UTM, 4, 32, false, "ETRS89 / UTM zone 32N"},
        {25833, ORTULA_UTM, 4, 33, false, "ETRS89 / UTM zone 33N"},
        {31257, ORTULA_BMN, 5, 1, false, "MGI / Austria GK M28"},
        {31258, ORTULA_BMN, 5, 2, false, "MGI / Austria GK M31"},
        {31259, ORTULA_BMN, 5, 3, false, "MGI / Austria GK M34"},
        {31466, ORTULA_GK3, 1, 2, false, "DHDN / 3-degree Gauss-Kruger zone 2"},
        {31467, ORTULA_GK3, 1, 3, false, "DHDN / 3-degree Gauss-Kruger zone 3"},
        {31468, ORTULA_GK3, 1, 4, false, "DHDN / 3-degree Gauss-Kruger zone 4"},
        {31469, ORTULA_GK3, 1, 5, false, "DHDN / 3-degree Gauss-Kruger zone 5"},
    };
    for (std::uint16_t zone = 1; zone <= 60; ++zone) {
        // Static, so the strings whose c_str() go into the entries outlive the returned vector.
        // North names sit at 0 to 59 and south names at 60 to 119; for zone 1, these are names[0]
        // and names[60].
        static std::string names[120];
        names[zone - 1] = "WGS 84 / UTM zone " + std::to_string(zone) + "N";
        names[59 + zone] = "WGS 84 / UTM zone " + std::to_string(zone) + "S";
        codes.push_back({32600 + zone, ORTULA_UTM, 10, zone, false, names[zone - 1].c_str()});
        // The 327xx codes are the only entries marked as south.
        codes.push_back({32700 + zone, ORTULA_UTM, 10, zone, true, names[59 + zone].c_str()});
    }
    std::sort(codes.begin(), codes.end(),
              [](const EpsgEntry& a, const EpsgEntry& b) { return a.code < b.code; });
    return codes;
}

std::optional<SystemChoice> systemFromText(std::string_view text) {
    if (startsWithNoCase(text, "epsg")) {
        // The colon is optional, so "EPSG:25832" and "epsg25832" both give 25832. Anything left
        // after the digits makes wholeNumber fail.
        std::string_view digits = text.substr(4);
        if (!digits.empty() && digits.front() == ':') digits.remove_prefix(1);
        const auto code = wholeNumber(digits);
        if (!code) return std::nullopt;
        // Built once, on first use. An unknown code gives nullopt and does not fall back to the
        // name parser.
        static const std::vector<EpsgEntry> codes = epsgCodes();
        for (const auto& entry : codes) {
            if (entry.code != *code) continue;
            SystemChoice choice;
            choice.system = entry.system;
            choice.ref = entry.ref;
            choice.strip = entry.strip;
            choice.south = entry.south;
            choice.epsg = entry.code;
            return choice;
        }
        return std::nullopt;
    }
    // A plain name sets only the system; the reference, strip, south and EPSG fields keep their
    // defaults.
    const auto number = coordinate_system_from_text(text);
    if (!number) return std::nullopt;
    SystemChoice choice;
    choice.system = *number;
    return choice;
}

// GK3 strips start at 0 (meridian 0); every other grid starts at 1.
std::uint16_t lowestStrip(std::uint16_t system) { return system == ORTULA_GK3 ? 0 : 1; }

std::uint16_t highestStrip(std::uint16_t system) {
    switch (system) {
        case ORTULA_GK3:
            return 119;  // central meridians 0 to 357 degrees east
        case ORTULA_UTM:
        case ORTULA_GK6:
            return 60;
        case ORTULA_BMN:
            return 3;
        default:
            // 0 is below every lowest strip, so a system without strips has an empty range.
            return 0;
    }
}

bool stripExists(std::uint16_t system, std::uint16_t strip) {
    // BMN is not a strip grid here, yet it has strips 1 to 3, so it is let through separately.
    if (!isStripGrid(system) && system != ORTULA_BMN) return false;
    return strip >= lowestStrip(system) && strip <= highestStrip(system);
}

double centralMeridian(std::uint16_t system, std::uint16_t strip) {
    switch (system) {
        case ORTULA_GK3:
            return 3.0 * strip;
        case ORTULA_UTM:
            // Six-degree zones. UTM zone 32 gives -183 + 192 = 9 degrees, and GK6 strip 1 gives -3
            // + 6 = 3 degrees.
            return -183.0 + 6.0 * strip;
        case ORTULA_GK6:
            return -3.0 + 6.0 * strip;
        case ORTULA_BMN:
            // Three degrees apart: strip 1 gives about 10.33 and strip 2 about 13.33.
            return 7.33333333333333 + 3.0 * strip;
        default:
            return 0.0;
    }
}

std::string stripRangeText(std::uint16_t system) {
    if (system == ORTULA_BMN) return "1 to 3 (M28, M31, M34)";
    return std::to_string(lowestStrip(system)) + " to " + std::to_string(highestStrip(system));
}

std::optional<std::uint16_t> stripFromText(std::string_view text) {
    // "M31" or "m31" gives 2. Any other three-character text starting with M is refused, not read
    // as a number.
    if (text.size() == 3 && (text[0] == 'M' || text[0] == 'm')) {
        if (text.substr(1) == "28") return 1;
        if (text.substr(1) == "31") return 2;
        if (text.substr(1) == "34") return 3;
        return std::nullopt;
    }
    const auto number = wholeNumber(text);
    // The number is only bounded to what fits in 16 bits; whether the strip exists for a given
    // system is left to stripExists.
    if (!number || *number < 0 || *number > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*number);
}

const char* systemName(std::uint16_t system) {
    switch (system) {
        case ORTULA_GEOGRAPHIC:
            return "geo";
        case ORTULA_GK3:
            return "gk3";
        case ORTULA_UTM:
            return "utm";
        case ORTULA_GK6:
            return "gk6";
        case ORTULA_BMN:
            return "bmn";
        default:
            return "?";
    }
}

std::string datumName(std::uint16_t ref) {
    switch (ref) {
        case 1:
            return "DHDN (Bessel 1841)";
        case 2:
            return "ED50 (International 1924)";
        case 3:
            return "Pulkovo 1942(83) (Krassowsky 1940)";
        case 4:
            return "ETRS89 (GRS 80)";
        case 5:
            return "MGI (Bessel 1841)";
        case 6:
            return "datum 6 (Clarke 1880)";
        case 7:
        case 8:
        case 9:
            return "datum " + std::to_string(ref) + " (Bessel 1841)";
        case 10:
            return "WGS 84";
        case 11:
            return "WGS 72";
        case 100:
            return "the user datum of --user-datum";
        default:
            // Unlisted numbers still get a readable name rather than an error.
            return "reference system " + std::to_string(ref);
    }
}

std::uint16_t defaultReference(std::uint16_t system) {
    switch (system) {
        case ORTULA_GEOGRAPHIC:
        case ORTULA_GK3:
            return 1;
        case ORTULA_UTM:
            return 2;
        case ORTULA_GK6:
            return 3;
        case ORTULA_BMN:
            return 5;
        default:
            // 0 for a system with no default of its own.
            return 0;
    }
}

bool isStripGrid(std::uint16_t system) {
    return system == ORTULA_GK3 || system == ORTULA_UTM || system == ORTULA_GK6;
}

}  // namespace ortula::cli
