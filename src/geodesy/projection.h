// Gauss-Krueger projection between geographic and grid coordinates.
//
// Each German routine looks its constants up by number and runs one of the
// three kernels below.  Callers that convert many points with the same
// constants prepare a Projection once and call the kernels directly.
#pragma once

#include <cstdint>

#include "refdata/coordinate_systems.h"
#include "refdata/datum_model.h"

namespace ortula {

// What both directions derive from the two semi-axes.
struct EllipsoidTerms {
    double secondEccentricity2;  // e'^2
    double polarRadius;          // c = a^2 / b, radius of curvature at the pole
    double n;                    // third flattening (a - b) / (a + b)
    double n2;
    double alpha;  // mean radius of the meridian arc series
};

constexpr EllipsoidTerms ellipsoidTerms(double a, double b) {
    EllipsoidTerms t{};
    t.secondEccentricity2 = ((a - b) / b) * ((a + b) / b);
    t.polarRadius = (a / b) * a;
    t.n = (a - b) / (a + b);
    t.n2 = t.n * t.n;
    t.alpha = ((1 + 0.25 * t.n2) / (1 + t.n)) * a;
    return t;
}

// The constants of one grid on one ellipsoid.
struct Projection {
    Grid grid;
    EllipsoidTerms terms;
};

// A grid point and the strip it was computed in.
struct GridPoint {
    double easting;  // metres, strip number in the millions
    double northing;
    std::uint16_t strip;
};

// Looks up grid `coordSystem` (2 to 5) and `ellipsoid`, in that order.
// Returns 0, or the number of the lookup that failed (071, 060 to 062).
int prepareProjection(std::uint16_t coordSystem, std::uint16_t ellipsoid, const UserDatum& user,
                      Projection& projection);

// Geographic degrees into strip `strip`, or for 0 the strip whose central
// meridian is nearest (a point half-way stays in the lower strip).
GridPoint projectToGrid(const Projection& projection, double longitude, double latitude,
                        std::uint16_t strip);

// Easting (strip read from its millions) and northing to degrees.
void projectToGeographic(const Projection& projection, double easting, double northing,
                         double& longitude, double& latitude);

// The point moved into strip `strip` (0 = nearest).  A result within 10 m of
// the given easting returns the given point unchanged.
GridPoint moveToStrip(const Projection& projection, double easting, double northing,
                      std::uint16_t strip);

// The three routines by number: 0 or the lookup's error, nothing written
// on failure.
int geotorecht(double longitude, double latitude, std::uint16_t coordSystem,
               std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
               GridPoint& result);
int rechttogeo(double easting, double northing, std::uint16_t coordSystem, std::uint16_t ellipsoid,
               const UserDatum& user, double& longitude, double& latitude);
int rechttorecht(double easting, double northing, std::uint16_t coordSystem,
                 std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
                 GridPoint& result);

}  // namespace ortula
