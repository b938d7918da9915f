// The Austrian BMN grid: Gauss-Krueger strips 1 to 3 on the meridians
// 10d20', 13d20' and 16d20' east (M28, M31, M34), with a false easting of
// its own per strip in place of the strip digit and 500 km, and the
// northing shortened by 5000 km.  Pure offset arithmetic.
#include "geodesy/bmn.h"

#include "geodesy/projection.h"
#include "interface/module_state.h"

namespace ortula {
namespace {

struct BmnStrip {
    double gaussKruegerOffset;  // strip * 1e6 + 500000
    double falseEasting;        // BMN easting of the central meridian
    double upperEasting;        // last BMN easting that belongs to the strip
};

// Strips 1, 2, 3, in order of their BMN easting bands.
constexpr BmnStrip kBmnStrips[] = {
    {1500000, 150000, 300000},
    {2500000, 450000, 600000},
    {3500000, 750000, 900000},
};

constexpr double kNorthingOffset = 5000000;

// The BMN strip a Gauss-Krueger strip is moved into: the western strip for
// 0, the eastern one for 4 and 5; 0 for a strip with no BMN neighbour.
std::uint16_t bmnStripFor(std::uint16_t strip) {
    if (strip >= 1 && strip <= 3) return strip;
    if (strip == 0) return 1;
    if (strip <= 5) return 3;
    return 0;
}

}  // namespace

bool gktobmn(double easting, double northing, double& bmnEasting, double& bmnNorthing,
             std::uint16_t coordSystem, std::uint16_t refSystem, std::uint16_t strip) {
    std::uint16_t target = bmnStripFor(strip);
    if (target == 0) return fail(41);
    if (target != strip) {
        // Not in a BMN strip yet: move it there first.  A strip of 1 to 3 is
        // trusted as given; its millions digit is not looked at.
        if (!rechttorecht(easting, northing, easting, northing, coordSystem, refSystem, target))
            return false;
    }
    const BmnStrip& bmn = kBmnStrips[target - 1];
    bmnEasting = (easting - bmn.gaussKruegerOffset) + bmn.falseEasting;
    bmnNorthing = northing - kNorthingOffset;
    return true;
}

bool bmntogk(double bmnEasting, double bmnNorthing, double& easting, double& northing) {
    // "Not above 0" rather than "below or at 0", so that NaN is refused too.
    if (!(bmnEasting > 0)) return fail(1);
    for (const BmnStrip& bmn : kBmnStrips) {
        if (bmnEasting <= bmn.upperEasting) {
            easting = (bmnEasting - bmn.falseEasting) + bmn.gaussKruegerOffset;
            northing = bmnNorthing + kNorthingOffset;
            return true;
        }
    }
    return fail(2);
}

}  // namespace ortula
