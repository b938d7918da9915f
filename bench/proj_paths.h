// The same work done by PROJ through its C API: one operation (PJ) per
// strip, zone or pair of them, built once, and per point the operation that
// fits it (chosen before the timing starts, so PROJ is not charged for
// choosing), then proj_trans.  PROJ 9's proj_trans_generic is a loop over
// proj_trans, so this is also its cost per point.
//
// Operations (the ellipsoids given by both semi-axes, as the library stores
// them, so that both sides compute on the same figure):
//   geographic -> GK         tmerc, Bessel, lon_0 = 3 s, x_0 = s*1e6 + 5e5
//   GK -> geographic         the same, inverse
//   GK strip change          pipeline: inverse tmerc, tmerc in the new strip
//   geographic 1 -> 4        pipeline: cart (Bessel), helmert (582, 105,
//                            414 m, -1.04, -0.35, 3.08", 8.3 ppm,
//                            coordinate frame), inverse cart (GRS 80)
//   GK3 ref 1 -> UTM ref 10  pipeline: inverse tmerc, cart, helmert,
//                            inverse cart (WGS 84), tmerc k = 0.9996 with
//                            x_0 = zone*1e6 + 5e5 (the library's UTM eastings)
//   geographic -> BMN        tmerc on the BMN meridian with the BMN false
//                            easting and y_0 = -5e6
// PROJ's tmerc is its default algorithm (Poder/Engsager), not +approx.
#pragma once

#include <proj.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "point_sets.h"

namespace ortula_bench {

class ProjPaths {
  public:
    explicit ProjPaths(const PointSets& points);
    ~ProjPaths();
    ProjPaths(const ProjPaths&) = delete;
    ProjPaths& operator=(const ProjPaths&) = delete;

    // Operation per point of each path.
    std::vector<PJ*> geoToGk, gkToGeo, stripChange, datum, chain, geoToBmn;

  private:
    PJ* make(const std::string& definition);
    PJ_CONTEXT* context_;
    std::map<std::string, PJ*> made_;
};

}  // namespace ortula_bench
