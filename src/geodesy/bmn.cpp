// The Austrian BMN grid: Gauss-Krueger strips 1 to 3 on the meridians
// 10d20', 13d20' and 16d20' east (M28, M31, M34), with a false easting of
// its own per strip in place of the strip digit and 500 km, and the
// northing shortened by 5000 km.  Pure offset arithmetic.
#include "geodesy/bmn.h"

namespace ortula {

int bmntogk(double bmnEasting, double bmnNorthing, double& easting, double& northing) {
    // "Not above 0" rather than "below or at 0", so that NaN is refused too.
    if (!(bmnEasting > 0)) return kBmnEastingLow;
    for (const BmnStrip& bmn : kBmnStrips) {
        if (bmnEasting <= bmn.upperEasting) {
            easting = (bmnEasting - bmn.falseEasting) + bmn.gaussKruegerOffset;
            northing = bmnNorthing + kBmnNorthingOffset;
            return 0;
        }
    }
    return kBmnEastingHigh;
}

}  // namespace ortula
