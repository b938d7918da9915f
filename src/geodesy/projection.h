// Gauss-Krueger projection between geographic and grid coordinates.
#pragma once

#include <cstdint>

namespace ortula {

// Geographic (degrees) to grid easting/northing in metres of `coordSystem`
// (2 to 5) on `ellipsoid`.  `strip` 0 on entry asks for the strip with the
// nearest central meridian and receives the choice.
bool geotorecht(double longitude, double latitude, double& easting, double& northing,
                std::uint16_t coordSystem, std::uint16_t ellipsoid, std::uint16_t& strip);

// Grid easting/northing (strip in the millions) to geographic degrees.
bool rechttogeo(double easting, double northing, double& longitude, double& latitude,
                std::uint16_t coordSystem, std::uint16_t ellipsoid);

// Moves a grid point into strip `strip` (0 = nearest, which is written
// back) of the same grid and ellipsoid.  A result within 10 m of the given
// easting returns the given point unchanged.
bool rechttorecht(double easting, double northing, double& eastingOut, double& northingOut,
                  std::uint16_t coordSystem, std::uint16_t ellipsoid, std::uint16_t& strip);

}  // namespace ortula
