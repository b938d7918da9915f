// meritrans: a grid point into another strip of the same grid and ellipsoid.
#include "geodesy/strip_change.h"
#include "legacy/module_state.h"
#include "ortula32.h"

extern "C" ortula_logical ORTULA_CALL meritrans(double eastIn, double northIn, double* eastOut,
                                                double* northOut, ortula_number coordSystem,
                                                ortula_number refSystem, ortula_number strip) {
    using namespace ortula;
    // The plan is made again only when the coordinate system, datum or strip differs from the
    // previous call, or when bereich or transpar has changed settingsVersion since then.
    const StripChangePlan& plan = moduleState.stripChangePlan.get(
        {coordSystem, refSystem, strip}, moduleState.settingsVersion, [&](StripChangePlan& p) {
            planStripChange(moduleState.settings, coordSystem, refSystem, strip, p);
        });
    double x, y;
    const int error = runStripChange<false>(plan, eastIn, northIn, x, y);
    // On failure both outputs keep what the caller had put there, and report stores the error
    // number for fehler.
    if (error == 0) {
        *eastOut = x;
        *northOut = y;
    }
    return report(error);
}
