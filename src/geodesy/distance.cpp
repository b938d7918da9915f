/*
 * Looks up an ellipsoid's axes by number, then measures between two points in decimal degrees,
 * with no range tests or packed angles.
 */
#include "geodesy/distance.h"

#include "refdata/ellipsoids.h"

namespace ortula {

int strecke(double longitude1, double latitude1, double longitude2, double latitude2,
            std::uint16_t ellipsoid, const UserDatum& user, double& distance) {
    EllipsoidAxes axes;
    // On a failed lookup its number is returned and distance is left unwritten.
    if (const int error = konstellipsoid(ellipsoid, user, axes)) return error;
    distance = distanceOn(axes, longitude1, latitude1, longitude2, latitude2);
    return 0;
}

}  // namespace ortula
