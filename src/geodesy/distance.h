// Distance between two geographic points on an ellipsoid.
#pragma once

#include <cstdint>

#include "refdata/datum_model.h"

namespace ortula {

// Great-circle angle times a radius weighted between b (along a meridian)
// and a (due east or west) by the direction at the first point.  Degrees in,
// metres out.
double distanceOn(const EllipsoidAxes& axes, double longitude1, double latitude1, double longitude2,
                  double latitude2);

// The same on ellipsoid `ellipsoid` (1 to 11, 101, 102).  Returns 0, or the
// ellipsoid lookup's number (060 to 062) and then writes nothing.
int strecke(double longitude1, double latitude1, double longitude2, double latitude2,
            std::uint16_t ellipsoid, const UserDatum& user, double& distance);

}  // namespace ortula
