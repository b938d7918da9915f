// Semi-axes of the ellipsoids 1 to 11 and of the two user ellipsoids.
#pragma once

#include <cstdint>

namespace ortula {

// a and b in metres for ellipsoid 1 to 11, 101 or 102 (the user ellipsoids,
// read from the stored user datum).  Fails with 061 (101 absent), 060 (102
// absent) or 062 (any other number) and writes nothing.
bool konstellipsoid(std::uint16_t ellipsoid, double& a, double& b);

}  // namespace ortula
