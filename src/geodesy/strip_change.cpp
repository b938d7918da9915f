#include "geodesy/strip_change.h"

#include "geodesy/bmn.h"
#include "geodesy/range_check.h"
#include "refdata/coordinate_systems.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

constexpr int kSystemError = 82;

}  // namespace

void planStripChange(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                     std::uint16_t strip, StripChangePlan& p) {
    // Written in place, the constants only when they are needed.
    p.coordSystem = coordSystem;
    p.rangeCheck = settings.rangeCheck;
    std::uint16_t ellipsoid = refSystem;
    if (ellipsoid == 0 && coordSystem > kGeographic && coordSystem <= kBmn)
        ellipsoid = defaultReferenceSystem(coordSystem);
    else if (ellipsoid == kUserDatum)
        ellipsoid = kUserSource;
    p.systemError = 0;
    p.bmn = false;
    p.strip = strip;
    p.projectionError = 0;
    p.plausibility = planPlausibility(settings.plausibility, coordSystem, false, coordSystem, strip,
                                      ellipsoid, ellipsoid);
    if (coordSystem < kGeographic || coordSystem > kBmn) {
        p.systemError = kSystemError;
        return;
    }
    // The geographic system goes on to the strip change too, which refuses
    // it for want of grid constants (071).
    p.bmn = coordSystem == kBmn;
    // A BMN point lands in BMN strips 1 to 3: a caller's 4 or 5 means strip
    // 3, reached directly rather than through a second strip change.
    p.strip = p.bmn && (strip == 4 || strip == 5) ? static_cast<std::uint16_t>(3) : strip;
    p.projectionError = prepareProjection(coordSystem, ellipsoid, settings.userDatum, p.projection);
}

int changeStrip(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                std::uint16_t strip, double easting, double northing, double& eastingOut,
                double& northingOut) {
    StripChangePlan plan;
    planStripChange(settings, coordSystem, refSystem, strip, plan);
    return runStripChange(plan, easting, northing, eastingOut, northingOut);
}

}  // namespace ortula
