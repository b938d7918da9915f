// Datum transformation: geographic -> geocentric on the source ellipsoid at
// height zero, seven-parameter similarity transformation, geocentric ->
// geographic on the target ellipsoid by iterating on the latitude.
#include "geodesy/datum.h"

#include <cmath>

#include "geodesy/angle_formats.h"
#include "interface/module_state.h"
#include "refdata/ellipsoids.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

// The latitude iteration stops when a round changes the latitude by no more
// than this (radians, about 0.06 mm on the ground).
constexpr double kLatitudeTolerance = 0.00000000001;

// Built-in datums converge within five rounds anywhere on the globe, and no
// point inside the plausibility box needs more than six on any ellipsoid the
// user may set.  The cap is a last guard; reaching it is a failure.
constexpr int kMaxLatitudeRounds = 1000;

// The plausibility box around the target ellipsoid: from 4 km below the
// semi-minor axis (as a product bT*(bT - 4000), about 2 km in radius) to
// 18 km above it (c*(bT + 18000), about 9 km beyond the semi-major axis).
constexpr double kBelowMinor = 4000;
constexpr double kAboveMinor = 18000;

// Arc seconds per radian, with the library's pi.
constexpr double kArcSecondsPerPi = 648000;

}  // namespace

bool iterateLatitude(double p, double Z, double c, double ep2, double e2sq, int maxRounds,
                     double& latitude) {
    double phi = atan2(Z, p);
    for (int round = 0;; ++round) {
        if (round == maxRounds) return false;
        const double phi0 = phi;
        const double k = std::cos(phi0);
        const double Nt = c / std::sqrt(1 + k * k * ep2);
        // Height above the target ellipsoid, from whichever of the two
        // coordinates is better conditioned at this latitude.
        const double h = p > std::fabs(Z) ? p / k - Nt : Z / std::sin(phi0) - (1 - e2sq) * Nt;
        phi = atan2(Z, p * (1 - (e2sq * Nt) / (Nt + h)));
        if (!(std::fabs(phi - phi0) > kLatitudeTolerance)) break;
    }
    latitude = phi;
    return true;
}

bool geodatum(double longitude, double latitude, std::uint16_t source, double& longitudeOut,
              double& latitudeOut, std::uint16_t target) {
    double a1, b1, a2, b2;
    if (!konstellipsoid(source, a1, b1)) return false;
    if (!konstellipsoid(target, a2, b2)) return false;
    double dX, dY, dZ, rX, rY, rZ, m;
    if (!konstbezsys(source, target, dX, dY, dZ, rX, rY, rZ, m)) return false;

    const double e1sq = ((a1 - b1) / a1) * ((a1 + b1) / a1);  // source e^2
    const double ep2 = ((a2 - b2) / b2) * ((a2 + b2) / b2);   // target e'^2
    const double e2sq = ep2 / (1 + ep2);                      // target e^2
    const double c = (a2 / b2) * a2;                          // target a^2/b
    const double s = kArcSecondsPerPi / pi;
    const double wX = rX / s;
    const double wY = rY / s;
    const double wZ = rZ / s;
    const double bT = c * (1 - e2sq);  // target b as recomputed from c and e^2
    const double upper = c * (bT + kAboveMinor);
    const double lower = bT * (bT - kBelowMinor);

    const double lambda = longitude / rho;
    const double phi = latitude / rho;

    const double sinPhi = std::sin(phi);
    const double N = a1 / std::sqrt(1 - e1sq * sinPhi * sinPhi);
    const double X = N * std::cos(phi) * std::cos(lambda);
    const double Y = N * std::cos(phi) * std::sin(lambda);
    const double Z = N * (1 - e1sq) * sinPhi;

    // Small-angle rotation, coordinate-frame convention:
    // rows (1, wZ, -wY), (-wZ, 1, wX), (wY, -wX, 1).
    const double Xs = dX + m * ((X + wZ * Y) - wY * Z);
    const double Ys = dY + m * ((-X * wZ + Y) + wX * Z);
    const double Zs = dZ + m * ((X * wY - Y * wX) + Z);

    // Squares as products: the correctly rounded square, the same at every
    // optimisation level (a library pow may be an ulp off).
    const double p2 = Xs * Xs + Ys * Ys;
    const double r2 = p2 + Zs * Zs;
    // Written as "inside the box" so that a NaN point, which compares false
    // with both bounds, is refused rather than carried into the result.
    if (!(r2 >= lower && r2 <= upper)) return fail(31);

    const double lambdaOut = std::fabs(Xs) + std::fabs(Ys) > 0 ? atan2(Ys, Xs) : 0;

    double phiOut;
    if (!iterateLatitude(std::sqrt(p2), Zs, c, ep2, e2sq, kMaxLatitudeRounds, phiOut)) {
        return fail(31);
    }

    longitudeOut = lambdaOut * rho;
    latitudeOut = phiOut * rho;
    return true;
}

}  // namespace ortula
