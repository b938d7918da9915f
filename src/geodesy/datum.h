// Datum transformation through geocentric coordinates.
#pragma once

#include <cstdint>

#include "refdata/datum_model.h"

namespace ortula {

// Everything the shift between two reference systems derives from their
// ellipsoids and parameters, independent of the point.
struct DatumTerms {
    double a1;          // source semi-major axis
    double e1sq;        // source e^2
    double ep2;         // target e'^2
    double e2sq;        // target e^2
    double c;           // target a^2/b
    double dX, dY, dZ;  // translations, metres
    double wX, wY, wZ;  // rotations, radians
    double m;           // scale factor
    double lower;       // plausibility box for r^2 of the shifted point
    double upper;
};

// Looks up the source ellipsoid, the target ellipsoid and the parameters of
// the pair, in that order.  Returns 0 or the failing lookup's number.
int prepareDatum(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                 DatumTerms& terms);

// Carries a geographic point (degrees, height 0) with prepared terms.
// Returns 0, or 031 when the shifted point is implausibly far from the
// target ellipsoid (NaN included) or its latitude does not settle.
int shiftDatum(const DatumTerms& terms, double longitude, double latitude, double& longitudeOut,
               double& latitudeOut);

// The same by reference-system number: the lookups' numbers or 031.
int geodatum(double longitude, double latitude, std::uint16_t source, std::uint16_t target,
             const UserDatum& user, double& longitudeOut, double& latitudeOut);

}  // namespace ortula
