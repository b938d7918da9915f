// Plausibility tests of input points and results: the tests that catch a
// swapped pair of columns, a latitude given first, a point number read as
// an easting or a strip that cannot be, before they come back as plausible
// wrong coordinates.  Planned once per request like the conversion itself.
#pragma once

#include <cmath>
#include <cstdint>

#include "geodesy/whole_numbers.h"
#include "refdata/coordinate_systems.h"
#include "refdata/error_numbers.h"
#include "refdata/reference_systems.h"

namespace ortula {

// The tests, as the bits of Settings::plausibility.
enum PlausibilityCheck : unsigned {
    kCheckCoordinates = ORTULA_CHECK_COORDINATES,
    kCheckStrips = ORTULA_CHECK_STRIPS,
    kCheckArea = ORTULA_CHECK_AREA,
    kAllChecks = ORTULA_CHECK_ALL,
};

// Degrees a point may lie outside a datum's published area.  The areas
// end at borders, and survey data runs a little beyond them; a swapped or
// latitude-first point lies tens of degrees away.
inline constexpr double kAreaMargin = ORTULA_AREA_MARGIN;

// A Gauss-Krueger 3-degree strip is about 210 km wide at 50 degrees north;
// an easting 400 km from the meridian is no point of the strip but a point
// number or a northing in the easting's column.
inline constexpr double kMaxMeridianDistance = 400000;

// A result in a strip the caller forced reads back as another strip once
// its easting leaves the strip's million.
inline constexpr double kStripHalfBand = 500000;

// Everything the tests of one request need, worked out once.
struct PlausibilityPlan {
    bool any = false;           // at least one test to make
    bool geographicIn = false;  // coordinate tests of a geographic input
    bool packedIn = false;
    std::uint16_t stripGridIn = 0;  // a Gauss-Krueger or UTM input, for its strip digits
    bool meridianTest = false;      // the 400 km test (Gauss-Krueger 3-degree strips)
    int requestError = 0;           // 606 for a requested strip the grid does not have
    int areaCount = 0;              // areas to test the geographic point against
    std::uint16_t areaReference[2] = {0, 0};
    std::uint16_t forcedStrip = 0;  // a strip to test the result's easting against
};

// The plan for a point of `systemIn` (angles packed or not) going to
// `systemOut` in strip `strip` (0 = nearest), on the resolved reference
// systems `referenceIn` and `referenceOut` (1 to 11, 101, 102; other numbers
// have no area).  `checks` is a set of PlausibilityCheck bits.
PlausibilityPlan planPlausibility(unsigned checks, std::uint16_t systemIn, bool packedIn,
                                  std::uint16_t systemOut, std::uint16_t strip,
                                  std::uint16_t referenceIn, std::uint16_t referenceOut);

// Minutes or seconds (with their fraction) of 60 or more in a packed angle;
// angles of a billion and more are left to the degree tests.
inline bool badPackedDigits(double packed) {
    const double a = std::fabs(packed);
    if (a >= 1e9) return false;
    const double minutes = integerPart(a / 100) - integerPart(a / 10000) * 100;
    const double seconds = a - integerPart(a / 100) * 100;
    return minutes >= 60 || seconds >= 60;
}

// A geographic point as received: 603 for bad packed digits, then 601 for
// a latitude beyond +-90 and 602 for a longitude beyond +-360 degrees
// (packed angles judged by their whole degrees).  NaN fails.
inline int testCoordinates(double longitude, double latitude, bool packed) {
    if (packed && (badPackedDigits(longitude) || badPackedDigits(latitude))) return kDmsDigits;
    const double lon = packed ? integerPart(longitude / 10000) : longitude;
    const double lat = packed ? integerPart(latitude / 10000) : latitude;
    if (!(std::fabs(lat) <= 90)) return kLatitudeRange;
    if (!(std::fabs(lon) <= 360)) return kLongitudeRange;
    return kOk;
}

// The strip a Gauss-Krueger or UTM easting names in its millions.
inline double stripOfEasting(double easting) { return std::floor(easting / 1e6); }

// A grid easting as received: 604 when its millions name no strip of the
// grid (negative and NaN eastings included), 605 when a Gauss-Krueger
// 3-degree easting lies more than 400 km from its strip's meridian.
inline int testStripDigits(double easting, const CoordinateSystem& grid, bool meridianTest) {
    const double strip = stripOfEasting(easting);
    if (!(easting >= 0) || strip > grid.lastStrip || strip < grid.firstStrip) return kStripDigits;
    if (meridianTest && !(std::fabs((easting - strip * 1e6) - 500000.0) <= kMaxMeridianDistance))
        return kFarFromMeridian;
    return kOk;
}

// The tests of the point as received: the request's own failure first.
inline int testInput(const PlausibilityPlan& p, double x, double y) {
    if (p.requestError) return p.requestError;
    if (p.geographicIn) return testCoordinates(x, y, p.packedIn);
    if (p.stripGridIn) return testStripDigits(x, coordinateSystem(p.stripGridIn), p.meridianTest);
    return kOk;
}

// Area `area` widened by the margin; 609 for the latitude, then 608 for
// the longitude outside it (NaN fails).
inline int testArea(const Area& area, double longitude, double latitude) {
    if (!(latitude >= area.south - kAreaMargin && latitude <= area.north + kAreaMargin))
        return kOutsideAreaLatitude;
    if (!(longitude >= area.west - kAreaMargin && longitude <= area.east + kAreaMargin))
        return kOutsideAreaLongitude;
    return kOk;
}

// The geographic point (degrees, on the input datum) against the areas of
// the datums of the request, the input datum's first.
inline int testAreas(const PlausibilityPlan& p, double longitude, double latitude) {
    for (int i = 0; i < p.areaCount; ++i) {
        if (const int error =
                testArea(referenceSystem(p.areaReference[i]).area, longitude, latitude))
            return error;
    }
    return kOk;
}

// 607 for a result easting 500 km or more from the meridian of the strip
// the caller forced (NaN fails).
inline int testResult(const PlausibilityPlan& p, double easting) {
    if (!p.forcedStrip) return kOk;
    const double offset = (easting - p.forcedStrip * 1e6) - 500000.0;
    return std::fabs(offset) < kStripHalfBand ? kOk : kLeavesStrip;
}

}  // namespace ortula
