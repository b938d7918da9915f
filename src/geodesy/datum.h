// Datum transformation through geocentric coordinates.
#pragma once

#include <cstdint>

namespace ortula {

// Carries a geographic point (degrees, height 0) from reference system
// `source` to `target`.  Fails with the lookups' numbers, or 031 when the
// shifted point is implausibly far from the target ellipsoid.
bool geodatum(double longitude, double latitude, std::uint16_t source, double& longitudeOut,
              double& latitudeOut, std::uint16_t target);

}  // namespace ortula
