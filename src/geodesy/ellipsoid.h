// An ellipsoid of revolution: its two semi-axes and every term the
// projection series and the datum shift derive from them, each formed once
// and in one grouping.  The terms of the built-in ellipsoids are evaluated
// at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "refdata/datum_model.h"
#include "refdata/reference_systems.h"

namespace ortula {

struct Ellipsoid {
    double a;  // semi-major axis, metres
    double b;  // semi-minor axis, metres
    // The first eccentricity squared in two forms that differ in the last
    // bit on most ellipsoids (Bessel, Hayford, Clarke, WGS 84 among them).
    // The datum shift builds the geocentric point on the source ellipsoid
    // with the form taken from the axes, and leaves the target through
    // e'^2 / (1 + e'^2), the form its latitude iteration is written in.
    // Results are defined to the bit, so neither stands in for the other.
    double eccentricity2;            // e^2 = (a - b)/a * (a + b)/a
    double eccentricity2FromSecond;  // e^2 = e'^2 / (1 + e'^2)
    double secondEccentricity2;      // e'^2 = (a - b)/b * (a + b)/b
    double polarRadius;              // c = a^2 / b, radius of curvature at the pole
    double n;                        // third flattening (a - b) / (a + b)
    double n2;                       // n^2
    double alpha;  // mean radius of the meridian arc series, (1 + n^2/4) / (1 + n) * a
};

// The ellipsoid with semi-axes `axes`.  Each quotient is taken of the
// differences and sums as written: (a - b)/b * (a + b)/b, not (a^2 - b^2)/b^2.
constexpr Ellipsoid ellipsoidOf(const EllipsoidAxes& axes) {
    const double a = axes.a;
    const double b = axes.b;
    Ellipsoid e{};
    e.a = a;
    e.b = b;
    e.eccentricity2 = ((a - b) / a) * ((a + b) / a);
    e.secondEccentricity2 = ((a - b) / b) * ((a + b) / b);
    e.eccentricity2FromSecond = e.secondEccentricity2 / (1 + e.secondEccentricity2);
    e.polarRadius = (a / b) * a;
    e.n = (a - b) / (a + b);
    e.n2 = e.n * e.n;
    e.alpha = ((1 + 0.25 * e.n2) / (1 + e.n)) * a;
    return e;
}

// Ellipsoids 1 to 11 (row k - 1 is ellipsoid k), evaluated at compile time.
// The compiler rounds each operation exactly as the run-time arithmetic
// does, so these are the same bits; they only take the divisions off every
// lookup (in the inverse projection, alpha stands before everything else).
inline constexpr std::array<Ellipsoid, kBuiltInReferenceSystems> kBuiltInEllipsoids = [] {
    std::array<Ellipsoid, kBuiltInReferenceSystems> ellipsoids{};
    for (std::size_t i = 0; i < ellipsoids.size(); ++i)
        ellipsoids[i] = ellipsoidOf(kReferenceSystems[i].ellipsoid);
    return ellipsoids;
}();

// Ellipsoid `number` (1 to 11, 101, 102).  Returns 0, or the axes lookup's
// number (060 to 062), and then writes nothing.
int lookUpEllipsoid(std::uint16_t number, const UserDatum& user, Ellipsoid& ellipsoid);

}  // namespace ortula
