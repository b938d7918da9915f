#include "refdata/ellipsoids.h"

#include "refdata/reference_systems.h"

namespace ortula {

int konstellipsoid(std::uint16_t ellipsoid, const UserDatum& user, EllipsoidAxes& axes) {
    if (isBuiltIn(ellipsoid)) {
        axes = kReferenceSystems[ellipsoid - 1].ellipsoid;
        return 0;
    }
    // A positive semi-major axis means the user datum has been stored.
    if (ellipsoid == kUserSource) {
        if (!(user.source.a > 0.0)) return 61;
        axes = user.source;
        return 0;
    }
    if (ellipsoid == kUserTarget) {
        if (!(user.target.a > 0.0)) return 60;
        axes = user.target;
        return 0;
    }
    return 62;
}

}  // namespace ortula
