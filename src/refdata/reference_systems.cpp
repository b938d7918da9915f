#include "refdata/reference_systems.h"

#include "interface/module_state.h"

namespace ortula {
namespace {

// Seven parameters carrying each datum into the common frame of reference
// systems 4 (ETRS 89 on GRS 80) and 10 (WGS 84), whose rows are zero.
// Translations in metres, rotations in arc seconds (coordinate-frame
// convention), scale correction in ppm.
struct DatumShift {
    double value[7];  // dX, dY, dZ, rX, rY, rZ, scale ppm
};

constexpr DatumShift kDatumShifts[] = {
    {{582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 8.3}},             //  1 Bessel
    {{-84.2, -64.2, -105.4, -0.73, -0.223, 0.616, -1.58}},        //  2 Hayford
    {{24.0, -123.0, -94.0, -0.02, 0.25, 0.13, 1.1}},              //  3 Krassowsky
    {{0, 0, 0, 0, 0, 0, 0}},                                      //  4 GRS 80
    {{577.326, 90.129, 463.919, -5.137, -1.474, -5.297, 2.423}},  //  5 Bessel (Austria)
    {{-168.0, -60.0, 320.0, 0.0, 0.0, 0.0, 1.0}},                 //  6 Clarke 1880
    {{565.04, 49.91, 465.84, 0.409, -0.36, 1.869, 4.077}},        //  7 Bessel
    {{660.08, 13.55, 369.34, 0.805, 0.578, 0.952, 5.66}},         //  8 Bessel
    {{547.066, -6.74, 502.505, 2.482, -2.925, 1.48, 2.506}},      //  9 Bessel
    {{0, 0, 0, 0, 0, 0, 0}},                                      // 10 WGS 84
    {{0.0, 0.0, 4.5, 0.0, 0.0, 0.554, 0.219}},                    // 11 WGS 72
};
constexpr std::uint16_t kBuiltInCount = sizeof kDatumShifts / sizeof kDatumShifts[0];

// Numbers from here up are not built-in rows but user or special numbers.
constexpr std::uint16_t kFirstSpecial = 99;

// Adds sign times the row of `number` to the sums; false for a number
// without a row.  Systems 4 and 10 are the common frame and add nothing.
bool addRow(std::uint16_t number, double sign, double (&sum)[7]) {
    if (number < 1 || number > kBuiltInCount) return false;
    if (number == 4 || number == 10) return true;
    for (int i = 0; i < 7; ++i) sum[i] = sum[i] + sign * kDatumShifts[number - 1].value[i];
    return true;
}

}  // namespace

bool konstbezsys(std::uint16_t source, std::uint16_t target, double& dX, double& dY, double& dZ,
                 double& rX, double& rY, double& rZ, double& m) {
    double* const out[7] = {&dX, &dY, &dZ, &rX, &rY, &rZ, &m};
    if (source < kFirstSpecial && target < kFirstSpecial) {
        // Source to target as the difference of the two rows, component by
        // component; the ppm difference turns into a factor only at the end.
        // So the reverse pair gives exactly the negated parameters and
        // 1 - ppm*1e-6, not the reciprocal factor.
        double sum[7] = {0, 0, 0, 0, 0, 0, 0};
        const bool known = addRow(source, +1.0, sum) && addRow(target, -1.0, sum);
        for (int i = 0; i < 7; ++i) *out[i] = sum[i];
        if (!known) return fail(51);
        m = 1 + sum[6] * 0.000001;
        return true;
    }
    if (source == 101 || source == 102 || target == 101 || target == 102) {
        // The user datum serves every pair containing a user number, in
        // either direction, unchanged.
        const UserParameters& user = moduleState.userParameters;
        if (!(user.scale > 0.0)) return fail(52);
        dX = user.shiftX;
        dY = user.shiftY;
        dZ = user.shiftZ;
        rX = user.rotationX;
        rY = user.rotationY;
        rZ = user.rotationZ;
        m = user.scale;
        return true;
    }
    return fail(50);
}

}  // namespace ortula
