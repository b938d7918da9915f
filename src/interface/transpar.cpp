// transpar: store the user datum (reference system 100).
#include "ortula32.h"

#include "interface/module_state.h"

namespace {

struct Limits {
    double lower;
    double upper;
    std::uint16_t error;
};

constexpr Limits kSemiAxis = {6330000, 6400000, 102};
constexpr Limits kShift = {-10000, 10000, 103};
constexpr Limits kRotation = {-20, 20, 104};  // arc seconds
constexpr Limits kScale = {0.9, 1.1, 105};

// Inclusive limits, written so that NaN fails: a NaN would compare false
// with both limits and slip through a pair of "below"/"above" tests.
bool inside(double value, const Limits& limits) {
    return value >= limits.lower && value <= limits.upper;
}

}  // namespace

extern "C" ortula_logical ORTULA_CALL transpar(double semiMajorAxis1, double semiMinorAxis1,
                                               double semiMajorAxis2, double semiMinorAxis2,
                                               double shiftX, double shiftY, double shiftZ,
                                               double rotationX, double rotationY, double rotationZ,
                                               double scale) {
    const struct {
        double value;
        const Limits& limits;
    } checks[] = {
        {semiMajorAxis1, kSemiAxis},
        {semiMinorAxis1, kSemiAxis},
        {semiMajorAxis2, kSemiAxis},
        {semiMinorAxis2, kSemiAxis},
        {shiftX, kShift},
        {shiftY, kShift},
        {shiftZ, kShift},
        {rotationX, kRotation},
        {rotationY, kRotation},
        {rotationZ, kRotation},
        {scale, kScale},
    };
    for (const auto& check : checks) {
        if (!inside(check.value, check.limits)) {
            ortula::fail(check.limits.error);
            return ORTULA_FALSE;
        }
    }
    // All eleven values passed: store them together, so that the user
    // ellipsoids and the user datum are present or absent as one.
    ortula::moduleState.userParameters = ortula::UserParameters{
        semiMajorAxis1, semiMinorAxis1, semiMajorAxis2, semiMinorAxis2, shiftX, shiftY,
        shiftZ,         rotationX,      rotationY,      rotationZ,      scale};
    return ORTULA_TRUE;
}
