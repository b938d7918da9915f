// Constants of the transverse-Mercator grids (coordinate systems 2 to 5).
#pragma once

#include <cstdint>

namespace ortula {

// Central meridian of strip 0 (degrees), strip width (degrees) and scale on
// the central meridian for grid system 2, 3, 4 or 5.  Any other number,
// including 1 (geographic), fails with 071 and writes nothing.
bool konstkoordsys(std::uint16_t coordSystem, double& meridianZero, double& stripWidth,
                   double& scaleFactor);

// The reference system a caller's 0 stands for: 1, 1, 2, 3, 5 for the
// coordinate systems 1 to 5; any other system keeps 0.
std::uint16_t defaultReferenceSystem(std::uint16_t coordSystem);

}  // namespace ortula
