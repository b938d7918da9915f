// The coordinate systems: geographic, and the four transverse-Mercator
// grids with the constants of their strips.
#pragma once

#include <cstdint>

namespace ortula {

// The coordinate systems: geographic, and the four transverse-Mercator grids.
inline constexpr std::uint16_t kGeographic = 1;
inline constexpr std::uint16_t kGaussKrueger3 = 2;
inline constexpr std::uint16_t kUtm = 3;
inline constexpr std::uint16_t kGaussKrueger6 = 4;
inline constexpr std::uint16_t kBmn = 5;

struct Grid {
    double meridianZero;  // longitude of the central meridian of strip 0, degrees
    double stripWidth;    // degrees between neighbouring central meridians
    double scaleFactor;   // m0, scale on the central meridian
};

struct CoordinateSystem {
    std::uint16_t number;
    const char* name;                // the short name users type: "gk3"
    const char* title;               // English
    std::uint16_t defaultReference;  // the reference system a caller's 0 stands for
    std::uint16_t firstStrip;        // the strips (zones) the grid has
    std::uint16_t lastStrip;
    Grid grid;  // all zero for the geographic system, which has none
};

// Strip s of each grid has its central meridian at meridianZero + s*width.
// BMN keeps its meridian zero at fourteen decimals (not 22/3), so its strip
// centres 10d20', 13d20', 16d20' come out of this stored value.  Gauss-
// Krueger 3-degree strips run round the globe from 0 (central meridian 0)
// to 119 (357 degrees east); UTM zones and 6-degree strips are 1 to 60; BMN
// has M28, M31 and M34 (strips 1 to 3, named after their meridians east of
// Ferro).
inline constexpr CoordinateSystem kCoordinateSystems[] = {
    {kGeographic, "geo", "geographic longitude and latitude", 1, 0, 0, {0.0, 0.0, 0.0}},
    {kGaussKrueger3, "gk3", "Gauss-Krueger, 3-degree strips", 1, 0, 119, {0.0, 3.0, 1.0}},
    {kUtm, "utm", "UTM, 6-degree zones", 2, 1, 60, {-183.0, 6.0, 0.9996}},
    {kGaussKrueger6, "gk6", "Gauss-Krueger, 6-degree strips", 3, 1, 60, {-3.0, 6.0, 1.0}},
    {kBmn, "bmn", "Austrian BMN grid", 5, 1, 3, {7.33333333333333, 3.0, 1.0}},
};
static_assert(kCoordinateSystems[kBmn - 1].grid.meridianZero != 22.0 / 3.0,
              "BMN meridian zero is the stored fourteen decimals, not 22/3");

// The BMN strips 1 to 3 by the meridian they are named after, in degrees
// east of Ferro (17d40' west of Greenwich).
inline constexpr const char* kBmnStripNames[] = {"M28", "M31", "M34"};

inline constexpr bool isCoordinateSystem(std::uint16_t system) {
    return system >= kGeographic && system <= kBmn;
}

// The row of system 1 to 5 (callers test isCoordinateSystem first).
inline constexpr const CoordinateSystem& coordinateSystem(std::uint16_t system) {
    return kCoordinateSystems[system - 1];
}

// The grid constants of system 2, 3, 4 or 5.  Returns 0, or 071 for any
// other number, 1 (geographic) included, and then writes nothing.
int konstkoordsys(std::uint16_t coordSystem, Grid& grid);

// The reference system a caller's 0 stands for: 1, 1, 2, 3, 5 for the
// coordinate systems 1 to 5; any other system keeps 0.
std::uint16_t defaultReferenceSystem(std::uint16_t coordSystem);

// Whether grid `system` has strip `strip`.
inline constexpr bool hasStrip(std::uint16_t system, std::uint16_t strip) {
    return isCoordinateSystem(system) && system != kGeographic &&
           strip >= coordinateSystem(system).firstStrip &&
           strip <= coordinateSystem(system).lastStrip;
}

// Longitude of the central meridian of a strip (a whole number, of any
// size), degrees east, in the grouping the inverse projection uses.
inline constexpr double centralMeridian(const Grid& grid, double strip) {
    return strip * grid.stripWidth + grid.meridianZero;
}

}  // namespace ortula
