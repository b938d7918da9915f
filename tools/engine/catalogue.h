// The converter's view of the library's catalogue (ortula.h): systems,
// datums and EPSG codes by the names users give them, and the texts that
// name them in messages.  Every name, number and strip comes from the
// library; nothing here is a table of its own.
#ifndef ORTULA_TOOLS_ENGINE_CATALOGUE_H
#define ORTULA_TOOLS_ENGINE_CATALOGUE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages.h"

namespace ortula::cli {

// A system as the user named it: --from/--to geo, gk3, ..., or EPSG:nnnnn.
struct SystemChoice {
    std::uint16_t system = 0;
    std::uint16_t ref = 0;    // 0 unless an EPSG code fixes the datum
    std::uint16_t strip = 0;  // 0 unless an EPSG code fixes the strip (zone)
    bool south = false;       // an EPSG code of a southern UTM zone
    int epsg = 0;             // the code, when named by one
};

// A system name, a system number, "EPSG:31467" (also "epsg31467") or a bare
// EPSG code of the catalogue (ortula_parse_crs).
std::optional<SystemChoice> systemFromText(std::string_view text);
// A datum name or number, "default", "none" or "user" (ortula_parse_datum).
std::optional<std::uint16_t> datumFromText(std::string_view text);
// A strip number, or M28, M31 and M34 for BMN (ortula_parse_strip).
std::optional<std::uint16_t> stripFromName(std::string_view text);

// "geo=1, gk3=2, ..." and "default=0, dhdn=1, bessel=1, ...": the names the
// two lookups above take, for messages that list them.
std::string systemNames();
std::string datumNames();
// Every name datumFromText() takes with its number, in the order of the
// numbers: "default" (0), the names and aliases of the datums, "none" and
// "user".
std::vector<std::pair<std::string, std::uint16_t>> datumNameList();
// "2166-2168, 4178, ...": the EPSG codes of the catalogue, in runs.
std::string epsgCodeList();

// The short name of a system ("gk3"), "?" for a number that is none.
const char* systemNameOf(std::uint16_t system);
// "DHDN (Bessel 1841)", "WGS 84", "the user datum of --user-datum".
std::string datumTitle(std::uint16_t ref);
// "0 to 119", "1 to 3 (M28, M31, M34)"; "0 bis 119" in German.
std::string stripRangeText(std::uint16_t system, Language language);

// GK3, UTM and GK6 write the strip (zone) in the easting's millions.
bool isStripGrid(std::uint16_t system);

}  // namespace ortula::cli

#endif
