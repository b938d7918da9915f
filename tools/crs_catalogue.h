// What the converter knows about the library's systems beyond their numbers:
// names, strips, the EPSG codes that map onto a system, a datum and a strip,
// and the plausibility tests that catch swapped or misread columns.
#ifndef ORTULA_TOOLS_CRS_CATALOGUE_H
#define ORTULA_TOOLS_CRS_CATALOGUE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortula::cli {

enum class Language { en, de };

// A system as the user named it: --from/--to geo, gk3, ..., or EPSG:nnnnn.
struct SystemChoice {
    std::uint16_t system = 0;
    std::uint16_t ref = 0;    // 0 unless an EPSG code fixes the datum
    std::uint16_t strip = 0;  // 0 unless an EPSG code fixes the strip (zone)
    bool south = false;       // an EPSG code of a southern UTM zone
    int epsg = 0;             // the code, when named by one
};

struct EpsgEntry {
    int code;
    std::uint16_t system;
    std::uint16_t ref;
    std::uint16_t strip;
    bool south;
    const char* name;
};

// Every EPSG code the converter understands, in ascending order.
std::vector<EpsgEntry> epsgCodes();

// "EPSG:31467" (any case, also "epsg31467") or a system name/number.
std::optional<SystemChoice> systemFromText(std::string_view text);

// Highest strip (zone) number of a grid, and the lowest; BMN strips 1 to 3
// are M28, M31 and M34.
std::uint16_t lowestStrip(std::uint16_t system);
std::uint16_t highestStrip(std::uint16_t system);
bool stripExists(std::uint16_t system, std::uint16_t strip);
// Longitude of the central meridian of a strip, degrees east.
double centralMeridian(std::uint16_t system, std::uint16_t strip);
// "0 to 119", "1 to 60", "1 to 3 (M28, M31, M34)".
std::string stripRangeText(std::uint16_t system);

// A strip number, or M28, M31 and M34 for the BMN strips 1, 2 and 3.
std::optional<std::uint16_t> stripFromText(std::string_view text);

// Short and long names of systems and datums, for messages and `list`.
const char* systemName(std::uint16_t system);
std::string datumName(std::uint16_t ref);  // "DHDN (Bessel 1841)"
std::uint16_t defaultReference(std::uint16_t system);

// Default of the output format of grid values: GK keeps the strip in the
// easting's millions, UTM is written as GIS programs expect it.
bool isStripGrid(std::uint16_t system);  // GK3, UTM, GK6: strip in the millions

}  // namespace ortula::cli

#endif
