/*
 * Resolves an ellipsoid number to its derived terms, from the compile-time table for numbers 1 to
 * 11.
 */
#include "geodesy/ellipsoid.h"

#include "refdata/ellipsoids.h"

namespace ortula {

int lookUpEllipsoid(std::uint16_t number, const UserDatum& user, Ellipsoid& ellipsoid) {
    if (isBuiltIn(number)) {
        ellipsoid = kBuiltInEllipsoids[number - 1];
        return 0;
    }
    EllipsoidAxes axes;
    // Any other number goes through the axes lookup, whose failure leaves ellipsoid unwritten.
    if (const int error = konstellipsoid(number, user, axes)) return error;
    ellipsoid = ellipsoidOf(axes);
    return 0;
}

}  // namespace ortula
