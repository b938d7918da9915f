// Constants of the transverse-Mercator grids (coordinate systems 2 to 5).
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

// The grid constants of system 2, 3, 4 or 5.  Returns 0, or 071 for any
// other number, 1 (geographic) included, and then writes nothing.
int konstkoordsys(std::uint16_t coordSystem, Grid& grid);

// The reference system a caller's 0 stands for: 1, 1, 2, 3, 5 for the
// coordinate systems 1 to 5; any other system keeps 0.
std::uint16_t defaultReferenceSystem(std::uint16_t coordSystem);

}  // namespace ortula
