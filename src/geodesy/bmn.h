// The Austrian BMN grid, derived from Gauss-Krueger strips 1 to 3 of system 5.
#pragma once

#include <cstdint>

#include "geodesy/projection.h"

namespace ortula {

// The BMN strip a Gauss-Krueger strip of system 5 is moved into: 1 to 3 as
// they are, the western strip for 0, the eastern one for 4 and 5; 0 for a
// strip with no BMN neighbour (6 and above).
std::uint16_t bmnStripFor(std::uint16_t strip);

// Gauss-Krueger form (strip in the millions) in strip `strip` to BMN metres,
// with the constants of system 5 already looked up.  Strips 1 to 3 are used
// as given (the millions are not looked at); 0, 4 and 5 are first moved
// into their BMN strip.  Returns 0, or 041 for a strip above 5.
int toBmn(const Projection& projection, double easting, double northing, std::uint16_t strip,
          double& bmnEasting, double& bmnNorthing);

// The same by number: the strip change looks up system `coordSystem` on
// `refSystem` when it is needed, and may fail with that lookup's number.
int gktobmn(double easting, double northing, std::uint16_t coordSystem, std::uint16_t refSystem,
            std::uint16_t strip, const UserDatum& user, double& bmnEasting, double& bmnNorthing);

// BMN metres to the Gauss-Krueger form; the strip follows from the BMN
// easting.  Returns 0, or 001 (easting not above 0, or NaN) or 002 (above
// 900000), and then writes nothing.
int bmntogk(double bmnEasting, double bmnNorthing, double& easting, double& northing);

}  // namespace ortula
