// Distance on the ellipsoid as a great-circle angle times a radius between
// the two semi-axes: the semi-minor axis for a line along a meridian, the
// semi-major axis for one leaving due east or west, mixed linearly by the
// line's angle to the meridian at the first point.  No geodesic series and
// no iteration.
#pragma once

#include <cmath>

#include "geodesy/constants.h"
#include "refdata/datum_model.h"

namespace ortula {

// The central angle in [0, pi] with this cosine and sine.  The left
// half-plane is measured back from pi, so an antipodal pair (sine 0,
// cosine -1) gives pi rather than the -pi of a two-argument arc tangent.
inline double centralAngle(double cosSigma, double sinSigma) {
    if (cosSigma > 0) return std::atan(sinSigma / cosSigma);
    if (cosSigma == 0) return pi / 2;
    return pi - std::atan(sinSigma / -cosSigma);
}

// Great-circle angle times a radius weighted between b (along a meridian)
// and a (due east or west) by the direction at the first point.  Degrees in,
// metres out.
inline double distanceOn(const EllipsoidAxes& axes, double longitude1, double latitude1,
                         double longitude2, double latitude2) {
    const double a = axes.a;
    const double b = axes.b;

    // A point is at distance 0 from itself.  The cosine formula below is
    // ill-conditioned there: cos sigma often rounds to 1 - 2^-53, which is
    // a central angle of 1.5e-8 rad, some 10 cm on the ground.
    if (longitude1 == longitude2 && latitude1 == latitude2) return 0.0;

    const double lambda1 = longitude1 / rho;
    const double phi1 = latitude1 / rho;
    const double lambda2 = longitude2 / rho;
    const double phi2 = latitude2 / rho;
    const double dLambda = lambda2 - lambda1;

    const double sinPhi1 = std::sin(phi1);
    const double cosPhi1 = std::cos(phi1);
    const double sinPhi2 = std::sin(phi2);
    const double cosPhi2 = std::cos(phi2);

    const double cosSigma = sinPhi1 * sinPhi2 + cosPhi1 * cosPhi2 * std::cos(dLambda);
    // Rounding can push |cos sigma| a hair above 1 for coinciding points (at
    // latitude -88.74 degrees, say); the square root would then give NaN.
    // Such points are at distance 0, so the radicand is held at 0.
    const double sinSigma2 = 1 - cosSigma * cosSigma;  // the exact square, rounded once
    const double sinSigma = std::sqrt(sinSigma2 > 0 ? sinSigma2 : 0.0);
    const double sigma = centralAngle(cosSigma, sinSigma);

    // Direction of the line at the first point.
    const double q = cosPhi1 * sinSigma;
    const double cosAlpha = q != 0 ? (sinPhi2 - sinPhi1 * cosSigma) / q : 1;
    const double sinAlpha = sinSigma != 0 ? std::sin(dLambda) * cosPhi2 / sinSigma : 1;

    // Weight of the semi-minor axis: 1 along a meridian, 0 due east or west.
    double w = 1;
    if (sinAlpha != 0) {
        w = std::fabs(std::atan(cosAlpha / sinAlpha)) * rho / 90;
        if (w > 1) w = 1;
    }

    return (w * b + (1 - w) * a) * sigma;
}

}  // namespace ortula
