// transpar: store the user datum (reference system 100).
#include "legacy/module_state.h"
#include "ortula32.h"
#include "refdata/user_datum.h"

extern "C" ortula_logical ORTULA_CALL transpar(double semiMajorAxis1, double semiMinorAxis1,
                                               double semiMajorAxis2, double semiMinorAxis2,
                                               double shiftX, double shiftY, double shiftZ,
                                               double rotationX, double rotationY, double rotationZ,
                                               double scale) {
    using namespace ortula;
    // The values keep the argument order: source axes, target axes, then the three shifts, the
    // three rotations and the scale.
    const double values[kUserDatumValues] = {
        semiMajorAxis1, semiMinorAxis1, semiMajorAxis2, semiMinorAxis2, shiftX, shiftY,
        shiftZ,         rotationX,      rotationY,      rotationZ,      scale};
    const int error = checkUserDatum(values, moduleState.settings.userDatum);
    // Only an accepted datum changes settingsVersion. The plans cached for trans and meritrans are
    // then rebuilt on their next call, so they see reference system 100 as it is now.
    if (error == 0) ++moduleState.settingsVersion;
    return report(error);
}
