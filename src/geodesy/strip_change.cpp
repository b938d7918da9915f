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

int changeStrip(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                std::uint16_t strip, double easting, double northing, double& eastingOut,
                double& northingOut) {
    StripChangePlan plan;
    planStripChange(settings, coordSystem, refSystem, strip, plan);
    return runStripChange(plan, easting, northing, eastingOut, northingOut);
}

}  // namespace ortula
