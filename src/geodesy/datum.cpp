// Datum transformation: geographic -> geocentric on the source ellipsoid at
// height zero, seven-parameter similarity transformation, geocentric ->
// geographic on the target ellipsoid by iterating on the latitude.
#include "geodesy/datum.h"

#include <cmath>

#include "geodesy/constants.h"
#include "geodesy/polar_angle.h"
#include "refdata/ellipsoids.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

// The latitude iteration stops when a round changes the latitude by no more
// than this (radians, about 0.06 mm on the ground).
constexpr double kLatitudeTolerance = 0.00000000001;

// Built-in datums converge within five rounds anywhere on the globe.  The
// cap only stops points that are not on the earth; reaching it is a failure.
constexpr int kMaxLatitudeRounds = 1000;

// The plausibility box around the target ellipsoid: from 4 km below the
// semi-minor axis (as a product bT*(bT - 4000), about 2 km in radius) to
// 18 km above it (c*(bT + 18000), about 9 km beyond the semi-major axis).
constexpr double kBelowMinor = 4000;
constexpr double kAboveMinor = 18000;

// Arc seconds per radian, with the library's pi.
constexpr double kArcSecondsPerPi = 648000;

}  // namespace

int prepareDatum(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                 DatumTerms& terms) {
    EllipsoidAxes from, to;
    if (const int error = konstellipsoid(source, user, from)) return error;
    if (const int error = konstellipsoid(target, user, to)) return error;
    DatumShift shift;
    if (const int error = konstbezsys(source, target, user, shift)) return error;

    const double a1 = from.a, b1 = from.b, a2 = to.a, b2 = to.b;
    DatumTerms t;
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
    terms = t;
    return 0;
}

int shiftDatum(const DatumTerms& t, double longitude, double latitude, double& longitudeOut,
               double& latitudeOut) {
    const double lambda = longitude / rho;
    const double phi = latitude / rho;

    const double sinPhi = std::sin(phi);
    const double N = t.a1 / std::sqrt(1 - t.e1sq * sinPhi * sinPhi);
    const double X = N * std::cos(phi) * std::cos(lambda);
    const double Y = N * std::cos(phi) * std::sin(lambda);
    const double Z = N * (1 - t.e1sq) * sinPhi;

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
    if (!(r2 >= t.lower && r2 <= t.upper)) return 31;

    const double lambdaOut = std::fabs(Xs) + std::fabs(Ys) > 0 ? polarAngle(Ys, Xs) : 0;

    const double p = std::sqrt(p2);
    double phiOut = polarAngle(Zs, p);
    for (int round = 0;; ++round) {
        if (round == kMaxLatitudeRounds) return 31;
        const double phi0 = phiOut;
        const double k = std::cos(phi0);
        const double Nt = t.c / std::sqrt(1 + k * k * t.ep2);
        // Height above the target ellipsoid, from whichever of the two
        // coordinates is better conditioned at this latitude.
        const double h = p > std::fabs(Zs) ? p / k - Nt : Zs / std::sin(phi0) - (1 - t.e2sq) * Nt;
        phiOut = polarAngle(Zs, p * (1 - (t.e2sq * Nt) / (Nt + h)));
        if (!(std::fabs(phiOut - phi0) > kLatitudeTolerance)) break;
    }

    longitudeOut = lambdaOut * rho;
    latitudeOut = phiOut * rho;
    return 0;
}

int geodatum(double longitude, double latitude, std::uint16_t source, std::uint16_t target,
             const UserDatum& user, double& longitudeOut, double& latitudeOut) {
    DatumTerms terms;
    if (const int error = prepareDatum(source, target, user, terms)) return error;
    return shiftDatum(terms, longitude, latitude, longitudeOut, latitudeOut);
}

}  // namespace ortula
