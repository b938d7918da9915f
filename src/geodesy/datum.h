// Datum transformation through geocentric coordinates.
#pragma once

#include <cstdint>

namespace ortula {

// Carries a geographic point (degrees, height 0) from reference system
// `source` to `target`.  Fails with the lookups' numbers, or 031 when the
// shifted point is implausibly far from the target ellipsoid.
bool geodatum(double longitude, double latitude, std::uint16_t source, double& longitudeOut,
              double& latitudeOut, std::uint16_t target);

// Latitude (radians) on the ellipsoid with polar radius of curvature c,
// second and first eccentricity squared ep2 and e2sq, of the geocentric
// point at distance p from the axis and Z from the equator plane: iterated
// from the geocentric latitude until a round moves it by 1e-11 or less.
// Returns false, writing nothing, when `maxRounds` rounds have not settled.
bool iterateLatitude(double p, double Z, double c, double ep2, double e2sq, int maxRounds,
                     double& latitude);

}  // namespace ortula
