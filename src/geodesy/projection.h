// Gauss-Krueger projection between geographic and grid coordinates.
//
// A Projection holds the constants of one grid on one ellipsoid, looked up
// once by number (prepareProjection); the three kernels below run on it, so
// that callers converting many points with the same constants look them up
// only once.
#pragma once

#include <cmath>
#include <cstdint>

#include "geodesy/gauss_krueger_series.h"
#include "refdata/coordinate_systems.h"
#include "refdata/datum_model.h"

namespace ortula {

// The constants of one grid on one ellipsoid.
struct Projection {
    Grid grid;
    Ellipsoid ellipsoid;
};

// A grid point and the strip it was computed in.
struct GridPoint {
    double easting;  // metres, strip number in the millions
    double northing;
    std::uint16_t strip;
};

// Looks up grid `coordSystem` (2 to 5) and `ellipsoid`, in that order.
// Returns 0, or the number of the lookup that failed (071, 060 to 062); the
// projection is then not to be used.
int prepareProjection(std::uint16_t coordSystem, std::uint16_t ellipsoid, const UserDatum& user,
                      Projection& projection);

// Geographic degrees into strip `strip`, or for 0 the strip whose central
// meridian is nearest (a point half-way stays in the lower strip).  A strip
// named by the caller is used as it is, however far away.
inline GridPoint projectToGrid(const Projection& p, double longitude, double latitude,
                               std::uint16_t strip) {
    if (strip == 0) strip = nearestStrip(longitude, p.grid);
    GridPoint result;
    forward(longitude, latitude, strip, p.grid, p.ellipsoid, result.easting, result.northing);
    result.strip = strip;
    return result;
}

// Easting (strip read from its millions) and northing to degrees.
inline void projectToGeographic(const Projection& p, double easting, double northing,
                                double& longitude, double& latitude) {
    inverse(easting, northing, p.grid, p.ellipsoid, EtaGrouping::CosineSquaredFirst, longitude,
            latitude);
}

// Within this distance of the given easting, a strip change is taken to
// have stayed in the same strip and returns the point as given.  A real
// change moves the easting by at least a million (the strip digit); staying
// put moves it only by the round-trip error of the series.
constexpr double kSameStripTolerance = 10.0;

// The point moved into strip `strip` (0 = nearest).  A result within 10 m of
// the given easting returns the given point unchanged.
inline GridPoint moveToStrip(const Projection& p, double easting, double northing,
                             std::uint16_t strip) {
    double longitude, latitude;
    inverse(easting, northing, p.grid, p.ellipsoid, EtaGrouping::EccentricityFirst, longitude,
            latitude);
    if (strip == 0) strip = nearestStrip(longitude, p.grid);
    GridPoint result;
    forward(longitude, latitude, strip, p.grid, p.ellipsoid, result.easting, result.northing);
    if (std::fabs(easting - result.easting) < kSameStripTolerance) {
        // Same strip: hand back the given point bit for bit rather than its
        // round trip through the two series.
        result.easting = easting;
        result.northing = northing;
    }
    result.strip = strip;
    return result;
}

}  // namespace ortula
