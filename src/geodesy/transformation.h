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
#include <type_traits>

#include "geodesy/angle_formats.h"
#include "geodesy/bmn.h"
#include "geodesy/range_check.h"
#include "geodesy/datum.h"
#include "geodesy/plausibility.h"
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

// The steps a plan makes, as a set of bits.  The common shapes run a copy
// of the chain made for them, with the tests of the steps they do not make
// compiled away; every other shape runs the chain that reads its flags from
// the plan (kAnyShape).
enum TransStep : unsigned {
    kRangeTestStep = 1u << 0,
    kPackedInStep = 1u << 1,
    kBmnInStep = 1u << 2,
    kStripChangeStep = 1u << 3,
    kInverseStep = 1u << 4,
    kDatumStep = 1u << 5,
    kForwardStep = 1u << 6,
    kBmnOutStep = 1u << 7,
    kPackedOutStep = 1u << 8,
    kPlannedFailure = 1u << 9,  // a lookup failed, or a system is out of range
    kPlausibilityStep = 1u << 10,
};
constexpr unsigned kAnyShape = 1u << 31;
// The chain that reads its flags from the plan but never makes the
// plausibility tests: the exports', whose settings never ask for them.
constexpr unsigned kUncheckedShape = 1u << 30;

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
    PlausibilityPlan plausibility;
};

// The steps of plan `p` as TransStep bits.
unsigned shapeOf(const TransPlan& p);

// Plans `request` under `settings`.  Never fails: failures wait in the plan.
void planTransformation(const Settings& settings, const TransRequest& request, TransPlan& plan);

// The plan as a value.  A loop over many points keeps it in a local of its
// own, which no store through the caller's output pointers can reach, so
// the compiler may hold its constants in registers.
inline TransPlan plannedTransformation(const Settings& settings, const TransRequest& request) {
    TransPlan plan;
    planTransformation(settings, request, plan);
    return plan;
}

// Whether shape `Shape` makes `step`; for kAnyShape the plan's own flag.
template <unsigned Shape>
constexpr bool makes(unsigned step, bool planned) {
    if constexpr (Shape == kAnyShape) {
        return planned;
    } else if constexpr (Shape == kUncheckedShape) {
        return step != kPlausibilityStep && planned;
    } else {
        return (Shape & step) != 0;
    }
}

// Converts one point.  Returns 0, or the number of the first failing step,
// and then writes nothing.  `Shape` is kAnyShape or shapeOf(p).
template <unsigned Shape>
inline int runTransformationAs(const TransPlan& p, double x, double y, TransResult& result) {
    // A planned failure is reported by the first point that reaches its step.
    constexpr bool mayFail = makes<Shape>(kPlannedFailure, true);

    const bool checked = makes<Shape>(kPlausibilityStep, p.plausibility.any);
    // The plausibility and range tests see the point as the caller wrote
    // it, packed or not.
    if (checked) {
        if (const int error = testInput(p.plausibility, x, y)) return error;
    }
    if (makes<Shape>(kRangeTestStep, p.rangeCheck)) {
        if (const int error = range(x, y, p.coordSystemIn, p.coordSystemOut, p.angleFormatIn))
            return error;
    }
    if (makes<Shape>(kPackedInStep, p.packedIn)) {
        x = gradtodezi(x);
        y = gradtodezi(y);
    }
    if (mayFail && p.systemError) return p.systemError;
    // The areas of use are tested wherever the chain holds the point as
    // longitude and latitude on its input datum.
    const bool areaTest = checked && p.plausibility.areaCount != 0;
    if (areaTest && p.coordSystemIn == kGeographic) {
        if (const int error = testAreas(p.plausibility, x, y)) return error;
    }

    // The working pair (x, y): every step reads it before it writes it.
    if (makes<Shape>(kBmnInStep, p.bmnIn)) {
        if (const int error = bmntogk(x, y, x, y)) return error;
    }
    std::uint16_t strip = 0;
    if (makes<Shape>(kStripChangeStep, p.stripChangeOnly)) {
        if (mayFail && p.forwardError) return p.forwardError;
        if (areaTest) {
            double longitude, latitude;
            projectToGeographic(p.forward, x, y, longitude, latitude);
            if (const int error = testAreas(p.plausibility, longitude, latitude)) return error;
        }
        const GridPoint moved = moveToStrip(p.forward, x, y, p.strip);
        if (checked) {
            if (const int error = testResult(p.plausibility, moved.easting)) return error;
        }
        x = moved.easting;
        y = moved.northing;
        strip = moved.strip;
    } else {
        if (makes<Shape>(kInverseStep, p.inverseStep)) {
            if (mayFail && p.inverseError) return p.inverseError;
            projectToGeographic(p.inverse, x, y, x, y);
            if (areaTest) {
                if (const int error = testAreas(p.plausibility, x, y)) return error;
            }
        }
        if (makes<Shape>(kDatumStep, p.datumStep)) {
            if (mayFail && p.datumError) return p.datumError;
            if (const int error = shiftDatum(p.datum, x, y, x, y)) return error;
        }
        if (makes<Shape>(kForwardStep, p.forwardStep)) {
            if (mayFail && p.forwardError) return p.forwardError;
            const GridPoint projected = projectToGrid(p.forward, x, y, p.strip);
            if (checked) {
                if (const int error = testResult(p.plausibility, projected.easting)) return error;
            }
            x = projected.easting;
            y = projected.northing;
            strip = projected.strip;
        }
    }
    if (makes<Shape>(kBmnOutStep, p.bmnOut)) {
        if (const int error = toBmn(p.forward, x, y, strip, x, y)) return error;
        strip = bmnStripFor(strip);
    }
    if (makes<Shape>(kPackedOutStep, p.packedOut)) {
        x = dezitograd(x);
        y = dezitograd(y);
    }
    result = {x, y, strip};
    return 0;
}

// Calls `run` with the plan's shape as a compile-time constant
// (std::integral_constant): one of the common shapes, or kAnyShape.
template <typename Run>
decltype(auto) withShape(const TransPlan& p, Run&& run) {
    switch (shapeOf(p)) {
        case kForwardStep:
            return run(std::integral_constant<unsigned, kForwardStep>{});
        case kInverseStep:
            return run(std::integral_constant<unsigned, kInverseStep>{});
        case kStripChangeStep:
            return run(std::integral_constant<unsigned, kStripChangeStep>{});
        case kDatumStep:
            return run(std::integral_constant<unsigned, kDatumStep>{});
        case kInverseStep | kDatumStep | kForwardStep:
            return run(
                std::integral_constant<unsigned, kInverseStep | kDatumStep | kForwardStep>{});
        case kForwardStep | kBmnOutStep:
            return run(std::integral_constant<unsigned, kForwardStep | kBmnOutStep>{});
        default:
            return run(std::integral_constant<unsigned, kAnyShape>{});
    }
}

// Converts one point by the chain that reads the plan's flags.  A loop
// over many points picks its chain once (withShape).
inline int runTransformation(const TransPlan& p, double x, double y, TransResult& result) {
    return runTransformationAs<kAnyShape>(p, x, y, result);
}

// The same for the exports, without the plausibility tests they never ask
// for.  The made-to-measure copies give the same numbers, but where an
// infinite input makes two NaNs meet, the NaN that comes out depends on
// the order the compiler gives the operands (for 32-bit x86 even on the
// code around it), and the DLLs' NaNs stay as they were.
inline int runExportTransformation(const TransPlan& p, double x, double y, TransResult& result) {
    return runTransformationAs<kUncheckedShape>(p, x, y, result);
}

// Plan and run for one point.
int transform(const Settings& settings, const TransRequest& request, double x, double y,
              TransResult& result);

}  // namespace ortula
