// The state the library keeps between calls, and the two shared constants.
#pragma once

#include <cstdint>

namespace ortula {

// pi as the library has always stored it: 3.1e-15 below the double nearest
// to pi.  Every use of pi takes this value, so results depend on it.
constexpr double pi = 3.14159265358979;
static_assert(pi < 3.141592653589793, "pi is the stored value, not the double nearest to pi");

// Degrees per radian.  This is exactly 180 / pi in double arithmetic with the
// stored pi above (57.29577951308238, not the textbook 57.29577951308232).
// Every conversion between degrees and radians divides or multiplies by it.
constexpr double rho = 57.29577951308238;
static_assert(180.0 / pi == rho, "rho is 180 over the stored pi, to the last bit");

// The user datum stored by transpar: two ellipsoids and the seven parameters
// carrying geocentric coordinates of the first into the second.  All zero
// until the first successful transpar, which the lookups read as "absent".
struct UserParameters {
    double semiMajorAxis1 = 0.0;
    double semiMinorAxis1 = 0.0;
    double semiMajorAxis2 = 0.0;
    double semiMinorAxis2 = 0.0;
    double shiftX = 0.0;  // metres
    double shiftY = 0.0;
    double shiftZ = 0.0;
    double rotationX = 0.0;  // arc seconds
    double rotationY = 0.0;
    double rotationZ = 0.0;
    double scale = 0.0;  // factor near 1, not ppm
};

struct ModuleState {
    std::uint16_t lastError = 0;    // number of the latest failure, 0 = none
    std::int32_t rangeCheck = 0;    // 1 while the range tests are on
    UserParameters userParameters;  // the user datum
};

// The one record per loaded library.  Shared by every call of the process
// without locking: callers make one call at a time.
extern ModuleState moduleState;

// Records a failure detected by the calling routine and returns false, so
// that a routine can write `return fail(71);`.
inline bool fail(std::uint16_t number) {
    moduleState.lastError = number;
    return false;
}

}  // namespace ortula
