// Datum transformation through geocentric coordinates.
#pragma once

#include <cstdint>

#include "geodesy/constants.h"
#include "refdata/datum_model.h"

namespace ortula {

// Everything the shift between two reference systems derives from their
// ellipsoids and parameters, independent of the point.
struct DatumTerms {
    double a1;          // source semi-major axis
    double e1sq;        // source e^2
    double ep2;         // target e'^2
    double e2sq;        // target e^2
    double c;           // target a^2/b
    double dX, dY, dZ;  // translations, metres
    double wX, wY, wZ;  // rotations, radians
    double m;           // scale factor
    double lower;       // plausibility box for r^2 of the shifted point
    double upper;
};

// The terms of the shift from ellipsoid `from` to `to` with `shift`.
constexpr DatumTerms datumTerms(const EllipsoidAxes& from, const EllipsoidAxes& to,
                                const DatumShift& shift) {
    // Arc seconds per pi radians; divided by the library's pi.
    constexpr double kArcSecondsPerPi = 648000;
    // The plausibility box around the target ellipsoid: from 4 km below the
    // semi-minor axis (as a product bT*(bT - 4000), about 2 km in radius)
    // to 18 km above it (c*(bT + 18000), about 9 km beyond the semi-major
    // axis).
    constexpr double kBelowMinor = 4000;
    constexpr double kAboveMinor = 18000;

    const double a1 = from.a, b1 = from.b, a2 = to.a, b2 = to.b;
    DatumTerms t{};
    t.a1 = a1;
    t.e1sq = ((a1 - b1) / a1) * ((a1 + b1) / a1);
    t.ep2 = ((a2 - b2) / b2) * ((a2 + b2) / b2);
    t.e2sq = t.ep2 / (1 + t.ep2);
    t.c = (a2 / b2) * a2;
    const double s = kArcSecondsPerPi / pi;
    t.dX = shift.shiftX;
    t.dY = shift.shiftY;
    t.dZ = shift.shiftZ;
    t.wX = shift.rotationX / s;
    t.wY = shift.rotationY / s;
    t.wZ = shift.rotationZ / s;
    t.m = shift.scale;
    const double bT = t.c * (1 - t.e2sq);  // target b as recomputed from c and e^2
    t.upper = t.c * (bT + kAboveMinor);
    t.lower = bT * (bT - kBelowMinor);
    return t;
}

// Looks up the source ellipsoid, the target ellipsoid and the parameters of
// the pair, in that order.  Returns 0 or the failing lookup's number.
int prepareDatum(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                 DatumTerms& terms);

// Carries a geographic point (degrees, height 0) with prepared terms.
// Returns 0, or 031 when the shifted point is implausibly far from the
// target ellipsoid (NaN included) or its latitude does not settle.
int shiftDatum(const DatumTerms& terms, double longitude, double latitude, double& longitudeOut,
               double& latitudeOut);

// The same by reference-system number: the lookups' numbers or 031.
int geodatum(double longitude, double latitude, std::uint16_t source, std::uint16_t target,
             const UserDatum& user, double& longitudeOut, double& latitudeOut);

}  // namespace ortula
