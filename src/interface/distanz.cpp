// distanz: distance in metres between two geographic points.
#include "ortula32.h"

#include "geodesy/angle_formats.h"
#include "geodesy/distance.h"
#include "geodesy/range_check.h"
#include "interface/module_state.h"

// Returns ORTULA_FALSE when the range test or strecke fails, and only then leaves *distance
// untouched; the range test runs only while moduleState.rangeCheck is set.
extern "C" ortula_logical ORTULA_CALL distanz(double longitude1, double latitude1,
                                              double longitude2, double latitude2, double* distance,
                                              ortula_number refSystem,
                                              ortula_number angleFormatIn) {
    using namespace ortula;
    // Both points as received, the first first: only its error is reported
    // when both are bad.
    if (moduleState.rangeCheck &&
        (!range(longitude1, latitude1, ORTULA_GEOGRAPHIC, ORTULA_GEOGRAPHIC, angleFormatIn) ||
         !range(longitude2, latitude2, ORTULA_GEOGRAPHIC, ORTULA_GEOGRAPHIC, angleFormatIn)))
        return ORTULA_FALSE;

    // Ellipsoid number handed to strecke: 0 becomes ellipsoid 1, the user reference
    // ORTULA_REF_USER becomes user ellipsoid 101, and any other number passes through unchanged.
    ortula_number ellipsoid = refSystem;
    if (ellipsoid == 0)
        ellipsoid = 1;
    else if (ellipsoid == ORTULA_REF_USER)
        ellipsoid = 101;

    // Every format other than decimal degrees is unpacked, all four values alike, after the range
    // test has seen them packed.
    if (angleFormatIn != ORTULA_DECIMAL_DEGREES) {
        longitude1 = gradtodezi(longitude1);
        latitude1 = gradtodezi(latitude1);
        longitude2 = gradtodezi(longitude2);
        latitude2 = gradtodezi(latitude2);
    }
    // A local result, so a failing strecke writes nothing through the caller's pointer.
    double result;
    if (!strecke(longitude1, latitude1, longitude2, latitude2, result, ellipsoid))
        return ORTULA_FALSE;
    *distance = result;
    return ORTULA_TRUE;
}
