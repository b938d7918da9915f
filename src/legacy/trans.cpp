// trans: one point from one coordinate system and datum into another.
#include "geodesy/transformation.h"
#include "legacy/module_state.h"
#include "ortula32.h"

extern "C" ortula_logical ORTULA_CALL trans(double eastIn, double northIn,
                                            ortula_number coordSystemIn, ortula_number refSystemIn,
                                            ortula_number angleFormatIn, double* eastOut,
                                            double* northOut, ortula_number coordSystemOut,
                                            ortula_number refSystemOut,
                                            ortula_number angleFormatOut, ortula_number strip) {
    using namespace ortula;
    // These seven numbers are the cache key. A call that differs from the previous one in any of
    // them, or that follows a settings change, rebuilds the plan.
    const TransRequest request{coordSystemIn, refSystemIn,    angleFormatIn, coordSystemOut,
                               refSystemOut,  angleFormatOut, strip};
    // The lambda runs only when a new plan is needed. It writes straight into the cache's own plan
    // and reads the current settings, range switch and user datum included.
    const TransPlan& plan = moduleState.transPlan.get(
        request, moduleState.settingsVersion,
        [&](TransPlan& p) { planTransformation(moduleState.settings, request, p); });
    TransResult result;
    // result is read only on success. On any error both outputs keep the caller's values, and
    // report stores the number for fehler; a later success does not clear it.
    const int error = runExportTransformation(plan, eastIn, northIn, result);
    if (error == 0) {
        *eastOut = result.x;
        *northOut = result.y;
    }
    return report(error);
}
