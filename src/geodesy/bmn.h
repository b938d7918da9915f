// The Austrian BMN grid, derived from Gauss-Krueger strips 1 to 3 of system 5.
#pragma once

#include <cstdint>

namespace ortula {

// Gauss-Krueger form (strip in the millions) to BMN metres.  Strips 1 to 3
// are used as given; 0 is moved into strip 1, 4 and 5 into strip 3; above 5
// fails with 041.
bool gktobmn(double easting, double northing, double& bmnEasting, double& bmnNorthing,
             std::uint16_t coordSystem, std::uint16_t refSystem, std::uint16_t strip);

// BMN metres to the Gauss-Krueger form; the strip follows from the BMN
// easting.  Fails with 001 (easting not above 0, or NaN) or 002 (above
// 900000).
bool bmntogk(double bmnEasting, double bmnNorthing, double& easting, double& northing);

}  // namespace ortula
