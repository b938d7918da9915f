// meritrans: a grid point into another strip of the same grid and ellipsoid.
#include "ortula32.h"

#include "geodesy/bmn.h"
#include "geodesy/projection.h"
#include "geodesy/range_check.h"
#include "interface/module_state.h"
#include "refdata/coordinate_systems.h"

extern "C" ortula_logical ORTULA_CALL meritrans(double eastIn, double northIn, double* eastOut,
                                                double* northOut, ortula_number coordSystem,
                                                ortula_number refSystem, ortula_number strip) {
    using namespace ortula;
    if (moduleState.rangeCheck && !range(eastIn, northIn, coordSystem, coordSystem, 0))
        return ORTULA_FALSE;

    // 0 is the system's default ellipsoid (systems 2 to 5 only); 100 the
    // first user ellipsoid.
    ortula_number ref = refSystem;
    if (ref == 0 && coordSystem >= ORTULA_GK3 && coordSystem <= ORTULA_BMN)
        ref = defaultReferenceSystem(coordSystem);
    else if (ref == ORTULA_REF_USER)
        ref = 101;

    double x = eastIn;
    double y = northIn;
    if (coordSystem >= ORTULA_GEOGRAPHIC && coordSystem <= ORTULA_GK6) {
        // The geographic system goes on to the strip change too, which
        // refuses it for want of grid constants.
        if (!rechttorecht(x, y, x, y, coordSystem, ref, strip)) return ORTULA_FALSE;
    } else if (coordSystem == ORTULA_BMN) {
        // Through the Gauss-Krueger form; strip 0 becomes the nearest strip,
        // and gktobmn brings any strip change back into BMN strips 1 to 3.
        if (!bmntogk(x, y, x, y)) return ORTULA_FALSE;
        if (!rechttorecht(x, y, x, y, coordSystem, ref, strip)) return ORTULA_FALSE;
        if (!gktobmn(x, y, x, y, coordSystem, ref, strip)) return ORTULA_FALSE;
    } else {
        fail(82);
        return ORTULA_FALSE;
    }
    *eastOut = x;
    *northOut = y;
    return ORTULA_TRUE;
}
