// The German routines by number, each one call from numbers to a result:
// the lookups of reference data, then one kernel.  The library runs its
// kernels on constants prepared once per request; these one-shot forms
// serve the tests, which pin each kernel with the error numbers of its
// lookups.  All return 0 or the first failing lookup's number and write
// nothing on failure.
#pragma once

#include <cstdint>

#include "geodesy/projection.h"
#include "refdata/datum_model.h"

namespace ortula {

// Geographic degrees into strip `strip` (0 = nearest) of grid `coordSystem`
// on `ellipsoid`; the grid lookup (071) before the ellipsoid's (060 to 062).
int geotorecht(double longitude, double latitude, std::uint16_t coordSystem,
               std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
               GridPoint& result);

// Grid coordinates (strip in the millions) to geographic degrees.
int rechttogeo(double easting, double northing, std::uint16_t coordSystem, std::uint16_t ellipsoid,
               const UserDatum& user, double& longitude, double& latitude);

// A grid point into strip `strip` (0 = nearest) of the same grid.
int rechttorecht(double easting, double northing, std::uint16_t coordSystem,
                 std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
                 GridPoint& result);

// Gauss-Krueger form of system 5 in strip `strip` to BMN metres: 041 for a
// strip above 5 before any lookup; strips 1 to 3 need no strip change and
// so no lookup; 0, 4 and 5 look up `coordSystem` on `ellipsoid` for it.
int gktobmn(double easting, double northing, std::uint16_t coordSystem, std::uint16_t ellipsoid,
            std::uint16_t strip, const UserDatum& user, double& bmnEasting, double& bmnNorthing);

// Geographic degrees from reference system `source` to `target`: the
// lookups' numbers (ellipsoids, then the shift), or 031.
int geodatum(double longitude, double latitude, std::uint16_t source, std::uint16_t target,
             const UserDatum& user, double& longitudeOut, double& latitudeOut);

// The distance in metres on ellipsoid `ellipsoid` (1 to 11, 101, 102), or
// the ellipsoid lookup's number (060 to 062).
int strecke(double longitude1, double latitude1, double longitude2, double latitude2,
            std::uint16_t ellipsoid, const UserDatum& user, double& distance);

}  // namespace ortula
