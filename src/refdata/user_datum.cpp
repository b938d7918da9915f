#include "refdata/user_datum.h"

#include "refdata/error_numbers.h"

namespace ortula {
namespace {

struct Limits {
    double lower;
    double upper;
    int error;
};

constexpr Limits kSemiAxis = {6330000, 6400000, kUserAxis};
constexpr Limits kShift = {-10000, 10000, kUserShift};
constexpr Limits kRotation = {-20, 20, kUserRotation};  // arc seconds
constexpr Limits kScale = {0.9, 1.1, kUserScale};

// The limits of each value, in the order the values are given and tested.
constexpr const Limits* kLimits[kUserDatumValues] = {
    &kSemiAxis, &kSemiAxis, &kSemiAxis, &kSemiAxis, &kShift, &kShift,
    &kShift,    &kRotation, &kRotation, &kRotation, &kScale,
};

// Inclusive limits, written so that NaN fails: a NaN would compare false
// with both limits and slip through a pair of "below"/"above" tests.
bool inside(double value, const Limits& limits) {
    return value >= limits.lower && value <= limits.upper;
}

}  // namespace

int checkUserDatum(const double values[kUserDatumValues], UserDatum& datum) {
    for (int i = 0; i < kUserDatumValues; ++i) {
        if (!inside(values[i], *kLimits[i])) return kLimits[i]->error;
    }
    // All eleven passed: they replace the datum together, so that the user
    // ellipsoids and the shift are present or absent as one.
    datum.source = {values[0], values[1]};
    datum.target = {values[2], values[3]};
    datum.shift = {values[4], values[5], values[6], values[7], values[8], values[9], values[10]};
    return kOk;
}

}  // namespace ortula
