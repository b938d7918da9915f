// The reference of each path: the library's own formulas written inline in
// a loop over the points, with the ellipsoid and datum constants known at
// compile time, so that the compiler folds them; the grid and the strip are
// the request's, read once before the loop.  No lookups, no dispatch, no
// calls per point.  For a bit-exact implementation this is the limit: the
// batch calls (ortula_trans_array and its siblings) are measured against
// it, and so are the eight exports.
//
// The loops use the inline kernels of src/geodesy (the series, the datum
// shift, the BMN offsets, the distance), the very code the library runs;
// ortula_bench checks that their results are the library's, bit for bit,
// before anything is timed.
#pragma once

#include <cstdint>
#include <vector>

#include "point_sets.h"

namespace ortula_bench {

// The grid points regrouped by the strip the strip changes move them into,
// so that each batch call has one target strip.
struct StripGroups {
    std::vector<std::uint16_t> strip;
    std::vector<std::vector<double>> east, north;
    std::size_t count = 0;
};
StripGroups groupByNeighbourStrip(const PointSets& p);

// Outputs of one path, one slot per point (for the strip changes in the
// order of the groups).
struct Outputs {
    std::vector<double> first, second;
    explicit Outputs(std::size_t n) : first(n), second(n) {}
};

void referenceGeoToGk(const PointSets& p, Outputs& out);
void referenceGkToGeo(const PointSets& p, Outputs& out);
void referenceStripChange(const StripGroups& g, Outputs& out);  // also meritrans
void referenceDatum(const PointSets& p, Outputs& out);
void referenceChain(const PointSets& p, Outputs& out);
void referenceGeoToBmn(const PointSets& p, Outputs& out);
void referenceDistance(const PointSets& p, Outputs& out);

// The same paths through the batch calls of libortula.
void batchGeoToGk(const PointSets& p, Outputs& out);
void batchGkToGeo(const PointSets& p, Outputs& out);
void batchStripChange(const StripGroups& g, Outputs& out);
void batchDatum(const PointSets& p, Outputs& out);
void batchChain(const PointSets& p, Outputs& out);
void batchGeoToBmn(const PointSets& p, Outputs& out);
void batchMeritrans(const StripGroups& g, Outputs& out);
void batchDistance(const PointSets& p, Outputs& out);

}  // namespace ortula_bench
