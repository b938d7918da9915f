// Seven-parameter datum shifts between the reference systems.
#pragma once

#include <cstdint>

namespace ortula {

// Translations (m), rotations (arc seconds, coordinate-frame convention) and
// scale factor carrying geocentric coordinates of `source` into `target`.
// Built-in pairs (both below 99) are combined by difference of their rows;
// any pair containing 101 or 102 gets the stored user parameters unchanged.
// Fails with 051 (unknown built-in number), 052 (user datum absent) or 050.
bool konstbezsys(std::uint16_t source, std::uint16_t target, double& dX, double& dY, double& dZ,
                 double& rX, double& rY, double& rZ, double& m);

}  // namespace ortula
