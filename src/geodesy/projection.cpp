// The projection routines by number: lookups, then the series of
// gauss_krueger_series.h.
#include "geodesy/projection.h"

#include "geodesy/ellipsoid.h"

namespace ortula {

int prepareProjection(std::uint16_t coordSystem, std::uint16_t ellipsoid, const UserDatum& user,
                      Projection& projection) {
    // Written in place: a copy through a local record costs a stalled load
    // per call, which shows on the cheap paths.
    if (const int error = konstkoordsys(coordSystem, projection.grid)) return error;
    return lookUpEllipsoid(ellipsoid, user, projection.ellipsoid);
}

int geotorecht(double longitude, double latitude, std::uint16_t coordSystem,
               std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
               GridPoint& result) {
    Projection p;
    if (const int error = prepareProjection(coordSystem, ellipsoid, user, p)) return error;
    result = projectToGrid(p, longitude, latitude, strip);
    return 0;
}

int rechttogeo(double easting, double northing, std::uint16_t coordSystem, std::uint16_t ellipsoid,
               const UserDatum& user, double& longitude, double& latitude) {
    Projection p;
    if (const int error = prepareProjection(coordSystem, ellipsoid, user, p)) return error;
    projectToGeographic(p, easting, northing, longitude, latitude);
    return 0;
}

int rechttorecht(double easting, double northing, std::uint16_t coordSystem,
                 std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
                 GridPoint& result) {
    Projection p;
    if (const int error = prepareProjection(coordSystem, ellipsoid, user, p)) return error;
    result = moveToStrip(p, easting, northing, strip);
    return 0;
}

}  // namespace ortula
