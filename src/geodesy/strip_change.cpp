#include "geodesy/strip_change.h"

#include "geodesy/bmn.h"
#include "geodesy/range_check.h"
#include "refdata/coordinate_systems.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

constexpr std::uint16_t kGeographic = 1;
constexpr std::uint16_t kBmn = 5;
constexpr std::uint16_t kUserDatum = 100;
constexpr int kSystemError = 82;

}  // namespace

void planStripChange(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                     std::uint16_t strip, StripChangePlan& plan) {
    StripChangePlan p{};
    p.coordSystem = coordSystem;
    p.rangeCheck = settings.rangeCheck;
    std::uint16_t ref = refSystem;
    if (ref == 0 && coordSystem > kGeographic && coordSystem <= kBmn)
        ref = defaultReferenceSystem(coordSystem);
    else if (ref == kUserDatum)
        ref = kUserSource;
    if (coordSystem < kGeographic || coordSystem > kBmn) {
        p.systemError = kSystemError;
        plan = p;
        return;
    }
    // The geographic system goes on to the strip change too, which refuses
    // it for want of grid constants (071).
    p.bmn = coordSystem == kBmn;
    // A BMN point lands in BMN strips 1 to 3: a caller's 4 or 5 means strip
    // 3, reached directly rather than through a second strip change.
    p.strip = p.bmn && (strip == 4 || strip == 5) ? static_cast<std::uint16_t>(3) : strip;
    p.projectionError = prepareProjection(coordSystem, ref, settings.userDatum, p.projection);
    plan = p;
}

int runStripChange(const StripChangePlan& p, double easting, double northing, double& eastingOut,
                   double& northingOut) {
    if (p.rangeCheck) {
        if (const int error = range(easting, northing, p.coordSystem, p.coordSystem, 0))
            return error;
    }
    if (p.systemError) return p.systemError;
    double x = easting;
    double y = northing;
    if (p.bmn) {
        // Through the Gauss-Krueger form; the nearest strip (0) becomes the
        // strip chosen, and the BMN step brings it into BMN strips 1 to 3.
        if (const int error = bmntogk(x, y, x, y)) return error;
        if (p.projectionError) return p.projectionError;
        const GridPoint moved = moveToStrip(p.projection, x, y, p.strip);
        if (const int error = toBmn(p.projection, moved.easting, moved.northing, moved.strip, x, y))
            return error;
    } else {
        if (p.projectionError) return p.projectionError;
        const GridPoint moved = moveToStrip(p.projection, x, y, p.strip);
        x = moved.easting;
        y = moved.northing;
    }
    eastingOut = x;
    northingOut = y;
    return 0;
}

int changeStrip(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                std::uint16_t strip, double easting, double northing, double& eastingOut,
                double& northingOut) {
    StripChangePlan plan;
    planStripChange(settings, coordSystem, refSystem, strip, plan);
    return runStripChange(plan, easting, northing, eastingOut, northingOut);
}

}  // namespace ortula
