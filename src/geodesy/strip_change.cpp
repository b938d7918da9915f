#include "geodesy/strip_change.h"

#include "geodesy/bmn.h"
#include "geodesy/range_check.h"
#include "refdata/coordinate_systems.h"
#include "refdata/error_numbers.h"
#include "refdata/reference_numbers.h"

namespace ortula {

void planStripChange(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                     std::uint16_t strip, StripChangePlan& p) {
    // Written in place, the constants only when they are needed.
    p.coordSystem = coordSystem;
    p.rangeCheck = settings.rangeCheck;
    // 0 is the system's default, 100 the user datum's source ellipsoid 101.
    // Only grids 2 to 5 get as far as the ellipsoid lookup: the geographic
    // system fails the grid lookup first (071), any other the system test.
    const std::uint16_t ellipsoid = resolveReference(refSystem, coordSystem, ReferenceSide::Input);
    p.systemError = 0;
    p.bmn = false;
    p.strip = strip;
    p.projectionError = 0;
    p.plausibility = planPlausibility(settings.plausibility, coordSystem, false, coordSystem, strip,
                                      ellipsoid, ellipsoid);
    if (coordSystem < kGeographic || coordSystem > kBmn) {
        p.systemError = kStripSystem;
        return;
    }
    // The geographic system goes on to the strip change too, which refuses
    // it for want of grid constants (071).
    p.bmn = coordSystem == kBmn;
    // A BMN point lands in BMN strips 1 to 3: a caller's 4 or 5 means strip
    // 3, reached directly rather than through a second strip change.
    p.strip = p.bmn ? bmnTargetStrip(strip) : strip;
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
