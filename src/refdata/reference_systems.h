// The built-in reference systems (datums) 1 to 11: each row is the
// ellipsoid the datum lies on together with the shift that carries it into
// the common frame, and the lookup of the seven parameters between any two
// reference systems.
#pragma once

#include <cstdint>

#include "refdata/datum_model.h"

namespace ortula {

struct ReferenceSystem {
    EllipsoidAxes ellipsoid;
    // Into the common frame of reference systems 4 (ETRS 89 on GRS 80) and
    // 10 (WGS 84), whose rows are zero; scale as a correction in ppm.
    DatumShift toCommonFrame;
};

// Row k - 1 is reference system k.  Both axes are stored as published and
// used as they stand: b is never derived from a flattening, which would
// differ in the last decimals.  Bessel 1841 carries five datums, and GRS 80
// and WGS 84 are two rows that differ only in b.
inline constexpr ReferenceSystem kReferenceSystems[] = {
    {{6377397.155, 6356078.9628}, {582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 8.3}},    // 1 Bessel
    {{6378388.0, 6356911.946}, {-84.2, -64.2, -105.4, -0.73, -0.223, 0.616, -1.58}},  // 2 Hayford
    {{6378245.0, 6356863.0188}, {24.0, -123.0, -94.0, -0.02, 0.25, 0.13, 1.1}},  // 3 Krassowsky
    {{6378137.0, 6356752.31414}, {0, 0, 0, 0, 0, 0, 0}},                         // 4 GRS 80
    {{6377397.155, 6356078.9628},
     {577.326, 90.129, 463.919, -5.137, -1.474, -5.297, 2.423}},              // 5 Bessel (Austria)
    {{6378249.145, 6356514.87}, {-168.0, -60.0, 320.0, 0.0, 0.0, 0.0, 1.0}},  // 6 Clarke 1880
    {{6377397.155, 6356078.9628}, {565.04, 49.91, 465.84, 0.409, -0.36, 1.869, 4.077}},    // 7
    {{6377397.155, 6356078.9628}, {660.08, 13.55, 369.34, 0.805, 0.578, 0.952, 5.66}},     // 8
    {{6377397.155, 6356078.9628}, {547.066, -6.74, 502.505, 2.482, -2.925, 1.48, 2.506}},  // 9
    {{6378137.0, 6356752.314245}, {0, 0, 0, 0, 0, 0, 0}},                    // 10 WGS 84
    {{6378135.0, 6356750.520016}, {0.0, 0.0, 4.5, 0.0, 0.0, 0.554, 0.219}},  // 11 WGS 72
};
inline constexpr std::uint16_t kBuiltInReferenceSystems =
    sizeof kReferenceSystems / sizeof kReferenceSystems[0];

// Reference system k lies on ellipsoid k: one numbering for both.
inline constexpr bool isBuiltIn(std::uint16_t number) {
    return number >= 1 && number <= kBuiltInReferenceSystems;
}

// The number callers give for the user datum, and the numbers it stands
// for: 101 its source ellipsoid, 102 its target.
inline constexpr std::uint16_t kUserDatum = 100;
inline constexpr std::uint16_t kUserSource = 101;
inline constexpr std::uint16_t kUserTarget = 102;

// The shift from built-in reference system `source` to `target` (both 1 to
// 11) as the difference of their rows, component by component; the ppm
// difference turns into a factor only at the end.  So the reverse pair gives
// exactly the negated parameters and 1 - ppm*1e-6, not the reciprocal
// factor.  Systems 4 and 10 are the common frame and add nothing.
constexpr DatumShift builtInShift(std::uint16_t source, std::uint16_t target) {
    DatumShift sum{0, 0, 0, 0, 0, 0, 0};
    const auto add = [&sum](std::uint16_t number, double sign) {
        if (number == 4 || number == 10) return;
        const DatumShift& row = kReferenceSystems[number - 1].toCommonFrame;
        sum.shiftX = sum.shiftX + sign * row.shiftX;
        sum.shiftY = sum.shiftY + sign * row.shiftY;
        sum.shiftZ = sum.shiftZ + sign * row.shiftZ;
        sum.rotationX = sum.rotationX + sign * row.rotationX;
        sum.rotationY = sum.rotationY + sign * row.rotationY;
        sum.rotationZ = sum.rotationZ + sign * row.rotationZ;
        sum.scale = sum.scale + sign * row.scale;
    };
    add(source, +1.0);
    add(target, -1.0);
    sum.scale = 1 + sum.scale * 0.000001;
    return sum;
}

// Translations (m), rotations (arc seconds, coordinate-frame convention) and
// scale factor carrying geocentric coordinates of `source` into `target`.
// Built-in pairs (both below 99) are combined by difference of their rows;
// any pair containing 101 or 102 gets the user datum's shift unchanged.
// Returns 0, or 051 (unknown built-in number), 052 (user datum absent) or
// 050 (any other number of 99 or above), and then writes nothing.
int konstbezsys(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                DatumShift& shift);

}  // namespace ortula
