// One point from one coordinate system and datum into another: the chain of
// range test, angle formats, BMN offsets, projections and datum shift.
//
// The chain depends on the point only through its failures.  So it is
// planned once for a request (reference numbers normalised, every constant
// looked up) and run for each point; a lookup that failed is kept in the
// plan and reported by every point that reaches its step, exactly where the
// unplanned chain would have stopped.
#pragma once

#include <cstdint>

#include "geodesy/angle_formats.h"
#include "geodesy/bmn.h"
#include "geodesy/range_check.h"
#include "geodesy/datum.h"
#include "geodesy/projection.h"
#include "geodesy/settings.h"

namespace ortula {

struct TransRequest {
    std::uint16_t coordSystemIn;
    std::uint16_t refSystemIn;  // 0 = default, 99 = no datum step, 100 = user datum
    std::uint16_t angleFormatIn;
    std::uint16_t coordSystemOut;
    std::uint16_t refSystemOut;
    std::uint16_t angleFormatOut;
    std::uint16_t strip;  // 0 = nearest
};

// The result and the strip it lies in: the strip of a Gauss-Krueger or UTM
// result, BMN strip 1 to 3 for BMN, 0 for a geographic result.
struct TransResult {
    double x;
    double y;
    std::uint16_t strip;
};

struct TransPlan {
    std::uint16_t coordSystemIn;
    std::uint16_t coordSystemOut;
    std::uint16_t angleFormatIn;
    bool rangeCheck;
    bool packedIn;
    bool packedOut;
    int systemError;  // 092 for a system outside 1 to 5, else 0
    bool bmnIn;
    bool bmnOut;
    bool stripChangeOnly;  // same grid, no datum step
    bool inverseStep;
    bool datumStep;
    bool forwardStep;
    std::uint16_t strip;  // the working strip
    Projection inverse;   // grid of the input on refIn
    int inverseError;
    DatumTerms datum;
    int datumError;
    Projection forward;  // grid of the output on refOut (strip change, BMN too)
    int forwardError;
};

// Plans `request` under `settings`.  Never fails: failures wait in the plan.
void planTransformation(const Settings& settings, const TransRequest& request, TransPlan& plan);

// Converts one point.  Returns 0, or the number of the first failing step,
// and then writes nothing.
inline int runTransformation(const TransPlan& p, double x, double y, TransResult& result) {
    // The range test sees the point as the caller wrote it, packed or not.
    if (p.rangeCheck) {
        if (const int error = range(x, y, p.coordSystemIn, p.coordSystemOut, p.angleFormatIn))
            return error;
    }
    if (p.packedIn) {
        x = gradtodezi(x);
        y = gradtodezi(y);
    }
    if (p.systemError) return p.systemError;

    // The working pair (x, y): every step reads it before it writes it.
    if (p.bmnIn) {
        if (const int error = bmntogk(x, y, x, y)) return error;
    }
    std::uint16_t strip = 0;
    if (p.stripChangeOnly) {
        if (p.forwardError) return p.forwardError;
        const GridPoint moved = moveToStrip(p.forward, x, y, p.strip);
        x = moved.easting;
        y = moved.northing;
        strip = moved.strip;
    } else {
        if (p.inverseStep) {
            if (p.inverseError) return p.inverseError;
            projectToGeographic(p.inverse, x, y, x, y);
        }
        if (p.datumStep) {
            if (p.datumError) return p.datumError;
            if (const int error = shiftDatum(p.datum, x, y, x, y)) return error;
        }
        if (p.forwardStep) {
            if (p.forwardError) return p.forwardError;
            const GridPoint projected = projectToGrid(p.forward, x, y, p.strip);
            x = projected.easting;
            y = projected.northing;
            strip = projected.strip;
        }
    }
    if (p.bmnOut) {
        if (const int error = toBmn(p.forward, x, y, strip, x, y)) return error;
        strip = bmnStripFor(strip);
    }
    if (p.packedOut) {
        x = dezitograd(x);
        y = dezitograd(y);
    }
    result = {x, y, strip};
    return 0;
}

// Plan and run for one point.
int transform(const Settings& settings, const TransRequest& request, double x, double y,
              TransResult& result);

}  // namespace ortula
