// Semi-axes of the ellipsoids: 1 to 11 built in, 101 and 102 the user's.
#pragma once

#include <cstdint>

#include "refdata/datum_model.h"

namespace ortula {

// a and b in metres for ellipsoid 1 to 11 (the row of the reference system
// of the same number), 101 or 102 (the user datum's source and target).
// Returns 0, or 061 (101 absent), 060 (102 absent), 062 (any other number),
// and then writes nothing.
int konstellipsoid(std::uint16_t ellipsoid, const UserDatum& user, EllipsoidAxes& axes);

}  // namespace ortula
