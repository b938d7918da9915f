// The points every benchmark works on: realistic positions in Germany and
// Austria (longitude 6 to 17 degrees, latitude 46 to 55 degrees), drawn with
// a fixed seed so that every run times the same work, and the grid forms of
// the same points, each in its nearest strip, made with the library itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "refdata/coordinate_systems.h"

namespace ortula_bench {

// Longitude of BMN's strip 0 meridian, as the library's table stores it.
inline constexpr double kBmnMeridianZero = ortula::coordinateSystem(ortula::kBmn).grid.meridianZero;

// Bessel 1841 (reference systems 1 and 5), GRS 80 (4) and WGS 84 (10).
constexpr double kBesselA = 6377397.155;
constexpr double kBesselB = 6356078.9628;
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80B = 6356752.31414;
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84B = 6356752.314245;

// The library's degrees per radian.
constexpr double kRho = 57.29577951308238;

// Datum parameters of reference system 1 towards the common frame of
// reference systems 4 and 10 (coordinate-frame rotations).
constexpr double kShift1[3] = {582.0, 105.0, 414.0};    // metres
constexpr double kRotation1[3] = {-1.04, -0.35, 3.08};  // arc seconds
constexpr double kScalePpm1 = 8.3;

// The fixed strip of the geographic -> Gauss-Krueger benchmark.
constexpr std::uint16_t kForwardStrip = 3;

struct PointSets {
    std::size_t count = 0;

    // Geographic points, decimal degrees.  Read as reference system 1 for
    // the Gauss-Krueger and datum paths, 5 for BMN, 10 for distances.
    std::vector<double> lon, lat;
    // A second point per entry, for distances.
    std::vector<double> lon2, lat2;

    // The same points in Gauss-Krueger 3-degree strips on reference system
    // 1, each in its nearest strip (strip in the millions of the easting).
    std::vector<double> gkEast, gkNorth;
    std::vector<std::uint16_t> gkStrip;
    // The other strip next to the point: the target of the strip changes.
    std::vector<std::uint16_t> neighbourStrip;

    // UTM zone the whole chain (GK3 ref 1 -> UTM ref 10) lands in.
    std::vector<std::uint16_t> utmZone;
    // BMN strip (1 to 3) a geographic point ends up in, and whether the
    // library had to move it there from strip 0 (west of 8d50').
    std::vector<std::uint16_t> bmnStrip;
    std::vector<std::uint8_t> bmnMoved;

    // Rounds of the latitude iteration of the datum shift, per point: for
    // geographic 1 -> 4, and inside the chain (1 -> 10 on the inverse
    // projection of the grid point).
    std::vector<std::uint8_t> datumRounds;
    std::vector<std::uint8_t> chainRounds;
    // Latitude (degrees, reference system 1) the chain feeds its datum step.
    std::vector<double> chainLon, chainLat;
};

// Draws `count` points with the fixed seed and derives the rest.  Aborts
// with a message if the library refuses a point or the round counter does
// not reproduce the library's datum shift bit for bit.
PointSets makePointSets(std::size_t count);

}  // namespace ortula_bench
