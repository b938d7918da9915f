/*
 * Implements each benchmark path twice, as a plain loop over the inline geodesy kernels and as one
 * call to a batch export of libortula, with both writing into the same Outputs. The reference
 * loops get the ellipsoid and datum terms as constexpr constants, while onGrid and chosenStrip
 * hide the grid and strip from the optimizer. The batch calls pass contiguous double arrays with a
 * null context and a null status array. Both strip-change variants walk the StripGroups in the
 * same order, so their output slots line up point for point, and any refused point ends the
 * process with exit status 2.
 */
#include "reference_paths.h"

#include <benchmark/benchmark.h>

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
using ortula::Ellipsoid;
using ortula::GridPoint;
using ortula::Projection;

// Reference systems are numbered from 1 here and the table from 0, so system 10 reads entry 9.
constexpr ortula::EllipsoidAxes axesOf(int referenceSystem) {
    return ortula::kReferenceSystems[referenceSystem - 1].ellipsoid;
}
constexpr Ellipsoid ellipsoidOf(int referenceSystem) {
    return ortula::ellipsoidOf(axesOf(referenceSystem));
}
// The datum terms are built at compile time from both ellipsoids and the library's built-in shift
// for the ordered pair, so 1 to 4 and 4 to 1 are separate constants.
constexpr DatumTerms datumOf(int source, int target) {
    return ortula::datumTerms(ellipsoidOf(source), ellipsoidOf(target),
                              ortula::builtInShift(source, target));
}

// Gauss-Krueger 3 degree strips, UTM and BMN: central meridian of strip 0,
// strip width, scale on the central meridian.
constexpr ortula::Grid kGk3 = ortula::coordinateSystem(ortula::kGaussKrueger3).grid;
constexpr ortula::Grid kUtm = ortula::coordinateSystem(ortula::kUtm).grid;
constexpr ortula::Grid kBmnGrid = ortula::coordinateSystem(ortula::kBmn).grid;
constexpr Ellipsoid kBessel = ellipsoidOf(1);
constexpr Ellipsoid kWgs84Ellipsoid = ellipsoidOf(10);
constexpr DatumTerms kDatum1To4 = datumOf(1, 4);
constexpr DatumTerms kDatum1To10 = datumOf(1, 10);
constexpr ortula::EllipsoidAxes kWgs84 = axesOf(10);

// The grid and the strip are the caller's choice, not the ellipsoid's: the
// reference takes them as run-time values, read once before the loop, as a
// loop written for one request would.  Only the ellipsoid and datum
// constants are folded.
Projection onGrid(const ortula::Grid& grid, const Ellipsoid& ellipsoid) {
    ortula::Grid chosen = grid;
    // DoNotOptimize makes the copy opaque, so the loop reads the grid fields at run time instead
    // of folding them as constants.
    benchmark::DoNotOptimize(chosen);
    return {chosen, ellipsoid};
}
std::uint16_t chosenStrip(std::uint16_t strip) {
    // The volatile read forces the strip to be loaded at run time, so the compiler cannot
    // specialise the loop on a known strip number.
    const volatile std::uint16_t chosen = strip;
    return chosen;
}

// A refused point leaves its output slot without a comparable value, so the benchmark stops here
// rather than timing or checking partial results.
[[noreturn]] void refused(const char* path, std::size_t i) {
    std::fprintf(stderr, "ortula_bench: the reference of %s refused point %zu\n", path, i);
    std::exit(2);
}

// This is the stride for a contiguous array of doubles, where each element lies one double past
// the previous one.
constexpr std::size_t kDouble = sizeof(double);

}  // namespace

// The linear search keeps the groups in order of first appearance and keeps input order within
// each group. For example, neighbour strips 4, 5, 4 give group 4 with points 0 and 2, then group 5
// with point 1.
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
    const Projection gk3 = onGrid(kGk3, kBessel);
    // Every point goes into the same fixed strip, the one the batch request carries as well.
    const std::uint16_t strip = chosenStrip(kForwardStrip);
    for (std::size_t i = 0; i < p.count; ++i)
        ortula::forward(p.lon[i], p.lat[i], strip, gk3.grid, kBessel, out.first[i], out.second[i]);
}

void referenceGkToGeo(const PointSets& p, Outputs& out) {
    const Projection gk3 = onGrid(kGk3, kBessel);
    for (std::size_t i = 0; i < p.count; ++i)
        ortula::projectToGeographic(gk3, p.gkEast[i], p.gkNorth[i], out.first[i], out.second[i]);
}

void referenceStripChange(const StripGroups& g, Outputs& out) {
    const Projection gk3 = onGrid(kGk3, kBessel);
    std::size_t j = 0;
    // The index j runs on across the groups, so output slot j follows group order, not the input
    // order of PointSets.
    for (std::size_t k = 0; k < g.strip.size(); ++k) {
        const std::uint16_t strip = chosenStrip(g.strip[k]);
        for (std::size_t i = 0; i < g.east[k].size(); ++i, ++j) {
            const GridPoint r = ortula::moveToStrip(gk3, g.east[k][i], g.north[k][i], strip);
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
    const Projection gk3 = onGrid(kGk3, kBessel);
    const Projection utm = onGrid(kUtm, kWgs84Ellipsoid);
    // Strip 0 goes through chosenStrip like a requested strip, so it is not a compile-time
    // constant either.
    const std::uint16_t nearest = chosenStrip(0);
    for (std::size_t i = 0; i < p.count; ++i) {
        double lon, lat;
        ortula::projectToGeographic(gk3, p.gkEast[i], p.gkNorth[i], lon, lat);
        // The shift works in place: lon and lat are both its input and its output.
        if (ortula::shiftDatum(kDatum1To10, lon, lat, lon, lat) != 0) refused("the chain", i);
        const GridPoint r = ortula::projectToGrid(utm, lon, lat, nearest);
        out.first[i] = r.easting;
        out.second[i] = r.northing;
    }
}

void referenceGeoToBmn(const PointSets& p, Outputs& out) {
    const Projection bmn = onGrid(kBmnGrid, kBessel);
    const std::uint16_t nearest = chosenStrip(0);
    for (std::size_t i = 0; i < p.count; ++i) {
        const GridPoint r = ortula::projectToGrid(bmn, p.lon[i], p.lat[i], nearest);
        // The grid point from projectToGrid, with the strip it was placed in, is turned into BMN
        // coordinates, and a nonzero result means the point was refused.
        if (ortula::toBmn(bmn, r.easting, r.northing, r.strip, out.first[i], out.second[i]) != 0)
            refused("geographic -> BMN", i);
    }
}

void referenceDistance(const PointSets& p, Outputs& out) {
    for (std::size_t i = 0; i < p.count; ++i)
        out.first[i] = ortula::distanceOn(kWgs84, p.lon[i], p.lat[i], p.lon2[i], p.lat2[i]);
}

namespace {

// Any nonzero return from the batch call means at least one point failed, and with no status array
// there is no way to tell which one, so the whole path is refused.
void transBatch(const ortula_trans_spec& request, const double* x, const double* y, std::size_t n,
                double* xOut, double* yOut, const char* path) {
    if (ortula_trans_array(nullptr, &request, n, x, kDouble, y, kDouble, xOut, kDouble, yOut,
                           kDouble, nullptr) != 0) {
        std::fprintf(stderr, "ortula_bench: the batch of %s refused points\n", path);
        std::exit(2);
    }
}

}  // namespace

void batchGeoToGk(const PointSets& p, Outputs& out) {
    // The braces fill ortula_trans_spec in the order its fields are declared.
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
        // Each group becomes one call with its own target strip, writing from slot j on, so the
        // output order matches referenceStripChange.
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
        // This uses the same grouping and slot arithmetic as batchStripChange, so its results are
        // comparable with referenceStripChange.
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
    // Only out.first is written, with one distance per point, computed on reference system 10 as
    // referenceDistance does with kWgs84.
    if (ortula_distance_array(nullptr, 10, 0, p.count, p.lon.data(), kDouble, p.lat.data(), kDouble,
                              p.lon2.data(), kDouble, p.lat2.data(), kDouble, out.first.data(),
                              kDouble, nullptr) != 0) {
        std::fprintf(stderr, "ortula_bench: the batch of distanz refused points\n");
        std::exit(2);
    }
}

}  // namespace ortula_bench
