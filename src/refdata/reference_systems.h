// The built-in reference systems (datums) 1 to 11: each row is the
// ellipsoid the datum lies on together with the shift that carries it into
// the common frame, its names and its area of use; and the lookup of the
// seven parameters between any two reference systems.
#pragma once

#include <cstdint>

#include "refdata/datum_model.h"

namespace ortula {

// Where a datum is in use, degrees.
struct Area {
    double west, east, south, north;
};
inline constexpr Area kWholeGlobe = {-180, 180, -90, 90};

struct ReferenceSystem {
    EllipsoidAxes ellipsoid;
    // Into the common frame of reference systems 4 (ETRS 89 on GRS 80) and
    // 10 (WGS 84), whose rows are zero.
    PublishedShift toCommonFrame;
    const char* const* names;  // the names users give it, the short name first
    const char* title;         // English
    const char* ellipsoidName;
    int epsg;   // the geographic system on this datum, 0 where EPSG has none
    Area area;  // as EPSG publishes it; the whole globe where none is known
};

namespace names {
inline constexpr const char* kDhdn[] = {"dhdn", "bessel", nullptr};
inline constexpr const char* kEd50[] = {"ed50", "hayford", "intl1924", nullptr};
inline constexpr const char* kPulkovo[] = {"pulkovo", "krassowsky", "krasovsky", nullptr};
inline constexpr const char* kEtrs89[] = {"etrs89", "grs80", nullptr};
inline constexpr const char* kMgi[] = {"mgi", nullptr};
inline constexpr const char* kClarke[] = {"clarke", "clarke1880", nullptr};
inline constexpr const char* kDatum7[] = {"datum7", nullptr};
inline constexpr const char* kDatum8[] = {"datum8", nullptr};
inline constexpr const char* kDatum9[] = {"datum9", nullptr};
inline constexpr const char* kWgs84[] = {"wgs84", nullptr};
inline constexpr const char* kWgs72[] = {"wgs72", nullptr};
}  // namespace names

// Row k - 1 is reference system k.  Both axes are stored as published and
// used as they stand: b is never derived from a flattening, which would
// differ in the last decimals.  Bessel 1841 carries five datums, and GRS 80
// and WGS 84 are two rows that differ only in b.
//
// The areas are EPSG's extents of the geographic systems on these datums,
// except DHDN's: EPSG gives 4314 the former West Germany only, but DHDN
// Gauss-Krueger coordinates (zones 2 to 5) are in use across all of
// Germany, so its area is Germany's (EPSG area 3339).
inline constexpr ReferenceSystem kReferenceSystems[] = {
    {{6377397.155, 6356078.9628},
     {582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 8.3},
     names::kDhdn,
     "DHDN",
     "Bessel 1841",
     4314,
     {5.86, 15.04, 47.27, 55.09}},
    {{6378388.0, 6356911.946},
     {-84.2, -64.2, -105.4, -0.73, -0.223, 0.616, -1.58},
     names::kEd50,
     "ED50",
     "International 1924 (Hayford)",
     4230,
     {-16.1, 48.61, 25.71, 84.73}},
    {{6378245.0, 6356863.0188},
     {24.0, -123.0, -94.0, -0.02, 0.25, 0.13, 1.1},
     names::kPulkovo,
     "Pulkovo 1942(83)",
     "Krassowsky 1940",
     4178,
     {9.92, 28.68, 41.24, 54.74}},
    {{6378137.0, 6356752.31414},
     {0, 0, 0, 0, 0, 0, 0},
     names::kEtrs89,
     "ETRS89",
     "GRS 80",
     4258,
     {-16.1, 40.18, 32.88, 84.73}},
    {{6377397.155, 6356078.9628},
     {577.326, 90.129, 463.919, -5.137, -1.474, -5.297, 2.423},
     names::kMgi,
     "MGI",
     "Bessel 1841",
     4312,
     {9.53, 17.17, 46.4, 49.02}},
    {{6378249.145, 6356514.87},
     {-168.0, -60.0, 320.0, 0.0, 0.0, 0.0, 1.0},
     names::kClarke,
     "datum 6",
     "Clarke 1880",
     0,
     kWholeGlobe},
    {{6377397.155, 6356078.9628},
     {565.04, 49.91, 465.84, 0.409, -0.36, 1.869, 4.077},
     names::kDatum7,
     "datum 7",
     "Bessel 1841",
     0,
     kWholeGlobe},
    {{6377397.155, 6356078.9628},
     {660.08, 13.55, 369.34, 0.805, 0.578, 0.952, 5.66},
     names::kDatum8,
     "datum 8",
     "Bessel 1841",
     0,
     kWholeGlobe},
    {{6377397.155, 6356078.9628},
     {547.066, -6.74, 502.505, 2.482, -2.925, 1.48, 2.506},
     names::kDatum9,
     "datum 9",
     "Bessel 1841",
     0,
     kWholeGlobe},
    {{6378137.0, 6356752.314245},
     {0, 0, 0, 0, 0, 0, 0},
     names::kWgs84,
     "WGS 84",
     "WGS 84",
     4326,
     kWholeGlobe},
    {{6378135.0, 6356750.520016},
     {0.0, 0.0, 4.5, 0.0, 0.0, 0.554, 0.219},
     names::kWgs72,
     "WGS 72",
     "WGS 72",
     4322,
     kWholeGlobe},
};
inline constexpr std::uint16_t kBuiltInReferenceSystems =
    sizeof kReferenceSystems / sizeof kReferenceSystems[0];

// Reference system k lies on ellipsoid k: one numbering for both.
inline constexpr bool isBuiltIn(std::uint16_t number) {
    return number >= 1 && number <= kBuiltInReferenceSystems;
}

// The row of built-in reference system 1 to 11 (callers test isBuiltIn).
inline constexpr const ReferenceSystem& referenceSystem(std::uint16_t number) {
    return kReferenceSystems[number - 1];
}

// The numbers callers give for "the default of the coordinate system", for
// "no datum step" and for the user datum, and the numbers the user datum
// stands for: 101 its source ellipsoid, 102 its target.
inline constexpr std::uint16_t kDefaultReference = 0;
inline constexpr std::uint16_t kNoDatumStep = 99;
inline constexpr std::uint16_t kUserDatum = 100;
inline constexpr std::uint16_t kUserSource = 101;
inline constexpr std::uint16_t kUserTarget = 102;

// The shift from built-in reference system `source` to `target` (both 1 to
// 11) as the difference of their rows, component by component; the ppm
// difference turns into a factor only at the end.  So the reverse pair gives
// exactly the negated parameters and 1 - ppm*1e-6, not the reciprocal
// factor.  Systems 4 and 10 are the common frame and add nothing.
constexpr DatumShift builtInShift(std::uint16_t source, std::uint16_t target) {
    PublishedShift sum{0, 0, 0, 0, 0, 0, 0};
    const auto add = [&sum](std::uint16_t number, double sign) {
        if (number == 4 || number == 10) return;
        const PublishedShift& row = referenceSystem(number).toCommonFrame;
        sum.shiftX = sum.shiftX + sign * row.shiftX;
        sum.shiftY = sum.shiftY + sign * row.shiftY;
        sum.shiftZ = sum.shiftZ + sign * row.shiftZ;
        sum.rotationX = sum.rotationX + sign * row.rotationX;
        sum.rotationY = sum.rotationY + sign * row.rotationY;
        sum.rotationZ = sum.rotationZ + sign * row.rotationZ;
        sum.scalePpm = sum.scalePpm + sign * row.scalePpm;
    };
    add(source, +1.0);
    add(target, -1.0);
    return {sum.shiftX,
            sum.shiftY,
            sum.shiftZ,
            sum.rotationX,
            sum.rotationY,
            sum.rotationZ,
            1 + sum.scalePpm * 0.000001};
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
