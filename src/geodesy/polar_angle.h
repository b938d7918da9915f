// The library's two-argument arc tangent.
#pragma once

namespace ortula {

// Angle of the point (x, y) in radians, -pi to pi, built on the one-argument
// arc tangent and the library's pi, so it differs from std::atan2 in the last
// bits.  polarAngle(0, 0) is pi/2 and polarAngle(0, x<0) is -pi.
double polarAngle(double y, double x);

}  // namespace ortula
