// The error numbers of the library under their names.  The numbers
// themselves are those of ortula.h, so that the catalogue, the routines
// and the callers' macros cannot drift apart.
#pragma once

#include "ortula.h"

namespace ortula {

// Unscoped with int underneath, so each name converts to int without a cast and the int-returning
// routines return these names directly; every value comes from ortula.h.
enum ErrorNumber : int {
    kOk = ORTULA_OK,
    kBmnEastingLow = ORTULA_E_BMN_EASTING_LOW,
    kBmnEastingHigh = ORTULA_E_BMN_EASTING_HIGH,
    kDatumImplausible = ORTULA_E_DATUM_IMPLAUSIBLE,
    kBmnStrip = ORTULA_E_BMN_STRIP,
    // konstbezsys returns kRefSpecial for a pair with a number of 99 or above but neither 101 nor
    // 102, kRefUnknown for numbers below 99 outside 1 to 11, and kNoUserDatum when the user scale
    // is not above 0.
    kRefSpecial = ORTULA_E_REF_SPECIAL,
    kRefUnknown = ORTULA_E_REF_UNKNOWN,
    kNoUserDatum = ORTULA_E_NO_USER_DATUM,
    kNoUserTarget = ORTULA_E_NO_USER_TARGET,
    kNoUserSource = ORTULA_E_NO_USER_SOURCE,
    kEllipsoidUnknown = ORTULA_E_ELLIPSOID_UNKNOWN,
    kNotAGrid = ORTULA_E_NOT_A_GRID,
    kStripSystem = ORTULA_E_STRIP_SYSTEM,
    kSystem = ORTULA_E_SYSTEM,
    // checkUserDatum returns the first of kUserAxis to kUserScale whose group has a value outside
    // its limits.
    kUserAxis = ORTULA_E_USER_AXIS,
    kUserShift = ORTULA_E_USER_SHIFT,
    kUserRotation = ORTULA_E_USER_ROTATION,
    kUserScale = ORTULA_E_USER_SCALE,
    kGkWest = ORTULA_E_GK_WEST,
    kGkEast = ORTULA_E_GK_EAST,
    kGkSouth = ORTULA_E_GK_SOUTH,
    kGkNorth = ORTULA_E_GK_NORTH,
    kDmsLongitude = ORTULA_E_DMS_LONGITUDE,
    kDmsLatitude = ORTULA_E_DMS_LATITUDE,
    kGlobeWest = ORTULA_E_GLOBE_WEST,
    kGlobeEast = ORTULA_E_GLOBE_EAST,
    kGlobeSouth = ORTULA_E_GLOBE_SOUTH,
    kGlobeNorth = ORTULA_E_GLOBE_NORTH,
    kBmnWest = ORTULA_E_BMN_WEST,
    kBmnEast = ORTULA_E_BMN_EAST,
    kBmnSouth = ORTULA_E_BMN_SOUTH,
    kBmnNorth = ORTULA_E_BMN_NORTH,
    kLatitudeRange = ORTULA_E_LATITUDE_RANGE,
    kLongitudeRange = ORTULA_E_LONGITUDE_RANGE,
    kDmsDigits = ORTULA_E_DMS_DIGITS,
    kStripDigits = ORTULA_E_STRIP_DIGITS,
    kFarFromMeridian = ORTULA_E_FAR_FROM_MERIDIAN,
    kNoSuchStrip = ORTULA_E_NO_SUCH_STRIP,
    kLeavesStrip = ORTULA_E_LEAVES_STRIP,
    kOutsideAreaLongitude = ORTULA_E_OUTSIDE_AREA_LONGITUDE,
    kOutsideAreaLatitude = ORTULA_E_OUTSIDE_AREA_LATITUDE,
    // The refusals of parseCoordinateSystem, parseReferenceSystem and parseStrip.
    kUnknownCrs = ORTULA_E_UNKNOWN_CRS,
    kUnknownDatum = ORTULA_E_UNKNOWN_DATUM,
    kUnknownStrip = ORTULA_E_UNKNOWN_STRIP,
    kUnknownError = ORTULA_E_UNKNOWN,
};

}  // namespace ortula
