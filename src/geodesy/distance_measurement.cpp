#include "geodesy/distance_measurement.h"

#include "geodesy/angle_formats.h"
#include "geodesy/distance.h"
#include "geodesy/range_check.h"
#include "refdata/ellipsoids.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

constexpr std::uint16_t kGeographic = 1;
constexpr std::uint16_t kUserDatum = 100;

}  // namespace

void planDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                  DistancePlan& plan) {
    DistancePlan p{};
    p.rangeCheck = settings.rangeCheck;
    p.angleFormat = angleFormat;
    p.packed = angleFormat != 0;
    std::uint16_t ellipsoid = refSystem;
    if (ellipsoid == 0)
        ellipsoid = 1;
    else if (ellipsoid == kUserDatum)
        ellipsoid = kUserSource;
    p.ellipsoidError = konstellipsoid(ellipsoid, settings.userDatum, p.axes);
    plan = p;
}

int runDistance(const DistancePlan& p, double longitude1, double latitude1, double longitude2,
                double latitude2, double& distance) {
    // Both points as received, the first first: only its error is reported
    // when both are bad.
    if (p.rangeCheck) {
        if (const int error = range(longitude1, latitude1, kGeographic, kGeographic, p.angleFormat))
            return error;
        if (const int error = range(longitude2, latitude2, kGeographic, kGeographic, p.angleFormat))
            return error;
    }
    if (p.packed) {
        longitude1 = gradtodezi(longitude1);
        latitude1 = gradtodezi(latitude1);
        longitude2 = gradtodezi(longitude2);
        latitude2 = gradtodezi(latitude2);
    }
    if (p.ellipsoidError) return p.ellipsoidError;
    distance = distanceOn(p.axes, longitude1, latitude1, longitude2, latitude2);
    return 0;
}

int measureDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                    double longitude1, double latitude1, double longitude2, double latitude2,
                    double& distance) {
    DistancePlan plan;
    planDistance(settings, refSystem, angleFormat, plan);
    return runDistance(plan, longitude1, latitude1, longitude2, latitude2, distance);
}

}  // namespace ortula
