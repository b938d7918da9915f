// The floor of each path: only the calls of the mathematical library that
// the path's formulas make (sin, cos, sqrt, atan, pow), on the same points,
// with their results kept alive so that the compiler cannot drop them.  The
// difference between a path's time and its floor is the cost of the
// library's own code: lookups, arithmetic, dispatch.
//
// Calls counted per point, from the formulas:
//   forward projection   sin 2B, sin 4B, sin 6B, sin B, cos B, sqrt,
//                        pow(l,3), pow(l,5), pow(l,4)
//   inverse projection   sin 2s, sin 4s, sin 6s, sin Bf, cos Bf, sqrt,
//                        pow(u,4), pow(u,3), pow(u,5)
//   datum shift          sin phi, cos phi, cos lambda, sin lambda, sqrt (N),
//                        atan (longitude), sqrt (p), atan (start latitude),
//                        then per round of the latitude iteration: cos,
//                        sqrt, atan (the rounds the library makes for that
//                        point, counted beforehand)
//   distance             sin/cos of both latitudes, cos and sin of the
//                        longitude difference, sqrt, atan (central angle),
//                        atan (direction weight)
// Squares written as pow(x, 2) are plain products in the compiled library
// and are not counted.
#pragma once

#include "point_sets.h"

namespace ortula_bench {

void floorGeoToGk(const PointSets& p);
void floorGkToGeo(const PointSets& p);
void floorStripChange(const PointSets& p);  // also meritrans
void floorDatum(const PointSets& p);
void floorChain(const PointSets& p);
void floorGeoToBmn(const PointSets& p);
void floorDistance(const PointSets& p);

}  // namespace ortula_bench
