/*
 * Builds, for every point, the PROJ operation that makes the same conversion as each benchmark
 * path, from proj-string definitions that use the ellipsoid and datum constants of point_sets.h.
 * The constructor walks the points once and picks each point's operation by its strip, UTM zone or
 * strip pair. The once cache keeps one lookup per key, and make keeps one PJ per distinct
 * definition string in made_. The per-point vectors therefore hold shared pointers owned by made_,
 * and none of them may be destroyed separately. The context is created before any operation and
 * destroyed after all of them.
 */
#include "proj_paths.h"

#include <cstdio>
#include <cstdlib>

namespace ortula_bench {
namespace {

// %.17g gives enough significant digits for the text to parse back to the same double, so the PROJ
// definitions carry the constants exactly.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string ellipsoid(double a, double b) { return " +a=" + number(a) + " +b=" + number(b); }

const std::string kBessel = ellipsoid(kBesselA, kBesselB);

// Transverse Mercator on a central meridian, with a false easting and
// northing, scale m0, on the Bessel ellipsoid unless told otherwise.
std::string tmerc(double centralMeridian, double falseEasting, double falseNorthing = 0,
                  double scale = 1, const std::string& figure = kBessel) {
    return "+proj=tmerc +lat_0=0 +lon_0=" + number(centralMeridian) + " +k=" + number(scale) +
           " +x_0=" + number(falseEasting) + " +y_0=" + number(falseNorthing) + figure;
}

// Strip 3, for example, gives lon_0=9 and x_0=3500000: the strip sits in the millions of the
// easting.
std::string gaussKrueger(int strip) { return tmerc(3.0 * strip, strip * 1e6 + 5e5); }

// Geocentric datum shift of reference system 1 into the GRS 80 / WGS 84
// frame, between the geographic coordinates of the two ellipsoids.
std::string datumSteps(const std::string& targetFigure) {
    // Geographic on Bessel to geocentric, a seven-parameter Helmert step, then back to geographic
    // on the target ellipsoid.
    return " +step +proj=cart" + kBessel + " +step +proj=helmert +x=" + number(kShift1[0]) +
           " +y=" + number(kShift1[1]) + " +z=" + number(kShift1[2]) +
           " +rx=" + number(kRotation1[0]) + " +ry=" + number(kRotation1[1]) +
           " +rz=" + number(kRotation1[2]) + " +s=" + number(kScalePpm1) +
           " +convention=coordinate_frame +step +inv +proj=cart" + targetFigure;
}

}  // namespace

ProjPaths::ProjPaths(const PointSets& p) : context_(proj_context_create()) {
    const std::size_t n = p.count;
    geoToGk.resize(n);
    gkToGeo.resize(n);
    stripChange.resize(n);
    datum.resize(n);
    chain.resize(n);
    geoToBmn.resize(n);
    const std::string wgs84 = ellipsoid(kWgs84A, kWgs84B);
    const std::string datum14 = "+proj=pipeline" + datumSteps(ellipsoid(kGrs80A, kGrs80B));
    // One operation per strip, zone or pair, made the first time a point
    // needs it.
    std::map<int, PJ*> inverse, bmnByStrip;
    std::map<std::pair<int, int>, PJ*> change, chainByPair;
    // Returns the cached operation for the key, or makes it once and stores it.
    const auto once = [](auto& cache, const auto& key, auto makeIt) {
        auto found = cache.find(key);
        if (found != cache.end()) return found->second;
        PJ* made = makeIt();
        cache.emplace(key, made);
        return made;
    };
    // Indexed by BMN strip 1 to 3; entry 0 is never read, since bmnStrip is clamped to 1..3.
    const double bmnFalseEasting[] = {0, 150000, 450000, 750000};
    PJ* const datumOperation = make(datum14);
    PJ* const forwardOperation = make(gaussKrueger(kForwardStrip));
    for (std::size_t i = 0; i < n; ++i) {
        const int strip = p.gkStrip[i];
        const int other = p.neighbourStrip[i];
        const int zone = p.utmZone[i];
        const int bmn = p.bmnStrip[i];
        geoToGk[i] = forwardOperation;
        gkToGeo[i] = once(inverse, strip, [&] { return make(gaussKrueger(strip)); });
        stripChange[i] = once(change, std::make_pair(strip, other), [&] {
            return make("+proj=pipeline +step +inv " + gaussKrueger(strip) + " +step " +
                        gaussKrueger(other));
        });
        datum[i] = datumOperation;
        chain[i] = once(chainByPair, std::make_pair(strip, zone), [&] {
            // Zone 32, for example, has central meridian 6×32−183 = 9 and false easting
            // 32,500,000.
            return make("+proj=pipeline +step +inv " + gaussKrueger(strip) + datumSteps(wgs84) +
                        " +step " + tmerc(6.0 * zone - 183.0, zone * 1e6 + 5e5, 0, 0.9996, wgs84));
        });
        geoToBmn[i] = once(bmnByStrip, bmn, [&] {
            return make(tmerc(kBmnMeridianZero + 3.0 * bmn, bmnFalseEasting[bmn], -5e6));
        });
    }
}

ProjPaths::~ProjPaths() {
    // Each PJ is destroyed once even when many points share it, and the context last.
    for (auto& entry : made_) proj_destroy(entry.second);
    proj_context_destroy(context_);
}

// Equal definitions return the same PJ; a definition PROJ refuses ends the program with status 2.
PJ* ProjPaths::make(const std::string& definition) {
    auto found = made_.find(definition);
    if (found != made_.end()) return found->second;
    PJ* operation = proj_create(context_, definition.c_str());
    if (operation == nullptr) {
        std::fprintf(stderr, "ortula_bench: PROJ refuses \"%s\": %s\n", definition.c_str(),
                     proj_context_errno_string(context_, proj_context_errno(context_)));
        std::exit(2);
    }
    made_.emplace(definition, operation);
    return operation;
}

}  // namespace ortula_bench
