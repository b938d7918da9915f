// Plausibility boxes for input points.  The box depends on where the point
// comes from and where it is going: a geographic point bound for a
// Gauss-Krueger grid must lie in the German area, one bound for BMN in the
// Austrian area, anything else on the globe.
#include "geodesy/range_check.h"

#include "geodesy/whole_numbers.h"
#include "refdata/error_numbers.h"

namespace ortula {
namespace {

// The four numbers of a box, named by the area the box stands for: the
// texts speak of that area, not always of the input system.
struct BoxErrors {
    ErrorNumber xLow, xHigh, yLow, yHigh;
};
constexpr BoxErrors kGkErrors = {kGkWest, kGkEast, kGkSouth, kGkNorth};
constexpr BoxErrors kGlobeErrors = {kGlobeWest, kGlobeEast, kGlobeSouth, kGlobeNorth};
constexpr BoxErrors kBmnErrors = {kBmnWest, kBmnEast, kBmnSouth, kBmnNorth};

struct Box {
    double xLow, xHigh, yLow, yHigh;  // inclusive limits
    BoxErrors errors;
};

// Geographic input in decimal degrees, and the same in packed DMS.
constexpr Box kGeoToGaussKrueger = {0, 20, 35, 65, kGkErrors};
constexpr Box kGeoToBmn = {9, 18, 46, 50, kBmnErrors};
constexpr Box kGeoGlobe = {-180, 180, -89, 89, kGlobeErrors};
constexpr Box kDmsToGaussKrueger = {0, 200000, 350000, 650000, kGkErrors};
constexpr Box kDmsToBmn = {90000, 180000, 460000, 500000, kBmnErrors};
constexpr Box kDmsGlobe = {-1800000, 1800000, -890000, 890000, kGlobeErrors};

// Grid input: eastings include their strip or zone number.
constexpr Box kGk3ToBmn = {3500000, 6500000, 5090000, 5550000, kBmnErrors};
constexpr Box kGk3 = {500000, 7450000, 3870000, 7210000, kGkErrors};
constexpr Box kUtmToGaussKrueger = {30770000, 34450000, 3870000, 7200000, kGkErrors};
constexpr Box kUtmToBmn = {32500000, 33740000, 5090000, 5550000, kBmnErrors};
// The lowest easting carries no zone number: 110000, not 1100000.
constexpr Box kUtmGlobe = {110000, 60840000, -9880000, 9880000, kGlobeErrors};
constexpr Box kGk6ToBmn = {2500000, 3740000, 5090000, 5550000, kBmnErrors};
constexpr Box kGk6 = {770000, 4400000, 3870000, 7210000, kGkErrors};
constexpr Box kBmn = {40000, 880000, 90000, 550000, kBmnErrors};

bool towardsGaussKrueger(std::uint16_t system) { return system == 2 || system == 4; }

// The box for a pair of systems, or nullptr when the input system has none
// (numbers outside 1 to 5 are the callers' to refuse).
const Box* boxFor(std::uint16_t in, std::uint16_t out, bool packed) {
    switch (in) {
        case 1:
            if (towardsGaussKrueger(out)) return packed ? &kDmsToGaussKrueger : &kGeoToGaussKrueger;
            if (out == 5) return packed ? &kDmsToBmn : &kGeoToBmn;
            return packed ? &kDmsGlobe : &kGeoGlobe;
        case 2:
            return out == 5 ? &kGk3ToBmn : &kGk3;
        case 3:
            if (towardsGaussKrueger(out)) return &kUtmToGaussKrueger;
            return out == 5 ? &kUtmToBmn : &kUtmGlobe;
        case 4:
            return out == 5 ? &kGk6ToBmn : &kGk6;
        case 5:
            return &kBmn;
        default:
            return nullptr;
    }
}

// The first limit the point breaks, in the order x low, x high, y low,
// y high; 0 when it is inside.  Each limit is written as "inside", so that
// NaN breaks the low limit of its coordinate.
int boxError(double x, double y, const Box& box) {
    if (!(x >= box.xLow)) return box.errors.xLow;
    if (!(x <= box.xHigh)) return box.errors.xHigh;
    if (!(y >= box.yLow)) return box.errors.yLow;
    if (!(y <= box.yHigh)) return box.errors.yHigh;
    return 0;
}

// Minutes or seconds digits of a packed angle above 59.  Negative angles
// have negative digit groups and never fail; fractional seconds count by
// their whole part.
bool badDigits(double packed) {
    const double minutes = integerPart(packed / 100) - integerPart(packed / 10000) * 100;
    const double seconds = integerPart(packed) - integerPart(packed / 100) * 100;
    return minutes > 59 || seconds > 59;
}

}  // namespace

int range(double x, double y, std::uint16_t coordSystemIn, std::uint16_t coordSystemOut,
          std::uint16_t angleFormatIn) {
    // Every nonzero format is converted as packed DMS by the callers, so it
    // is tested as packed DMS too.
    const bool packed = coordSystemIn == 1 && angleFormatIn != 0;
    const Box* box = boxFor(coordSystemIn, coordSystemOut, packed);
    if (box == nullptr) return 0;
    int error = boxError(x, y, *box);
    // Bad digits outweigh a box failure: the angle is not a packed angle.
    if (packed) {
        if (badDigits(x))
            error = kDmsLongitude;
        else if (badDigits(y))
            error = kDmsLatitude;
    }
    return error;
}

}  // namespace ortula
