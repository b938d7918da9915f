// The library's two-argument arc tangent.
#pragma once

#include <cmath>

#include "geodesy/constants.h"

namespace ortula {

// Angle of the point (x, y) in radians, -pi to pi, built on the one-argument
// arc tangent and the library's pi, so it differs from std::atan2 in the last
// bits.  polarAngle(0, 0) is pi/2 and polarAngle(0, x<0) is -pi.
inline double polarAngle(double y, double x) {
    if (x > 0) return std::atan(y / x);
    const double mirrored = -x;
    if (mirrored == 0) return y >= 0 ? pi / 2 : (-pi) / 2;
    // Left half-plane: reflect into the right one and measure from +-pi.
    // The negative x axis itself (y == 0) belongs to -pi.
    const double t = std::atan(y / mirrored);
    return y > 0 ? pi - t : (-pi) - t;
}

}  // namespace ortula
