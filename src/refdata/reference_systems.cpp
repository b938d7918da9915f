#include "refdata/reference_systems.h"

namespace ortula {
namespace {

// Numbers from here up are not built-in rows but user or special numbers.
constexpr std::uint16_t kFirstSpecial = 99;

constexpr double DatumShift::*kComponents[7] = {
    &DatumShift::shiftX,    &DatumShift::shiftY,    &DatumShift::shiftZ, &DatumShift::rotationX,
    &DatumShift::rotationY, &DatumShift::rotationZ, &DatumShift::scale,
};

// Adds sign times the row of `number` to the sums; false for a number
// without a row.  Systems 4 and 10 are the common frame and add nothing.
bool addRow(std::uint16_t number, double sign, DatumShift& sum) {
    if (!isBuiltIn(number)) return false;
    if (number == 4 || number == 10) return true;
    const DatumShift& row = kReferenceSystems[number - 1].toCommonFrame;
    for (auto component : kComponents) sum.*component = sum.*component + sign * row.*component;
    return true;
}

}  // namespace

int konstbezsys(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                DatumShift& shift) {
    if (source < kFirstSpecial && target < kFirstSpecial) {
        // Source to target as the difference of the two rows, component by
        // component; the ppm difference turns into a factor only at the end.
        // So the reverse pair gives exactly the negated parameters and
        // 1 - ppm*1e-6, not the reciprocal factor.
        DatumShift sum{0, 0, 0, 0, 0, 0, 0};
        if (!(addRow(source, +1.0, sum) && addRow(target, -1.0, sum))) return 51;
        sum.scale = 1 + sum.scale * 0.000001;
        shift = sum;
        return 0;
    }
    if (source == kUserSource || source == kUserTarget || target == kUserSource ||
        target == kUserTarget) {
        // The user datum serves every pair containing a user number, in
        // either direction, unchanged.
        if (!(user.shift.scale > 0.0)) return 52;
        shift = user.shift;
        return 0;
    }
    return 50;
}

}  // namespace ortula
