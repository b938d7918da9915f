// The Austrian BMN grid, derived from Gauss-Krueger strips 1 to 3 of system 5.
#pragma once

#include <cstdint>

#include "geodesy/projection.h"
#include "refdata/error_numbers.h"

namespace ortula {

struct BmnStrip {
    double gaussKruegerOffset;  // strip * 1e6 + 500000
    double falseEasting;        // BMN easting of the central meridian
    double upperEasting;        // last BMN easting that belongs to the strip
};

// Strips 1, 2, 3, in order of their BMN easting bands.
inline constexpr BmnStrip kBmnStrips[] = {
    {1500000, 150000, 300000},
    {2500000, 450000, 600000},
    {3500000, 750000, 900000},
};

inline constexpr double kBmnNorthingOffset = 5000000;

// The offsets of a point that lies in BMN strip 1 to 3.
inline void bmnOffsets(double easting, double northing, std::uint16_t strip, double& bmnEasting,
                       double& bmnNorthing) {
    const BmnStrip& bmn = kBmnStrips[strip - 1];
    bmnEasting = (easting - bmn.gaussKruegerOffset) + bmn.falseEasting;
    bmnNorthing = northing - kBmnNorthingOffset;
}

// The BMN strip a Gauss-Krueger strip of system 5 is moved into: 1 to 3 as
// they are, the western strip for 0, the eastern one for 4 and 5; 0 for a
// strip with no BMN neighbour (6 and above).
inline std::uint16_t bmnStripFor(std::uint16_t strip) {
    if (strip >= 1 && strip <= 3) return strip;
    if (strip == 0) return 1;
    if (strip <= 5) return 3;
    return 0;
}

// The strip a BMN result is projected into when the caller asks for strip
// `strip`.  A 4 or 5 stands for BMN strip 3, reached directly: a detour
// through strip 4 or 5 and a second strip change would lose accuracy, and
// in the west of Austria the detour's easting drops below 4000000 and reads
// as strip 3.  The nearest strip (0) and strips above 5 are left to the BMN
// step (bmnStripFor, toBmn).
inline std::uint16_t bmnTargetStrip(std::uint16_t strip) {
    return strip == 4 || strip == 5 ? static_cast<std::uint16_t>(3) : strip;
}

// Gauss-Krueger form (strip in the millions) in strip `strip` to BMN metres,
// with the constants of system 5 already looked up.  Strips 1 to 3 are used
// as given (the millions are not looked at); 0, 4 and 5 are first moved
// into their BMN strip.  Returns 0, or 041 for a strip above 5.
inline int toBmn(const Projection& projection, double easting, double northing, std::uint16_t strip,
                 double& bmnEasting, double& bmnNorthing) {
    const std::uint16_t target = bmnStripFor(strip);
    if (target == 0) return kBmnStrip;
    if (target != strip) {
        // Not in a BMN strip yet: move it there first.
        const GridPoint moved = moveToStrip(projection, easting, northing, target);
        easting = moved.easting;
        northing = moved.northing;
    }
    bmnOffsets(easting, northing, target, bmnEasting, bmnNorthing);
    return 0;
}

// BMN metres to the Gauss-Krueger form; the strip follows from the BMN
// easting.  Returns 0, or 001 (easting not above 0, or NaN) or 002 (above
// 900000), and then writes nothing.
int bmntogk(double bmnEasting, double bmnNorthing, double& easting, double& northing);

}  // namespace ortula
