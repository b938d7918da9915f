// The Austrian BMN grid: Gauss-Krueger strips 1 to 3 on the meridians
// 10d20', 13d20' and 16d20' east (M28, M31, M34), with a false easting of
// its own per strip in place of the strip digit and 500 km, and the
// northing shortened by 5000 km.  Pure offset arithmetic.
#include "geodesy/bmn.h"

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

// The offsets of a point that lies in BMN strip 1 to 3.
void offset(double easting, double northing, std::uint16_t strip, double& bmnEasting,
            double& bmnNorthing) {
    const BmnStrip& bmn = kBmnStrips[strip - 1];
    bmnEasting = (easting - bmn.gaussKruegerOffset) + bmn.falseEasting;
    bmnNorthing = northing - kNorthingOffset;
}

}  // namespace

std::uint16_t bmnStripFor(std::uint16_t strip) {
    if (strip >= 1 && strip <= 3) return strip;
    if (strip == 0) return 1;
    if (strip <= 5) return 3;
    return 0;
}

int toBmn(const Projection& projection, double easting, double northing, std::uint16_t strip,
          double& bmnEasting, double& bmnNorthing) {
    const std::uint16_t target = bmnStripFor(strip);
    if (target == 0) return 41;
    if (target != strip) {
        // Not in a BMN strip yet: move it there first.
        const GridPoint moved = moveToStrip(projection, easting, northing, target);
        easting = moved.easting;
        northing = moved.northing;
    }
    offset(easting, northing, target, bmnEasting, bmnNorthing);
    return 0;
}

int gktobmn(double easting, double northing, std::uint16_t coordSystem, std::uint16_t refSystem,
            std::uint16_t strip, const UserDatum& user, double& bmnEasting, double& bmnNorthing) {
    const std::uint16_t target = bmnStripFor(strip);
    if (target == 0) return 41;
    Projection projection{};
    if (target != strip) {
        if (const int error = prepareProjection(coordSystem, refSystem, user, projection))
            return error;
    }
    return toBmn(projection, easting, northing, strip, bmnEasting, bmnNorthing);
}

int bmntogk(double bmnEasting, double bmnNorthing, double& easting, double& northing) {
    // "Not above 0" rather than "below or at 0", so that NaN is refused too.
    if (!(bmnEasting > 0)) return 1;
    for (const BmnStrip& bmn : kBmnStrips) {
        if (bmnEasting <= bmn.upperEasting) {
            easting = (bmnEasting - bmn.falseEasting) + bmn.gaussKruegerOffset;
            northing = bmnNorthing + kNorthingOffset;
            return 0;
        }
    }
    return 2;
}

}  // namespace ortula
