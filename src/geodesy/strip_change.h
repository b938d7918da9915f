// A grid point into another strip of the same grid and ellipsoid, planned
// once per request like a transformation (see transformation.h).
#pragma once

#include <cstdint>

#include "geodesy/bmn.h"
#include "geodesy/plausibility.h"
#include "geodesy/range_check.h"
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
    PlausibilityPlan plausibility;
};

// `refSystem` 0 is the system's default, 100 the user datum's ellipsoid
// 101.  Never fails: failures wait in the plan.
void planStripChange(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                     std::uint16_t strip, StripChangePlan& plan);

// The plan as a value, for loops over many points (see transformation.h).
inline StripChangePlan plannedStripChange(const Settings& settings, std::uint16_t coordSystem,
                                          std::uint16_t refSystem, std::uint16_t strip) {
    StripChangePlan plan;
    planStripChange(settings, coordSystem, refSystem, strip, plan);
    return plan;
}

// The areas of use for a grid point in its Gauss-Krueger form.
inline int testAreaOf(const StripChangePlan& p, double easting, double northing) {
    if (p.plausibility.areaCount == 0) return 0;
    double longitude, latitude;
    projectToGeographic(p.projection, easting, northing, longitude, latitude);
    return testAreas(p.plausibility, longitude, latitude);
}

// Moves one point.  Returns 0, or the number of the first failing step, and
// then writes nothing.  The exports, which never ask for the plausibility
// tests, run it without them (Checked false; see runExportTransformation).
template <bool Checked = true>
inline int runStripChange(const StripChangePlan& p, double easting, double northing,
                          double& eastingOut, double& northingOut) {
    const bool checked = Checked && p.plausibility.any;
    if (checked) {
        if (const int error = testInput(p.plausibility, easting, northing)) return error;
    }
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
        if (checked) {
            if (const int error = testAreaOf(p, x, y)) return error;
        }
        const GridPoint moved = moveToStrip(p.projection, x, y, p.strip);
        if (const int error = toBmn(p.projection, moved.easting, moved.northing, moved.strip, x, y))
            return error;
    } else {
        if (p.projectionError) return p.projectionError;
        if (checked) {
            if (const int error = testAreaOf(p, x, y)) return error;
        }
        const GridPoint moved = moveToStrip(p.projection, x, y, p.strip);
        if (checked) {
            if (const int error = testResult(p.plausibility, moved.easting)) return error;
        }
        x = moved.easting;
        y = moved.northing;
    }
    eastingOut = x;
    northingOut = y;
    return 0;
}

// Plan and run for one point.
int changeStrip(const Settings& settings, std::uint16_t coordSystem, std::uint16_t refSystem,
                std::uint16_t strip, double easting, double northing, double& eastingOut,
                double& northingOut);

}  // namespace ortula
