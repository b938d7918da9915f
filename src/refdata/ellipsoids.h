// Semi-axes of the ellipsoids 1 to 11 and of the two user ellipsoids.
#pragma once

#include <cstdint>

namespace ortula {

struct EllipsoidAxes {
    double a;  // semi-major axis, metres
    double b;  // semi-minor axis, metres
};

// The built-in ellipsoids 1 to 11 (index 0 is ellipsoid 1).  Both axes are
// stored as published and used as they stand: b is never derived from a
// flattening, which would differ in the last decimals.  Ellipsoid k carries
// reference system k, so Bessel 1841 appears once for each of the five
// Bessel datums, and GRS 80 and WGS 84 stay two rows that differ only in b.
inline constexpr EllipsoidAxes kBuiltInEllipsoids[] = {
    {6377397.155, 6356078.9628},  //  1 Bessel 1841
    {6378388.0, 6356911.946},     //  2 International 1924 (Hayford)
    {6378245.0, 6356863.0188},    //  3 Krassowsky 1940
    {6378137.0, 6356752.31414},   //  4 GRS 80
    {6377397.155, 6356078.9628},  //  5 Bessel 1841
    {6378249.145, 6356514.87},    //  6 Clarke 1880
    {6377397.155, 6356078.9628},  //  7 Bessel 1841
    {6377397.155, 6356078.9628},  //  8 Bessel 1841
    {6377397.155, 6356078.9628},  //  9 Bessel 1841
    {6378137.0, 6356752.314245},  // 10 WGS 84
    {6378135.0, 6356750.520016},  // 11 WGS 72
};
inline constexpr std::uint16_t kBuiltInEllipsoidCount =
    sizeof kBuiltInEllipsoids / sizeof kBuiltInEllipsoids[0];

inline constexpr bool isBuiltInEllipsoid(std::uint16_t ellipsoid) {
    return ellipsoid >= 1 && ellipsoid <= kBuiltInEllipsoidCount;
}

// a and b in metres for ellipsoid 1 to 11, 101 or 102 (the user ellipsoids,
// read from the stored user datum).  Fails with 061 (101 absent), 060 (102
// absent) or 062 (any other number) and writes nothing.
bool konstellipsoid(std::uint16_t ellipsoid, double& a, double& b);

}  // namespace ortula
