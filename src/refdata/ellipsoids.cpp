#include "refdata/ellipsoids.h"

#include "interface/module_state.h"

namespace ortula {

bool konstellipsoid(std::uint16_t ellipsoid, double& a, double& b) {
    if (isBuiltInEllipsoid(ellipsoid)) {
        a = kBuiltInEllipsoids[ellipsoid - 1].a;
        b = kBuiltInEllipsoids[ellipsoid - 1].b;
        return true;
    }
    // The user ellipsoids are read afresh at every lookup, so a later
    // transpar takes effect at once.  A positive semi-major axis means the
    // user datum has been stored.
    const UserParameters& user = moduleState.userParameters;
    if (ellipsoid == 101) {
        if (!(user.semiMajorAxis1 > 0.0)) return fail(61);
        a = user.semiMajorAxis1;
        b = user.semiMinorAxis1;
        return true;
    }
    if (ellipsoid == 102) {
        if (!(user.semiMajorAxis2 > 0.0)) return fail(60);
        a = user.semiMajorAxis2;
        b = user.semiMinorAxis2;
        return true;
    }
    return fail(62);
}

}  // namespace ortula
