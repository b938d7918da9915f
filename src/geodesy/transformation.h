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
int runTransformation(const TransPlan& plan, double x, double y, TransResult& result);

// Plan and run for one point.
int transform(const Settings& settings, const TransRequest& request, double x, double y,
              TransResult& result);

}  // namespace ortula
