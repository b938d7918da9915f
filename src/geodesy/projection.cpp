// The projection routines by number: lookups, then the series of
// gauss_krueger_series.h.
#include "geodesy/projection.h"

#include <array>
#include <cstddef>

#include "refdata/ellipsoids.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

// The terms of the built-in ellipsoids, evaluated at compile time.  The
// compiler rounds each operation exactly as the run-time arithmetic does,
// so these are the same bits; they only take a chain of five divisions off
// every call (in the inverse, alpha stands before everything else).
constexpr std::array<EllipsoidTerms, kBuiltInReferenceSystems> builtInTerms() {
    std::array<EllipsoidTerms, kBuiltInReferenceSystems> terms{};
    for (std::size_t i = 0; i < terms.size(); ++i)
        terms[i] =
            ellipsoidTerms(kReferenceSystems[i].ellipsoid.a, kReferenceSystems[i].ellipsoid.b);
    return terms;
}
constexpr auto kBuiltInTerms = builtInTerms();

}  // namespace

int prepareProjection(std::uint16_t coordSystem, std::uint16_t ellipsoid, const UserDatum& user,
                      Projection& projection) {
    // Written in place: a copy through a local record costs a stalled load
    // per call, which shows on the cheap paths.
    if (const int error = konstkoordsys(coordSystem, projection.grid)) return error;
    if (isBuiltIn(ellipsoid)) {
        projection.terms = kBuiltInTerms[ellipsoid - 1];
        return 0;
    }
    EllipsoidAxes axes;
    if (const int error = konstellipsoid(ellipsoid, user, axes)) return error;
    projection.terms = ellipsoidTerms(axes.a, axes.b);
    return 0;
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
