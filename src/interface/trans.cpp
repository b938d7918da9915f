// trans: one point from one coordinate system and datum into another.
//
// The chain is fixed by the pair of systems: a BMN input is first put into
// its Gauss-Krueger form; within one grid and one datum the point is only
// moved between strips; otherwise a grid input is taken to geographic
// coordinates, the datum shift (always geographic) follows when the datums
// differ, and a grid output is projected into the working strip; a BMN
// output is finally taken from its Gauss-Krueger form.
#include "ortula32.h"

#include "geodesy/angle_formats.h"
#include "geodesy/bmn.h"
#include "geodesy/datum.h"
#include "geodesy/projection.h"
#include "geodesy/range_check.h"
#include "interface/module_state.h"
#include "refdata/coordinate_systems.h"

namespace {

constexpr ortula_number kNoDatumStep = ORTULA_REF_NONE;  // 99
constexpr ortula_number kUserDatum = ORTULA_REF_USER;    // 100
constexpr ortula_number kUserSource = 101;
constexpr ortula_number kUserTarget = 102;

bool isCoordinateSystem(ortula_number system) {
    return system >= ORTULA_GEOGRAPHIC && system <= ORTULA_BMN;
}

bool isGrid(ortula_number system) { return system != ORTULA_GEOGRAPHIC; }

// The chain for one point on the working pair (x, y).  Every step reads its
// inputs by value before it writes, so the pair serves as input and output.
bool convert(double& x, double& y, ortula_number systemIn, ortula_number refIn,
             ortula_number systemOut, ortula_number refOut, bool datumStep, ortula_number strip) {
    using namespace ortula;
    if (systemIn == ORTULA_BMN && !bmntogk(x, y, x, y)) return false;
    if (systemIn == systemOut && isGrid(systemIn) && !datumStep) {
        if (!rechttorecht(x, y, x, y, systemOut, refOut, strip)) return false;
    } else {
        if (isGrid(systemIn) && !rechttogeo(x, y, x, y, systemIn, refIn)) return false;
        if (datumStep && !geodatum(x, y, refIn, x, y, refOut)) return false;
        if (isGrid(systemOut) && !geotorecht(x, y, x, y, systemOut, refOut, strip)) return false;
    }
    if (systemOut == ORTULA_BMN && !gktobmn(x, y, x, y, systemOut, refOut, strip)) return false;
    return true;
}

}  // namespace

extern "C" ortula_logical ORTULA_CALL trans(double eastIn, double northIn,
                                            ortula_number coordSystemIn, ortula_number refSystemIn,
                                            ortula_number angleFormatIn, double* eastOut,
                                            double* northOut, ortula_number coordSystemOut,
                                            ortula_number refSystemOut,
                                            ortula_number angleFormatOut, ortula_number strip) {
    using namespace ortula;
    const bool userTransform = refSystemIn == kUserDatum || refSystemOut == kUserDatum;
    bool datumStep = true;

    // The range test sees the point as the caller wrote it, packed or not.
    if (moduleState.rangeCheck &&
        !range(eastIn, northIn, coordSystemIn, coordSystemOut, angleFormatIn))
        return ORTULA_FALSE;

    double x = eastIn;
    double y = northIn;
    if (coordSystemIn == ORTULA_GEOGRAPHIC && angleFormatIn != ORTULA_DECIMAL_DEGREES) {
        x = gradtodezi(x);
        y = gradtodezi(y);
    }

    // Reference numbers: 99 on either side drops the datum step and leaves
    // each side on its system's default; 100 on either side means user
    // ellipsoid 101 in and 102 out; equal numbers need no datum step.
    ortula_number refIn = refSystemIn;
    ortula_number refOut = refSystemOut;
    if (refSystemIn == kNoDatumStep || refSystemOut == kNoDatumStep) {
        refIn = 0;
        refOut = 0;
        datumStep = false;
    }
    if (refIn == 0) refIn = defaultReferenceSystem(coordSystemIn);
    if (refOut == 0) refOut = defaultReferenceSystem(coordSystemOut);
    if (userTransform) {
        refIn = kUserSource;
        refOut = kUserTarget;
    }
    if (datumStep && refIn == refOut) datumStep = false;

    if (!isCoordinateSystem(coordSystemIn) || !isCoordinateSystem(coordSystemOut)) {
        fail(92);
        return ORTULA_FALSE;
    }
    if (!convert(x, y, coordSystemIn, refIn, coordSystemOut, refOut, datumStep, strip))
        return ORTULA_FALSE;

    if (coordSystemOut == ORTULA_GEOGRAPHIC && angleFormatOut != ORTULA_DECIMAL_DEGREES) {
        x = dezitograd(x);
        y = dezitograd(y);
    }
    *eastOut = x;
    *northOut = y;
    return ORTULA_TRUE;
}
