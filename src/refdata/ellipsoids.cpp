/*
 * Resolves an ellipsoid number to its semi-axes: built-in numbers take the axes of the
 * reference-system row with that number, while 101 and 102 come from the stored user datum. Each
 * user ellipsoid counts as absent until its semi-major axis is positive.
 */
#include "refdata/ellipsoids.h"

#include "refdata/error_numbers.h"
#include "refdata/reference_systems.h"

namespace ortula {

int konstellipsoid(std::uint16_t ellipsoid, const UserDatum& user, EllipsoidAxes& axes) {
    if (isBuiltIn(ellipsoid)) {
        axes = referenceSystem(ellipsoid).ellipsoid;
        return kOk;
    }
    // A positive semi-major axis means the user datum has been stored.
    if (ellipsoid == kUserSource) {
        // The negated test also treats a NaN axis as absent.
        if (!(user.source.a > 0.0)) return kNoUserSource;
        axes = user.source;
        return kOk;
    }
    if (ellipsoid == kUserTarget) {
        if (!(user.target.a > 0.0)) return kNoUserTarget;
        axes = user.target;
        return kOk;
    }
    return kEllipsoidUnknown;
}

}  // namespace ortula
