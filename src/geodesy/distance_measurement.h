// The distance between two geographic points as callers ask for it: range
// tests, the ellipsoid numbers 0 and 100, packed angles.  Planned once per
// request like a transformation (see transformation.h).
#pragma once

#include <cstdint>

#include "geodesy/angle_formats.h"
#include "geodesy/distance.h"
#include "geodesy/plausibility.h"
#include "geodesy/range_check.h"
#include "geodesy/settings.h"
#include "refdata/coordinate_systems.h"
#include "refdata/datum_model.h"

namespace ortula {

struct DistancePlan {
    bool rangeCheck;
    bool coordinateTests;  // the plausibility tests of both points
    std::uint16_t angleFormat;
    bool packed;
    EllipsoidAxes axes;
    int ellipsoidError;
};

// `refSystem` selects the ellipsoid: 1 to 11, 101, 102; 0 stands for 1 and
// 100 for 101.  Any nonzero `angleFormat` reads the angles as packed DMS.
void planDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                  DistancePlan& plan);

// The plan as a value, for loops over many points (see transformation.h).
inline DistancePlan plannedDistance(const Settings& settings, std::uint16_t refSystem,
                                    std::uint16_t angleFormat) {
    DistancePlan plan;
    planDistance(settings, refSystem, angleFormat, plan);
    return plan;
}

// Returns 0, or the first failure (the first point's range test before the
// second's, then the ellipsoid lookup), and then writes nothing.
template <bool Checked = true>
inline int runDistance(const DistancePlan& p, double longitude1, double latitude1,
                       double longitude2, double latitude2, double& distance) {
    // Both points as received, the first first: only its error is reported
    // when both are bad.
    if (Checked && p.coordinateTests) {
        if (const int error = testCoordinates(longitude1, latitude1, p.packed)) return error;
        if (const int error = testCoordinates(longitude2, latitude2, p.packed)) return error;
    }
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

// Plan and run for one pair of points.
int measureDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                    double longitude1, double latitude1, double longitude2, double latitude2,
                    double& distance);

}  // namespace ortula
