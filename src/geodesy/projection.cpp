// The constants of a projection, looked up by number; the series that run
// on them are those of gauss_krueger_series.h.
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

}  // namespace ortula
