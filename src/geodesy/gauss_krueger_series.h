// The Gauss-Krueger (transverse Mercator) series in closed form: a
// truncated series for the meridian arc and power series in the longitude
// difference (forward) or the reduced easting (inverse) up to the fifth
// power.  No iteration anywhere.  Every formula keeps its grouping: the
// results are defined to the last bit, not just to the millimetre.
//
// Inline, so that a loop over many points with the same constants runs
// without calls, and with constants known at compile time folds them.
#pragma once

#include <cmath>
#include <cstdint>

#include "geodesy/constants.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/whole_numbers.h"
#include "refdata/coordinate_systems.h"

namespace ortula {

constexpr double kFalseEasting = 500000;    // metres on the central meridian
constexpr double kStripMillions = 1000000;  // easting = strip * 1e6 + ...

// A whole number of strips as the 16-bit strip number: its low 16 bits.
// NaN and infinities (a longitude that is no longitude) give strip 0.
inline std::uint16_t stripNumber(double strips) {
    if (!std::isfinite(strips)) return 0;
    return static_cast<std::uint16_t>(std::fmod(std::trunc(strips), 65536.0));
}

// The strip whose central meridian is nearest to the longitude.  A point
// exactly half-way stays in the lower-numbered strip; west of strip 0's
// meridian (d < 0) the rounding step never fires.
inline std::uint16_t nearestStrip(double longitude, const Grid& grid) {
    const double d = longitude - grid.meridianZero;
    std::uint16_t strip = stripNumber(std::fabs(d) / grid.stripWidth);
    const double r = d - strip * grid.stripWidth;
    if (std::fabs(r - grid.stripWidth) < r) strip = static_cast<std::uint16_t>(strip + 1);
    return strip;
}

// x * m0.  On the Gauss-Krueger and BMN grids m0 is 1 and the product is x
// itself, to the bit: skipping it shortens the forward's last steps.
inline double scaled(double x, double m0) { return m0 == 1 ? x : x * m0; }

// Forward projection into strip `strip`: longitude/latitude in degrees to
// easting (strip in the millions) and northing in metres.
inline void forward(double longitude, double latitude, std::uint16_t strip, const Grid& grid,
                    const Ellipsoid& e, double& easting, double& northing) {
    const double n = e.n;
    const double n2 = e.n2;

    // Meridian arc from the equator, series in n to third order.  The
    // coefficient 35/48 is carried as 0.7291666667 (ten decimals).
    const double B = latitude / rho;
    const double beta = n * (1.5 - 0.5625 * n2);
    const double gamma = 0.9375 * n2;
    const double delta = (0.7291666667 * n2) * n;
    const double G =
        (((B - beta * std::sin(2 * B)) + gamma * std::sin(4 * B)) - delta * std::sin(6 * B)) *
        e.alpha;

    const double sB = std::sin(B);
    const double cB = std::cos(B);
    const double eta2 = e.secondEccentricity2 * (cB * cB);
    const double t2 = (sB / cB) * (sB / cB);
    const double cB2 = cB * cB;
    const double y1 = (e.polarRadius / std::sqrt(1 + eta2)) * cB;  // N cos B
    const double x2 = (y1 * sB) / 2;
    const double x4 = ((x2 * cB2) / 12) * ((5 - t2) + 9 * eta2);
    const double y3 = ((y1 / 6) * cB2) * ((1 - t2) + eta2);
    const double y5 = ((y1 / 120) * (cB2 * cB2)) * ((5 - 18 * t2) + t2 * t2);

    // Longitude difference from the strip's central meridian, radians.
    const double l = ((longitude - grid.meridianZero) - strip * grid.stripWidth) / rho;
    const double y = (y1 * l + y3 * std::pow(l, 3)) + y5 * std::pow(l, 5);
    const double x = x2 * (l * l) + x4 * std::pow(l, 4);

    easting = (scaled(y, grid.scaleFactor) + kFalseEasting) + strip * kStripMillions;
    northing = scaled(x + G, grid.scaleFactor);
}

// x / m0.  On the Gauss-Krueger grids m0 is 1 and the quotient is x
// itself: skipping the division takes it off the inverse's critical path.
inline double unscaled(double x, double m0) { return m0 == 1 ? x : x / m0; }

// How the inverse forms eta^2 = e'^2 cos^2 Bf.  The strip change groups the
// product differently from the plain inverse, and the last bit shows it.
enum class EtaGrouping { CosineSquaredFirst, EccentricityFirst };

// Inverse projection: easting (strip in the millions) and northing to
// longitude and latitude in degrees, through the footpoint latitude.
inline void inverse(double easting, double northing, const Grid& grid, const Ellipsoid& e,
                    EtaGrouping grouping, double& longitude, double& latitude) {
    // The strip from the millions of the easting; an easting below one
    // million belongs to strip 0.  Taken as a whole number of any size.
    const double strip = integerPart(easting * 0.000001);
    const double centralMeridian = strip * grid.stripWidth + grid.meridianZero;
    const double y =
        unscaled(remainderOf(easting, kStripMillions) - kFalseEasting, grid.scaleFactor);

    // Footpoint latitude in closed form: the inverse meridian-arc series,
    // with 151/96 carried as 1.572916667 (nine decimals).
    const double n = e.n;
    const double n2 = e.n2;
    const double betaF = n * (1.5 - 0.84375 * n2);
    const double gammaF = 1.3125 * n2;
    const double deltaF = (1.572916667 * n2) * n;
    const double sigma = unscaled(northing, grid.scaleFactor) / e.alpha;
    const double Bf = ((sigma + betaF * std::sin(2 * sigma)) + gammaF * std::sin(4 * sigma)) +
                      deltaF * std::sin(6 * sigma);

    const double sF = std::sin(Bf);
    const double cF = std::cos(Bf);
    const double eta2 = grouping == EtaGrouping::CosineSquaredFirst
                            ? e.secondEccentricity2 * (cF * cF)
                            : (e.secondEccentricity2 * cF) * cF;
    const double Nf = e.polarRadius / std::sqrt(1 + eta2);
    const double t2 = (sF / cF) * (sF / cF);
    const double k = 1 / cF;
    const double h = (0.5 * k) * sF;  // tan(Bf) / 2
    const double p3 = -(k / 6) * ((1 + 2 * t2) + eta2);
    const double q4 = (h / 12) * (((5 + 3 * t2) + 6 * eta2) - (6 * t2) * eta2);
    const double q2 = -h * (1 + eta2);
    const double p5 = (k / 120) * ((5 + 28 * t2) + (24 * t2) * t2);

    const double u = y / Nf;
    const double dB = q2 * (u * u) + q4 * std::pow(u, 4);
    const double dL = (k * u + p3 * std::pow(u, 3)) + p5 * std::pow(u, 5);

    longitude = centralMeridian + dL * rho;
    latitude = (Bf + dB) * rho;
}

}  // namespace ortula
