/*
 * Turns the settings, reference system and angle format into a distance plan, then runs that plan
 * for one pair of points. The ellipsoid lookup runs during planning, but its error is only kept in
 * the plan. runDistance reports it after both points pass their tests and have been unpacked.
 */
#include "geodesy/distance_measurement.h"

#include "geodesy/angle_formats.h"
#include "geodesy/distance.h"
#include "geodesy/range_check.h"
#include "refdata/coordinate_systems.h"
#include "refdata/ellipsoids.h"
#include "refdata/reference_numbers.h"

namespace ortula {

void planDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                  DistancePlan& p) {
    p.rangeCheck = settings.rangeCheck;
    p.coordinateTests = (settings.plausibility & kCheckCoordinates) != 0;
    p.angleFormat = angleFormat;
    p.packed = angleFormat != 0;
    // The points are geographic: 0 is that system's default, ellipsoid 1,
    // and 100 the user datum's source ellipsoid 101.
    const std::uint16_t ellipsoid = resolveReference(refSystem, kGeographic, ReferenceSide::Input);
    // The lookup error is stored, not returned, so a point failing its tests is reported ahead of
    // a bad ellipsoid.
    p.ellipsoidError = konstellipsoid(ellipsoid, settings.userDatum, p.axes);
}

int measureDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                    double longitude1, double latitude1, double longitude2, double latitude2,
                    double& distance) {
    DistancePlan plan;
    planDistance(settings, refSystem, angleFormat, plan);
    // Checked takes its default of true, so the plausibility tests run whenever the settings ask
    // for them.
    return runDistance(plan, longitude1, latitude1, longitude2, latitude2, distance);
}

}  // namespace ortula
