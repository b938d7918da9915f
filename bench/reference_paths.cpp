#include "reference_paths.h"

#include <cstdio>
#include <cstdlib>

#include "geodesy/bmn.h"
#include "geodesy/datum.h"
#include "geodesy/distance.h"
#include "geodesy/projection.h"
#include "ortula.h"
#include "refdata/reference_systems.h"

namespace ortula_bench {
namespace {

using ortula::DatumTerms;
using ortula::EllipsoidTerms;
using ortula::GridPoint;
using ortula::Projection;

constexpr ortula::EllipsoidAxes axesOf(int referenceSystem) {
    return ortula::kReferenceSystems[referenceSystem - 1].ellipsoid;
}
constexpr EllipsoidTerms termsOf(int referenceSystem) {
    return ortula::ellipsoidTerms(axesOf(referenceSystem).a, axesOf(referenceSystem).b);
}
constexpr DatumTerms datumOf(int source, int target) {
    return ortula::datumTerms(axesOf(source), axesOf(target), ortula::builtInShift(source, target));
}

// Gauss-Krueger 3 degree strips, UTM and BMN: central meridian of strip 0,
// strip width, scale on the central meridian.
constexpr Projection kGk3Bessel = {{0.0, 3.0, 1.0}, termsOf(1)};
constexpr Projection kUtmWgs84 = {{-183.0, 6.0, 0.9996}, termsOf(10)};
constexpr Projection kBmnBessel = {{7.33333333333333, 3.0, 1.0}, termsOf(5)};
constexpr DatumTerms kDatum1To4 = datumOf(1, 4);
constexpr DatumTerms kDatum1To10 = datumOf(1, 10);
constexpr ortula::EllipsoidAxes kWgs84 = axesOf(10);

[[noreturn]] void refused(const char* path, std::size_t i) {
    std::fprintf(stderr, "ortula_bench: the reference of %s refused point %zu\n", path, i);
    std::exit(2);
}

constexpr std::size_t kDouble = sizeof(double);

}  // namespace

StripGroups groupByNeighbourStrip(const PointSets& p) {
    StripGroups g;
    for (std::size_t i = 0; i < p.count; ++i) {
        std::size_t k = 0;
        while (k < g.strip.size() && g.strip[k] != p.neighbourStrip[i]) ++k;
        if (k == g.strip.size()) {
            g.strip.push_back(p.neighbourStrip[i]);
            g.east.emplace_back();
            g.north.emplace_back();
        }
        g.east[k].push_back(p.gkEast[i]);
        g.north[k].push_back(p.gkNorth[i]);
    }
    g.count = p.count;
    return g;
}

void referenceGeoToGk(const PointSets& p, Outputs& out) {
    for (std::size_t i = 0; i < p.count; ++i)
        ortula::forward(p.lon[i], p.lat[i], kForwardStrip, kGk3Bessel.grid, kGk3Bessel.terms,
                        out.first[i], out.second[i]);
}

void referenceGkToGeo(const PointSets& p, Outputs& out) {
    for (std::size_t i = 0; i < p.count; ++i)
        ortula::projectToGeographic(kGk3Bessel, p.gkEast[i], p.gkNorth[i], out.first[i],
                                    out.second[i]);
}

void referenceStripChange(const StripGroups& g, Outputs& out) {
    std::size_t j = 0;
    for (std::size_t k = 0; k < g.strip.size(); ++k) {
        const std::uint16_t strip = g.strip[k];
        for (std::size_t i = 0; i < g.east[k].size(); ++i, ++j) {
            const GridPoint r = ortula::moveToStrip(kGk3Bessel, g.east[k][i], g.north[k][i], strip);
            out.first[j] = r.easting;
            out.second[j] = r.northing;
        }
    }
}

void referenceDatum(const PointSets& p, Outputs& out) {
    for (std::size_t i = 0; i < p.count; ++i) {
        if (ortula::shiftDatum(kDatum1To4, p.lon[i], p.lat[i], out.first[i], out.second[i]) != 0)
            refused("datum 1 -> 4", i);
    }
}

void referenceChain(const PointSets& p, Outputs& out) {
    for (std::size_t i = 0; i < p.count; ++i) {
        double lon, lat;
        ortula::projectToGeographic(kGk3Bessel, p.gkEast[i], p.gkNorth[i], lon, lat);
        if (ortula::shiftDatum(kDatum1To10, lon, lat, lon, lat) != 0) refused("the chain", i);
        const GridPoint r = ortula::projectToGrid(kUtmWgs84, lon, lat, 0);
        out.first[i] = r.easting;
        out.second[i] = r.northing;
    }
}

void referenceGeoToBmn(const PointSets& p, Outputs& out) {
    for (std::size_t i = 0; i < p.count; ++i) {
        const GridPoint r = ortula::projectToGrid(kBmnBessel, p.lon[i], p.lat[i], 0);
        if (ortula::toBmn(kBmnBessel, r.easting, r.northing, r.strip, out.first[i],
                          out.second[i]) != 0)
            refused("geographic -> BMN", i);
    }
}

void referenceDistance(const PointSets& p, Outputs& out) {
    for (std::size_t i = 0; i < p.count; ++i)
        out.first[i] = ortula::distanceOn(kWgs84, p.lon[i], p.lat[i], p.lon2[i], p.lat2[i]);
}

namespace {

void transBatch(const ortula_trans_spec& spec, const double* x, const double* y, std::size_t n,
                double* xOut, double* yOut, const char* path) {
    if (ortula_trans_array(nullptr, &spec, n, x, kDouble, y, kDouble, xOut, kDouble, yOut, kDouble,
                           nullptr) != 0) {
        std::fprintf(stderr, "ortula_bench: the batch of %s refused points\n", path);
        std::exit(2);
    }
}

}  // namespace

void batchGeoToGk(const PointSets& p, Outputs& out) {
    transBatch({1, 1, 0, 2, 1, 0, kForwardStrip}, p.lon.data(), p.lat.data(), p.count,
               out.first.data(), out.second.data(), "geographic -> GK");
}

void batchGkToGeo(const PointSets& p, Outputs& out) {
    transBatch({2, 1, 0, 1, 1, 0, 0}, p.gkEast.data(), p.gkNorth.data(), p.count, out.first.data(),
               out.second.data(), "GK -> geographic");
}

void batchStripChange(const StripGroups& g, Outputs& out) {
    std::size_t j = 0;
    for (std::size_t k = 0; k < g.strip.size(); ++k) {
        transBatch({2, 1, 0, 2, 1, 0, g.strip[k]}, g.east[k].data(), g.north[k].data(),
                   g.east[k].size(), &out.first[j], &out.second[j], "GK strip change");
        j += g.east[k].size();
    }
}

void batchDatum(const PointSets& p, Outputs& out) {
    transBatch({1, 1, 0, 1, 4, 0, 0}, p.lon.data(), p.lat.data(), p.count, out.first.data(),
               out.second.data(), "datum 1 -> 4");
}

void batchChain(const PointSets& p, Outputs& out) {
    transBatch({2, 1, 0, 3, 10, 0, 0}, p.gkEast.data(), p.gkNorth.data(), p.count, out.first.data(),
               out.second.data(), "the chain");
}

void batchGeoToBmn(const PointSets& p, Outputs& out) {
    transBatch({1, 5, 0, 5, 5, 0, 0}, p.lon.data(), p.lat.data(), p.count, out.first.data(),
               out.second.data(), "geographic -> BMN");
}

void batchMeritrans(const StripGroups& g, Outputs& out) {
    std::size_t j = 0;
    for (std::size_t k = 0; k < g.strip.size(); ++k) {
        if (ortula_meritrans_array(nullptr, 2, 1, g.strip[k], g.east[k].size(), g.east[k].data(),
                                   kDouble, g.north[k].data(), kDouble, &out.first[j], kDouble,
                                   &out.second[j], kDouble, nullptr) != 0) {
            std::fprintf(stderr, "ortula_bench: the batch of meritrans refused points\n");
            std::exit(2);
        }
        j += g.east[k].size();
    }
}

void batchDistance(const PointSets& p, Outputs& out) {
    if (ortula_distance_array(nullptr, 10, 0, p.count, p.lon.data(), kDouble, p.lat.data(), kDouble,
                              p.lon2.data(), kDouble, p.lat2.data(), kDouble, out.first.data(),
                              kDouble, nullptr) != 0) {
        std::fprintf(stderr, "ortula_bench: the batch of distanz refused points\n");
        std::exit(2);
    }
}

}  // namespace ortula_bench
