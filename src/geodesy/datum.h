// Datum transformation through geocentric coordinates.
#pragma once

#include <cmath>
#include <cstdint>

#include "geodesy/constants.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/polar_angle.h"
#include "refdata/datum_model.h"
#include "refdata/error_numbers.h"

namespace ortula {

// Everything the shift between two reference systems derives from their
// ellipsoids and parameters, independent of the point.
struct DatumTerms {
    Ellipsoid source;   // the point's geocentric coordinates are formed on it
    Ellipsoid target;   // the latitude is iterated on it
    double dX, dY, dZ;  // translations, metres
    double wX, wY, wZ;  // rotations, radians
    double m;           // scale factor
    double lower;       // plausibility box for r^2 of the shifted point
    double upper;
};

// The terms of the shift from ellipsoid `from` to `to` with `shift`.
constexpr DatumTerms datumTerms(const Ellipsoid& from, const Ellipsoid& to,
                                const DatumShift& shift) {
    // Arc seconds per pi radians; divided by the library's pi.
    constexpr double kArcSecondsPerPi = 648000;
    // The plausibility box around the target ellipsoid: from 4 km below the
    // semi-minor axis (as a product bT*(bT - 4000), about 2 km in radius)
    // to 18 km above it (c*(bT + 18000), about 9 km beyond the semi-major
    // axis).
    constexpr double kBelowMinor = 4000;
    constexpr double kAboveMinor = 18000;

    DatumTerms t{};
    t.source = from;
    t.target = to;
    const double s = kArcSecondsPerPi / pi;
    t.dX = shift.shiftX;
    t.dY = shift.shiftY;
    t.dZ = shift.shiftZ;
    t.wX = shift.rotationX / s;
    t.wY = shift.rotationY / s;
    t.wZ = shift.rotationZ / s;
    t.m = shift.scale;
    // Target b as recomputed from c and e^2.
    const double bT = to.polarRadius * (1 - to.eccentricity2FromSecond);
    t.upper = to.polarRadius * (bT + kAboveMinor);
    t.lower = bT * (bT - kBelowMinor);
    return t;
}

// Looks up the source ellipsoid, the target ellipsoid and the parameters of
// the pair, in that order.  Returns 0 or the failing lookup's number.
int prepareDatum(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                 DatumTerms& terms);

// The latitude iteration stops when a round changes the latitude by no more
// than this (radians, about 0.06 mm on the ground).
constexpr double kLatitudeTolerance = 0.00000000001;

// Built-in datums converge within five rounds anywhere on the globe, and no
// point inside the plausibility box needs more than six on any ellipsoid the
// user may set.  The cap is a last guard; reaching it is a failure.
constexpr int kMaxLatitudeRounds = 1000;

// Latitude (radians) on the ellipsoid with polar radius of curvature c,
// second and first eccentricity squared ep2 and e2sq, of the geocentric
// point at distance p from the axis and Z from the equator plane: iterated
// from the geocentric latitude until a round moves it by 1e-11 or less.
// Returns false, writing nothing, when `maxRounds` rounds have not settled.
inline bool iterateLatitude(double p, double Z, double c, double ep2, double e2sq, int maxRounds,
                            double& latitude) {
    double phi = polarAngle(Z, p);
    for (int round = 0;; ++round) {
        if (round == maxRounds) return false;
        const double phi0 = phi;
        const double k = std::cos(phi0);
        const double Nt = c / std::sqrt(1 + k * k * ep2);
        // Height above the target ellipsoid, from whichever of the two
        // coordinates is better conditioned at this latitude.
        const double h = p > std::fabs(Z) ? p / k - Nt : Z / std::sin(phi0) - (1 - e2sq) * Nt;
        phi = polarAngle(Z, p * (1 - (e2sq * Nt) / (Nt + h)));
        if (!(std::fabs(phi - phi0) > kLatitudeTolerance)) break;
    }
    latitude = phi;
    return true;
}

// Carries a geographic point (degrees, height 0) with prepared terms.
// Returns 0, or 031 when the shifted point is implausibly far from the
// target ellipsoid (NaN included) or its latitude does not settle.
inline int shiftDatum(const DatumTerms& t, double longitude, double latitude, double& longitudeOut,
                      double& latitudeOut) {
    const double lambda = longitude / rho;
    const double phi = latitude / rho;

    const double sinPhi = std::sin(phi);
    const double N = t.source.a / std::sqrt(1 - t.source.eccentricity2 * sinPhi * sinPhi);
    const double X = N * std::cos(phi) * std::cos(lambda);
    const double Y = N * std::cos(phi) * std::sin(lambda);
    const double Z = N * (1 - t.source.eccentricity2) * sinPhi;

    // Small-angle rotation, coordinate-frame convention:
    // rows (1, wZ, -wY), (-wZ, 1, wX), (wY, -wX, 1).
    const double Xs = t.dX + t.m * ((X + t.wZ * Y) - t.wY * Z);
    const double Ys = t.dY + t.m * ((-X * t.wZ + Y) + t.wX * Z);
    const double Zs = t.dZ + t.m * ((X * t.wY - Y * t.wX) + Z);

    // Squares as products: the correctly rounded square, the same at every
    // optimisation level (a library pow may be an ulp off).
    const double p2 = Xs * Xs + Ys * Ys;
    const double r2 = p2 + Zs * Zs;
    // Written as "inside the box" so that a NaN point, which compares false
    // with both bounds, is refused rather than carried into the result.
    if (!(r2 >= t.lower && r2 <= t.upper)) return kDatumImplausible;

    const double lambdaOut = std::fabs(Xs) + std::fabs(Ys) > 0 ? polarAngle(Ys, Xs) : 0;

    double phiOut;
    if (!iterateLatitude(std::sqrt(p2), Zs, t.target.polarRadius, t.target.secondEccentricity2,
                         t.target.eccentricity2FromSecond, kMaxLatitudeRounds, phiOut))
        return kDatumImplausible;

    longitudeOut = lambdaOut * rho;
    latitudeOut = phiOut * rho;
    return 0;
}

}  // namespace ortula
