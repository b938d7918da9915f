#include "floors.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace ortula_bench {
namespace {

// Keeps a result alive without storing it anywhere the loop would read.
inline void keep(double value) { benchmark::DoNotOptimize(value); }

// A value the compiler must treat as unknown, so that a call on it cannot be
// hoisted out of a loop or merged with an earlier one.
inline double opaque(double value) {
    benchmark::DoNotOptimize(value);
    return value;
}

// Rough ellipsoid terms, only so that every call sees an argument of the
// size the library gives it (the cost of sin and cos depends on the range).
constexpr double kSecondEcc2 = 0.0067192;  // e'^2, Bessel
constexpr double kArcRadius = 6366742.5;   // alpha of the meridian arc
constexpr double kFootpoint2 = 0.0025184;  // footpoint series coefficients
constexpr double kFootpoint4 = 0.0000037;
constexpr double kInversePolarRadius = 1 / 6398786.8;  // b / a^2, Bessel
constexpr double kInverseCosLambda = 1 / 0.98;         // tan from sin near 11 degrees
constexpr double kTanOverSin = 1.55;                   // tan from sin near 50 degrees
constexpr double kDirectionScale = 1e3;                // cot of the direction, order 1

// The next call of a chain must wait for the previous one, as it does in
// the library, where each step computes from the last one's result.  Adding
// 0 * previous makes the dependency at the cost of one multiplication and
// one addition (without fast-math, 0 * x is not folded away).
inline double after(double value, double previous) { return value + 0.0 * previous; }

// The three call sets below are kept out of line: inlined into the loop over
// points, the compiler interleaved and partly hoisted the datum shift's
// calls and the floor came out at a fifth of its real cost.

// One forward projection: latitude and longitude in degrees, central
// meridian in degrees.  The meridian arc and the latitude terms depend only
// on B; the powers only on l.  Returns a value that depends on every call.
[[gnu::noinline]] double forwardCalls(double lon, double lat, double centralMeridian) {
    const double B = opaque(lat) / kRho;
    const double s2 = std::sin(2 * B);
    const double s4 = std::sin(4 * B);
    const double s6 = std::sin(6 * B);
    const double sB = std::sin(B);
    const double cB = std::cos(B);
    const double root = std::sqrt(1 + kSecondEcc2 * (cB * cB));
    const double l = (opaque(lon) - centralMeridian) / kRho;
    const double l3 = std::pow(l, 3);
    const double l5 = std::pow(l, 5);
    const double l4 = std::pow(l, 4);
    keep(s2);
    keep(s4);
    keep(s6);
    keep(sB);
    keep(root);
    keep(l3);
    keep(l5);
    keep(l4);
    return ((s6 + root) + l5) + sB;
}

// One inverse projection: easting with the strip in the millions, northing.
// The footpoint latitude waits for the three sines, its sine and cosine for
// it, the square root for the cosine, the powers for the square root.
[[gnu::noinline]] double inverseCalls(double east, double north) {
    const double sigma = opaque(north) / kArcRadius;
    const double s2 = std::sin(2 * sigma);
    const double s4 = std::sin(4 * sigma);
    const double s6 = std::sin(6 * sigma);
    const double Bf = ((sigma + kFootpoint2 * s2) + kFootpoint4 * s4) + 0.0 * s6;
    const double sF = std::sin(Bf);
    const double cF = std::cos(Bf);
    const double root = std::sqrt(1 + kSecondEcc2 * (cF * cF));
    east = opaque(east);
    const auto strip = static_cast<std::int64_t>(east * 0.000001);
    const double y = (east - static_cast<double>(strip) * 1000000) - 500000;
    const double u = (y * root) * kInversePolarRadius;
    const double u4 = std::pow(u, 4);
    const double u3 = std::pow(u, 3);
    const double u5 = std::pow(u, 5);
    keep(sF);
    keep(cF);
    keep(u4);
    keep(u3);
    keep(u5);
    return (u5 + sF) + u3;
}

// One datum shift with `rounds` rounds of the latitude iteration.  Each
// round's cosine waits for the last arc tangent, its square root for the
// cosine, its arc tangent for the square root.
[[gnu::noinline]] double datumCalls(double lon, double lat, int rounds) {
    const double phi = opaque(lat) / kRho;
    const double lambda = opaque(lon) / kRho;
    const double sPhi = std::sin(phi);
    const double cPhi = std::cos(phi);
    const double root = std::sqrt(1 - 0.00667437 * sPhi * sPhi);
    const double cLambda = std::cos(lambda);
    const double sLambda = std::sin(lambda);
    // Arguments of the size the library passes: tan(lambda) about 0.1 to
    // 0.3, tan(phi) about 1.0 to 1.4.
    const double lambdaOut = std::atan(after(sLambda * kInverseCosLambda, root));
    const double p = std::sqrt((cPhi * cPhi) * (cLambda * cLambda + sLambda * sLambda));
    const double tanPhi = (sPhi * kTanOverSin) * root;
    double phiOut = std::atan(after(tanPhi, p));
    for (int r = 0; r < rounds; ++r) {
        const double k = std::cos(phiOut);
        const double Nroot = std::sqrt(1 + k * k * 0.0067395);
        phiOut = std::atan(after(tanPhi, Nroot));
    }
    keep(cPhi);
    keep(lambdaOut);
    keep(phiOut);
    return phiOut + lambdaOut;
}

// One distance: sines and cosines of both latitudes and of the longitude
// difference, the square root, and the two arc tangents of the central
// angle and of the direction, on arguments of their size.
[[gnu::noinline]] double distanceCalls(double lon1, double lat1, double lon2, double lat2) {
    const double phi1 = opaque(lat1) / kRho;
    const double phi2 = opaque(lat2) / kRho;
    const double dLambda = (opaque(lon2) - opaque(lon1)) / kRho;
    const double s1 = std::sin(phi1), c1 = std::cos(phi1);
    const double s2 = std::sin(phi2), c2 = std::cos(phi2);
    const double cL = std::cos(dLambda);
    const double sL = std::sin(dLambda);
    const double cosSigma = s1 * s2 + c1 * c2 * cL;
    const double sinSigma = std::sqrt(1 - cosSigma * cosSigma);
    const double sigma = std::atan(sinSigma * cosSigma);
    const double direction = std::atan((s2 - s1 * cosSigma) * (sL * c2) * kDirectionScale);
    keep(sigma);
    return direction + sigma;
}

}  // namespace

void floorGeoToGk(const PointSets& p) {
    const double centralMeridian = 3.0 * kForwardStrip;
    for (std::size_t i = 0; i < p.count; ++i)
        keep(forwardCalls(p.lon[i], p.lat[i], centralMeridian));
}

void floorGkToGeo(const PointSets& p) {
    for (std::size_t i = 0; i < p.count; ++i) keep(inverseCalls(p.gkEast[i], p.gkNorth[i]));
}

void floorStripChange(const PointSets& p) {
    for (std::size_t i = 0; i < p.count; ++i) {
        const double inverse = inverseCalls(p.gkEast[i], p.gkNorth[i]);
        keep(forwardCalls(after(p.lon[i], inverse), after(p.lat[i], inverse),
                          3.0 * p.neighbourStrip[i]));
    }
}

void floorDatum(const PointSets& p) {
    for (std::size_t i = 0; i < p.count; ++i)
        keep(datumCalls(p.lon[i], p.lat[i], p.datumRounds[i]));
}

void floorChain(const PointSets& p) {
    for (std::size_t i = 0; i < p.count; ++i) {
        const double inverse = inverseCalls(p.gkEast[i], p.gkNorth[i]);
        const double datum = datumCalls(after(p.chainLon[i], inverse),
                                        after(p.chainLat[i], inverse), p.chainRounds[i]);
        keep(forwardCalls(after(p.lon[i], datum), after(p.lat[i], datum),
                          6.0 * p.utmZone[i] - 183.0));
    }
}

void floorGeoToBmn(const PointSets& p) {
    for (std::size_t i = 0; i < p.count; ++i) {
        double lon = p.lon[i], lat = p.lat[i];
        if (p.bmnMoved[i]) {
            // West of 8d50' the point is projected into strip 0 first, then
            // moved (inverse and forward again) into BMN strip 1.
            const double first = forwardCalls(lon, lat, kBmnMeridianZero);
            const double inverse =
                inverseCalls(after(p.gkEast[i], first), after(p.gkNorth[i], first));
            lon = after(lon, inverse);
            lat = after(lat, inverse);
        }
        keep(forwardCalls(lon, lat, kBmnMeridianZero + 3.0 * p.bmnStrip[i]));
    }
}

void floorDistance(const PointSets& p) {
    for (std::size_t i = 0; i < p.count; ++i)
        keep(distanceCalls(p.lon[i], p.lat[i], p.lon2[i], p.lat2[i]));
}

}  // namespace ortula_bench
