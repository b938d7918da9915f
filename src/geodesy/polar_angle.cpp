#include "geodesy/polar_angle.h"

#include <cmath>

#include "geodesy/constants.h"

namespace ortula {

double polarAngle(double y, double x) {
    if (x > 0) return std::atan(y / x);
    const double mirrored = -x;
    if (mirrored == 0) return y >= 0 ? pi / 2 : (-pi) / 2;
    // Left half-plane: reflect into the right one and measure from +-pi.
    // The negative x axis itself (y == 0) belongs to -pi.
    const double t = std::atan(y / mirrored);
    return y > 0 ? pi - t : (-pi) - t;
}

}  // namespace ortula
