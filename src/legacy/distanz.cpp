// distanz: distance in metres between two geographic points.
#include "geodesy/distance_measurement.h"
#include "legacy/module_state.h"
#include "ortula32.h"

extern "C" ortula_logical ORTULA_CALL distanz(double longitude1, double latitude1,
                                              double longitude2, double latitude2, double* distance,
                                              ortula_number refSystem,
                                              ortula_number angleFormatIn) {
    using namespace ortula;
    // The plan is fetched by reference system and angle format, together with the settings
    // version; the lambda plans from the current settings whenever get calls it.
    const DistancePlan& plan = moduleState.distancePlan.get(
        {refSystem, angleFormatIn}, moduleState.settingsVersion,
        [&](DistancePlan& p) { planDistance(moduleState.settings, refSystem, angleFormatIn, p); });
    double result;
    const int error =
        runDistance<false>(plan, longitude1, latitude1, longitude2, latitude2, result);
    // The distance is written only on success; report stores a nonzero error for fehler and turns
    // the error into the logical result.
    if (error == 0) *distance = result;
    return report(error);
}
