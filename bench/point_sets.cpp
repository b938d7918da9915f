#include "point_sets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ortula32.h"

namespace ortula_bench {
namespace {

// splitmix64: a tiny generator whose sequence is the same with every
// compiler and standard library, unlike the std:: distributions.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high).
    double uniform(double low, double high) {
        return low + (high - low) * (static_cast<double>(next() >> 11) * 0x1.0p-53);
    }
};

constexpr std::uint64_t kSeed = 20261212;

[[noreturn]] void die(const char* what, std::size_t i) {
    std::fprintf(stderr, "ortula_bench: %s at point %zu: %s\n", what, i, fehler());
    std::exit(2);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The datum shift's latitude iteration, written out again only to count its
// rounds per point (the floor makes one cos, sqrt and atan per round).  The
// arithmetic follows the library step by step; makePointSets checks that it
// lands on the library's result bit for bit, so the count is the library's.
struct RoundCount {
    int rounds;
    double lon, lat;
};

double libraryAtan2(double y, double x) {
    constexpr double pi = 3.14159265358979;
    if (x > 0) return std::atan(y / x);
    const double mirrored = -x;
    if (mirrored == 0) return y >= 0 ? pi / 2 : (-pi) / 2;
    const double t = std::atan(y / mirrored);
    return y > 0 ? pi - t : (-pi) - t;
}

RoundCount countRounds(double longitude, double latitude, double a2, double b2) {
    constexpr double pi = 3.14159265358979;
    const double a1 = kBesselA, b1 = kBesselB;
    const double e1sq = ((a1 - b1) / a1) * ((a1 + b1) / a1);
    const double ep2 = ((a2 - b2) / b2) * ((a2 + b2) / b2);
    const double e2sq = ep2 / (1 + ep2);
    const double c = (a2 / b2) * a2;
    const double s = 648000 / pi;
    const double wX = kRotation1[0] / s, wY = kRotation1[1] / s, wZ = kRotation1[2] / s;
    const double m = 1 + kScalePpm1 * 0.000001;
    const double lambda = longitude / kRho, phi = latitude / kRho;
    const double sinPhi = std::sin(phi);
    const double N = a1 / std::sqrt(1 - e1sq * sinPhi * sinPhi);
    const double X = N * std::cos(phi) * std::cos(lambda);
    const double Y = N * std::cos(phi) * std::sin(lambda);
    const double Z = N * (1 - e1sq) * sinPhi;
    const double Xs = kShift1[0] + m * ((X + wZ * Y) - wY * Z);
    const double Ys = kShift1[1] + m * ((-X * wZ + Y) + wX * Z);
    const double Zs = kShift1[2] + m * ((X * wY - Y * wX) + Z);
    const double p2 = Xs * Xs + Ys * Ys;
    const double lambdaOut = libraryAtan2(Ys, Xs);
    const double p = std::sqrt(p2);
    double phiOut = libraryAtan2(Zs, p);
    int rounds = 0;
    for (;;) {
        ++rounds;
        const double phi0 = phiOut;
        const double k = std::cos(phi0);
        const double Nt = c / std::sqrt(1 + k * k * ep2);
        const double h = p > std::fabs(Zs) ? p / k - Nt : Zs / std::sin(phi0) - (1 - e2sq) * Nt;
        phiOut = libraryAtan2(Zs, p * (1 - (e2sq * Nt) / (Nt + h)));
        if (!(std::fabs(phiOut - phi0) > 0.00000000001) || rounds == 1000) break;
    }
    return {rounds, lambdaOut * kRho, phiOut * kRho};
}

// The rounds the library's datum shift from reference 1 to `target`
// (ellipsoid axes a2, b2) makes for this point, after checking that the
// counter arrives at the library's result bit for bit.
std::uint8_t checkedRounds(double lon, double lat, ortula_number target, double a2, double b2,
                           std::size_t i) {
    double lonOut, latOut;
    if (!trans(lon, lat, ORTULA_GEOGRAPHIC, 1, 0, &lonOut, &latOut, ORTULA_GEOGRAPHIC, target, 0,
               0))
        die("datum shift from reference 1", i);
    const RoundCount counted = countRounds(lon, lat, a2, b2);
    if (!sameBits(counted.lon, lonOut) || !sameBits(counted.lat, latOut))
        die("round counter differs from the library", i);
    return static_cast<std::uint8_t>(counted.rounds);
}

}  // namespace

PointSets makePointSets(std::size_t count) {
    PointSets p;
    p.count = count;
    Random random{kSeed};
    const auto resize = [count](auto&... v) { (v.resize(count), ...); };
    resize(p.lon, p.lat, p.lon2, p.lat2, p.gkEast, p.gkNorth, p.gkStrip, p.neighbourStrip,
           p.utmZone, p.bmnStrip, p.bmnMoved, p.datumRounds, p.chainRounds, p.chainLon, p.chainLat);

    for (std::size_t i = 0; i < count; ++i) {
        p.lon[i] = random.uniform(6.0, 17.0);
        p.lat[i] = random.uniform(46.0, 55.0);
        p.lon2[i] = random.uniform(6.0, 17.0);
        p.lat2[i] = random.uniform(46.0, 55.0);
    }

    for (std::size_t i = 0; i < count; ++i) {
        const double lon = p.lon[i], lat = p.lat[i];
        double e, n;
        // Grid point in its nearest 3-degree strip, reference system 1.
        if (!trans(lon, lat, ORTULA_GEOGRAPHIC, 1, 0, &e, &n, ORTULA_GK3, 1, 0, 0))
            die("geographic -> GK3", i);
        p.gkEast[i] = e;
        p.gkNorth[i] = n;
        const auto strip = static_cast<std::uint16_t>(e / 1000000);
        p.gkStrip[i] = strip;
        p.neighbourStrip[i] = static_cast<std::uint16_t>(lon > 3.0 * strip ? strip + 1 : strip - 1);

        // Zone of the whole chain.
        if (!trans(e, n, ORTULA_GK3, 1, 0, &e, &n, ORTULA_UTM, 10, 0, 0)) die("GK3 -> UTM", i);
        p.utmZone[i] = static_cast<std::uint16_t>(e / 1000000);

        // BMN strip: the nearest strip of the BMN meridians, moved into
        // strip 1 from strip 0 and into strip 3 from strips 4 and 5.
        const double d = lon - kBmnMeridianZero;
        std::uint16_t s = static_cast<std::uint16_t>(std::fabs(d) / 3.0);
        const double r = d - s * 3.0;
        if (std::fabs(r - 3.0) < r) ++s;
        p.bmnMoved[i] = s < 1 || s > 3;
        p.bmnStrip[i] = s < 1 ? 1 : (s > 3 ? 3 : s);

        // Latitude rounds of the datum shift 1 -> 4, and of 1 -> 10 inside
        // the chain (after the inverse projection).
        p.datumRounds[i] = checkedRounds(lon, lat, 4, kGrs80A, kGrs80B, i);
        double cLon, cLat;
        if (!trans(p.gkEast[i], p.gkNorth[i], ORTULA_GK3, 1, 0, &cLon, &cLat, ORTULA_GEOGRAPHIC, 1,
                   0, 0))
            die("GK3 -> geographic", i);
        p.chainLon[i] = cLon;
        p.chainLat[i] = cLat;
        p.chainRounds[i] = checkedRounds(cLon, cLat, 10, kWgs84A, kWgs84B, i);
    }
    return p;
}

}  // namespace ortula_bench
