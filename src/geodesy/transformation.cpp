// The chain is fixed by the pair of systems: a BMN input is first put into
// its Gauss-Krueger form; within one grid and one datum the point is only
// moved between strips; otherwise a grid input is taken to geographic
// coordinates, the datum shift (always geographic) follows when the datums
// differ, and a grid output is projected into the working strip; a BMN
// output is finally taken from its Gauss-Krueger form.
#include "geodesy/transformation.h"

#include "geodesy/angle_formats.h"
#include "geodesy/bmn.h"
#include "geodesy/range_check.h"
#include "refdata/coordinate_systems.h"
#include "refdata/error_numbers.h"
#include "refdata/reference_numbers.h"

namespace ortula {

void planTransformation(const Settings& settings, const TransRequest& request, TransPlan& p) {
    // Only the flags are set in full; the constants of a step are looked up
    // only when the step is made.
    p.coordSystemIn = request.coordSystemIn;
    p.coordSystemOut = request.coordSystemOut;
    p.angleFormatIn = request.angleFormatIn;
    p.rangeCheck = settings.rangeCheck;
    p.packedIn = request.coordSystemIn == kGeographic && request.angleFormatIn != 0;
    p.packedOut = request.coordSystemOut == kGeographic && request.angleFormatOut != 0;

    // Reference numbers: 99 on either side drops the datum step, 100 on
    // either side is the user datum, 0 is the system's default.
    const ReferencePair refs = resolveReferencePair(request.refSystemIn, request.coordSystemIn,
                                                    request.refSystemOut, request.coordSystemOut);
    const std::uint16_t refIn = refs.in;
    const std::uint16_t refOut = refs.out;
    const bool datumStep = refs.datumStep;

    p.plausibility = planPlausibility(settings.plausibility, request.coordSystemIn, p.packedIn,
                                      request.coordSystemOut, request.strip, refIn, refOut);
    p.systemError = 0;
    p.bmnIn = p.bmnOut = p.stripChangeOnly = p.inverseStep = p.datumStep = p.forwardStep = false;
    p.inverseError = p.datumError = p.forwardError = 0;
    p.strip = 0;
    if (!isCoordinateSystem(request.coordSystemIn) || !isCoordinateSystem(request.coordSystemOut)) {
        p.systemError = kSystem;
        return;
    }

    const bool gridIn = request.coordSystemIn != kGeographic;
    const bool gridOut = request.coordSystemOut != kGeographic;
    p.bmnIn = request.coordSystemIn == kBmn;
    p.bmnOut = request.coordSystemOut == kBmn;
    p.strip = p.bmnOut ? bmnTargetStrip(request.strip) : request.strip;
    p.stripChangeOnly = request.coordSystemIn == request.coordSystemOut && gridIn && !datumStep;
    p.inverseStep = gridIn && !p.stripChangeOnly;
    p.datumStep = datumStep;
    p.forwardStep = gridOut && !p.stripChangeOnly;

    if (p.inverseStep)
        p.inverseError =
            prepareProjection(request.coordSystemIn, refIn, settings.userDatum, p.inverse);
    if (p.datumStep) p.datumError = prepareDatum(refIn, refOut, settings.userDatum, p.datum);
    if (gridOut)
        p.forwardError =
            prepareProjection(request.coordSystemOut, refOut, settings.userDatum, p.forward);
}

unsigned shapeOf(const TransPlan& p) {
    const bool plannedFailure =
        p.systemError != 0 || p.inverseError != 0 || p.datumError != 0 || p.forwardError != 0;
    return (p.rangeCheck ? kRangeTestStep : 0u) | (p.packedIn ? kPackedInStep : 0u) |
           (p.bmnIn ? kBmnInStep : 0u) | (p.stripChangeOnly ? kStripChangeStep : 0u) |
           (p.inverseStep ? kInverseStep : 0u) | (p.datumStep ? kDatumStep : 0u) |
           (p.forwardStep ? kForwardStep : 0u) | (p.bmnOut ? kBmnOutStep : 0u) |
           (p.packedOut ? kPackedOutStep : 0u) | (plannedFailure ? kPlannedFailure : 0u) |
           (p.plausibility.any ? kPlausibilityStep : 0u);
}

int transform(const Settings& settings, const TransRequest& request, double x, double y,
              TransResult& result) {
    TransPlan plan;
    planTransformation(settings, request, plan);
    return runTransformation(plan, x, y, result);
}

}  // namespace ortula
