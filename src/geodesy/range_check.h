// Plausibility tests of input points (the range switch).
#pragma once

#include <cstdint>

namespace ortula {

// Tests one input point against the box chosen by its coordinate system, the
// target system and the angle format.  Returns 0 when it passes, else the
// first failure, 501 to 514.
int range(double x, double y, std::uint16_t coordSystemIn, std::uint16_t coordSystemOut,
          std::uint16_t angleFormatIn);

}  // namespace ortula
