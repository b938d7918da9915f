// The distance between two geographic points as callers ask for it: range
// tests, the ellipsoid numbers 0 and 100, packed angles.  Planned once per
// request like a transformation (see transformation.h).
#pragma once

#include <cstdint>

#include "geodesy/settings.h"
#include "refdata/datum_model.h"

namespace ortula {

struct DistancePlan {
    bool rangeCheck;
    std::uint16_t angleFormat;
    bool packed;
    EllipsoidAxes axes;
    int ellipsoidError;
};

// `refSystem` selects the ellipsoid: 1 to 11, 101, 102; 0 stands for 1 and
// 100 for 101.  Any nonzero `angleFormat` reads the angles as packed DMS.
void planDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                  DistancePlan& plan);

// Returns 0, or the first failure (the first point's range test before the
// second's, then the ellipsoid lookup), and then writes nothing.
int runDistance(const DistancePlan& plan, double longitude1, double latitude1, double longitude2,
                double latitude2, double& distance);

// Plan and run for one pair of points.
int measureDistance(const Settings& settings, std::uint16_t refSystem, std::uint16_t angleFormat,
                    double longitude1, double latitude1, double longitude2, double latitude2,
                    double& distance);

}  // namespace ortula
