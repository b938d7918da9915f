// Distance between two geographic points on an ellipsoid.
#pragma once

#include <cstdint>

namespace ortula {

// Great-circle angle times a radius weighted between b (along a meridian)
// and a (due east or west) by the direction at the first point.  Degrees in,
// metres out.  Fails only in the ellipsoid lookup.
bool strecke(double longitude1, double latitude1, double longitude2, double latitude2,
             double& distance, std::uint16_t ellipsoid);

}  // namespace ortula
