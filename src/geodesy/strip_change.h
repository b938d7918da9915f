// A grid point into another strip of the same grid and ellipsoid, planned
// once per request like a transformation (see transformation.h).
#pragma once

#include <cstdint>

#include "geodesy/projection.h"
#include "geodesy/settings.h"

namespace ortula {

struct StripChangePlan {
    std::uint16_t coordSystem;
    bool rangeCheck;
    int systemError;  // 082 for a system outside 1 to 5, else 0
    bool bmn;
    std::uint16_t strip;  // the target strip
    Projection projection;
    int projectionError;
};

// `refSystem` 0 is the system's default (systems 2 to 5), 100 the user
// datum's ellipsoid 101.  Never fails: failures wait in the plan.
void planStripChange(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                     std::uint16_t strip, StripChangePlan& plan);

// Moves one point.  Returns 0, or the number of the first failing step, and
// then writes nothing.
int runStripChange(const StripChangePlan& plan, double easting, double northing, double& eastingOut,
                   double& northingOut);

// Plan and run for one point.
int changeStrip(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                std::uint16_t strip, double easting, double northing, double& eastingOut,
                double& northingOut);

}  // namespace ortula
