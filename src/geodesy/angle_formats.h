// Packed degrees-minutes-seconds and the library's two-argument arc tangent.
#pragma once

namespace ortula {

// Packed DMS (degrees*10000 + minutes*100 + seconds, all parts signed) to
// decimal degrees.  Minutes and seconds of 60 are accepted and carry.
double gradtodezi(double angle);

// Decimal degrees to packed DMS.  The seconds keep their whole fraction;
// nothing is rounded or carried.
double dezitograd(double angle);

// Angle of the point (x, y) in radians, -pi to pi, built on the one-argument
// arc tangent and the library's pi.  atan2(0, 0) is pi/2 and atan2(0, x<0)
// is -pi.
double atan2(double y, double x);

}  // namespace ortula
