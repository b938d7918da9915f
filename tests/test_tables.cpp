// The three lookup tables: grid constants, ellipsoid axes, datum shift
// parameters.  (The module constants pi and rho, and the BMN meridian zero,
// are guarded by static_asserts beside their definitions.)
//
// Table values are stored constants, so every successful lookup is compared
// bit for bit.  Expected values are the published ellipsoid axes (Bessel
// 1841, International 1924, Krassowsky 1940, GRS 80, Clarke 1880, WGS 84,
// WGS 72) and the published seven-parameter shifts of each datum into
// ETRS 89/WGS 84; pair results are their differences worked by hand.  Failed lookups must set their number and leave the caller's
// variables alone.

#include <algorithm>
#include <iterator>

#include "geodesy/projection.h"
#include "refdata/coordinate_systems.h"
#include "refdata/ellipsoids.h"
#include "refdata/reference_systems.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kSentinel;
using ortula_test::refusedWith;

// ---------------------------------------------------------------- konstkoordsys

struct GridConstants {
    std::uint16_t system;
    double meridianZero;
    double stripWidth;
    double scaleFactor;
    std::uint16_t defaultReference;
    const char* name;
};

const GridConstants kGrids[] = {
    {2, 0.0, 3.0, 1.0, 1, "Gauss-Krueger 3 degree strips"},
    {3, -183.0, 6.0, 0.9996, 2, "UTM"},
    {4, -3.0, 6.0, 1.0, 3, "Gauss-Krueger 6 degree strips"},
    {5, 7.33333333333333, 3.0, 1.0, 5, "BMN meridians (14 decimals, not 22/3)"},
};

using CoordinateSystemTable = FreshLibrary;

TEST_F(CoordinateSystemTable, GridConstantsExactly) {
    for (const auto& g : kGrids) {
        double l0 = kSentinel, w = kSentinel, m0 = kSentinel;
        ASSERT_EQ(ortula_test::konstkoordsys(g.system, l0, w, m0), 0) << g.name;
        EXPECT_EQ(l0, g.meridianZero) << g.name;
        EXPECT_EQ(w, g.stripWidth) << g.name;
        EXPECT_EQ(m0, g.scaleFactor) << g.name;
        EXPECT_EQ(ortula::defaultReferenceSystem(g.system), g.defaultReference) << g.name;
    }
}

TEST_F(CoordinateSystemTable, DefaultReferenceOfTheOtherSystems) {
    EXPECT_EQ(ortula::defaultReferenceSystem(1), 1);
    EXPECT_EQ(ortula::defaultReferenceSystem(0), 0);
    EXPECT_EQ(ortula::defaultReferenceSystem(6), 0);
    EXPECT_EQ(ortula::defaultReferenceSystem(99), 0);
}

TEST_F(CoordinateSystemTable, UnknownSystemsFailWith071AndWriteNothing) {
    for (std::uint16_t system : {0, 1, 6, 65535}) {
        double l0 = kSentinel, w = kSentinel, m0 = kSentinel;
        EXPECT_TRUE(refusedWith(ortula_test::konstkoordsys(system, l0, w, m0), 71, l0, w, m0))
            << system;
    }
}

// A point on a strip's central meridian has l = 0 and so lands exactly on
// the strip's 500000 line: this pins the central meridians that the strip
// numbers stand for (zone 32 at exactly 9 degrees, BMN strip 2 at
// 13.33333333333333 degrees computed from the stored 7.33333333333333).
TEST_F(CoordinateSystemTable, CentralMeridiansOfNumberedStrips) {
    struct Meridian {
        std::uint16_t system, ellipsoid, strip;
        double longitude;
        double easting;
    };
    const Meridian cases[] = {
        {3, 10, 32, 9.0, 32500000.0},
        {3, 10, 33, 15.0, 33500000.0},
        {2, 1, 4, 12.0, 4500000.0},
        {4, 3, 2, 9.0, 2500000.0},
        {5, 5, 2, 13.33333333333333, 2500000.0},
    };
    for (const auto& c : cases) {
        double e = kSentinel, n = kSentinel;
        std::uint16_t strip = c.strip;
        ASSERT_EQ(ortula_test::geotorecht(c.longitude, 47.5, e, n, c.system, c.ellipsoid, strip),
                  0);
        EXPECT_EQ(e, c.easting) << "system " << c.system << " strip " << c.strip;
    }
}

// ---------------------------------------------------------------- konstellipsoid

struct EllipsoidRow {
    std::uint16_t number;
    double a;
    double b;
    const char* name;
};

const EllipsoidRow kEllipsoids[] = {
    {1, 6377397.155, 6356078.9628, "Bessel 1841"},
    {2, 6378388.0, 6356911.946, "International 1924"},
    {3, 6378245.0, 6356863.0188, "Krassowsky 1940"},
    {4, 6378137.0, 6356752.31414, "GRS 80"},
    {5, 6377397.155, 6356078.9628, "Bessel 1841"},
    {6, 6378249.145, 6356514.87, "Clarke 1880"},
    {7, 6377397.155, 6356078.9628, "Bessel 1841"},
    {8, 6377397.155, 6356078.9628, "Bessel 1841"},
    {9, 6377397.155, 6356078.9628, "Bessel 1841"},
    {10, 6378137.0, 6356752.314245, "WGS 84 (b differs from GRS 80)"},
    {11, 6378135.0, 6356750.520016, "WGS 72"},
};

using EllipsoidTable = FreshLibrary;

TEST_F(EllipsoidTable, BuiltInAxesExactly) {
    for (const auto& row : kEllipsoids) {
        double a = kSentinel, b = kSentinel;
        ASSERT_EQ(ortula_test::konstellipsoid(row.number, a, b), 0) << row.number;
        EXPECT_EQ(a, row.a) << row.number << " " << row.name;
        EXPECT_EQ(b, row.b) << row.number << " " << row.name;
    }
}

TEST_F(EllipsoidTable, UnknownNumbersFailWith062AndWriteNothing) {
    // 100 is only an interface number: the exports map it before any lookup.
    for (std::uint16_t number : {0, 12, 99, 100, 103, 65535}) {
        double a = kSentinel, b = kSentinel;
        EXPECT_TRUE(refusedWith(ortula_test::konstellipsoid(number, a, b), 62, a, b)) << number;
    }
}

TEST_F(EllipsoidTable, UserEllipsoidsAbsentBeforeTranspar) {
    double a = kSentinel, b = kSentinel;
    EXPECT_TRUE(refusedWith(ortula_test::konstellipsoid(101, a, b), 61, a, b));
    EXPECT_TRUE(refusedWith(ortula_test::konstellipsoid(102, a, b), 60, a, b));
}

TEST_F(EllipsoidTable, UserEllipsoidsReadTheStoredSetOnEveryLookup) {
    ASSERT_EQ(transpar(6370000.5, 6350000.25, 6390000.0, 6400000.0, 0, 0, 0, 0, 0, 0, 1.0), 1);
    double a = 0, b = 0;
    ASSERT_EQ(ortula_test::konstellipsoid(101, a, b, ortula::moduleState.settings.userDatum), 0);
    EXPECT_EQ(a, 6370000.5);
    EXPECT_EQ(b, 6350000.25);
    ASSERT_EQ(ortula_test::konstellipsoid(102, a, b, ortula::moduleState.settings.userDatum), 0);
    EXPECT_EQ(a, 6390000.0);
    EXPECT_EQ(b, 6400000.0);  // b > a is stored as given

    // A rejected transpar (scale out of range) keeps the previous set.
    EXPECT_EQ(transpar(6330000, 6330000, 6330000, 6330000, 0, 0, 0, 0, 0, 0, 1.2), 0);
    ASSERT_EQ(ortula_test::konstellipsoid(101, a, b, ortula::moduleState.settings.userDatum), 0);
    EXPECT_EQ(a, 6370000.5);
    EXPECT_EQ(b, 6350000.25);

    // A later successful transpar takes effect at the next lookup.
    ASSERT_EQ(transpar(6330000, 6330001, 6330002, 6330003, 0, 0, 0, 0, 0, 0, 1.0), 1);
    ASSERT_EQ(ortula_test::konstellipsoid(102, a, b, ortula::moduleState.settings.userDatum), 0);
    EXPECT_EQ(a, 6330002.0);
    EXPECT_EQ(b, 6330003.0);
}

// ---------------------------------------------------------------- konstbezsys

struct ShiftCase {
    std::uint16_t source, target;
    double dX, dY, dZ, rX, rY, rZ, m;
    const char* source_of_values;
};

// Built-in pairs are combined by difference of their rows; the ppm sum
// becomes a factor 1 + s * 0.000001 only at the end.
const ShiftCase kBuiltInShifts[] = {
    {5, 5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, "same system: zero shift, factor exactly 1"},
    {1, 4, 582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0000083, "row 1 against the zero row 4"},
    {1, 10, 582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0000083, "row 1 against the zero row 10"},
    {4, 1, -582.0, -105.0, -414.0, 1.04, 0.35, -3.08, 0.9999917,
     "reverse: negated rows, 1 - 8.3e-6, not the reciprocal"},
    {1, 5, 582.0 - 577.326, 105.0 - 90.129, 414.0 - 463.919, -1.04 - -5.137, -0.35 - -1.474,
     3.08 - -5.297, 1.000005877, "row 1 minus row 5 in double arithmetic"},
    {6, 10, -168.0, -60.0, 320.0, 0.0, 0.0, 0.0, 1.000001, "row 6: no rotation but 1.0 ppm"},
    {11, 4, 0.0, 0.0, 4.5, 0.0, 0.0, 0.554, 1 + 0.219 * 0.000001, "row 11"},
};

using ReferenceSystemTable = FreshLibrary;

TEST_F(ReferenceSystemTable, BuiltInPairsByDifferenceExactly) {
    for (const auto& c : kBuiltInShifts) {
        double p[7];
        ASSERT_EQ(
            ortula_test::konstbezsys(c.source, c.target, p[0], p[1], p[2], p[3], p[4], p[5], p[6]),
            0)
            << c.source << "->" << c.target;
        const double expected[7] = {c.dX, c.dY, c.dZ, c.rX, c.rY, c.rZ, c.m};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(p[i], expected[i])
                << c.source << "->" << c.target << " parameter " << i << ": " << c.source_of_values;
        }
    }
    // The spelled-out (1, 5) differences.
    double p[7];
    ASSERT_EQ(ortula_test::konstbezsys(1, 5, p[0], p[1], p[2], p[3], p[4], p[5], p[6]), 0);
    const double rounded[6] = {4.674, 14.871, -49.919, 4.097, 1.124, 8.377};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], rounded[i], 1e-9) << i;
}

// A refused pair writes none of the seven outputs, whichever number refused
// it.
TEST_F(ReferenceSystemTable, InvalidPairsFailWithTheirNumber) {
    struct Bad {
        std::uint16_t source, target, error;
        const char* why;
    };
    const Bad cases[] = {
        {0, 5, 51, "unknown source"},
        {12, 5, 51, "unknown source beyond the table"},
        {5, 98, 51, "unknown target"},
        {5, 0, 51, "target 0"},
        {99, 5, 50, "99 has no meaning here"},
        {100, 1, 50, "100 is only an interface number"},
        {1, 99, 50, "99 on the target side"},
        {103, 104, 50, "neither is a user number"},
        {101, 3, 52, "user datum absent"},
        {3, 102, 52, "user datum absent, user number as target"},
        {101, 102, 52, "user datum absent, both user numbers"},
    };
    for (const auto& c : cases) {
        double p[7];
        std::fill(std::begin(p), std::end(p), kSentinel);
        EXPECT_TRUE(refusedWith(
            ortula_test::konstbezsys(c.source, c.target, p[0], p[1], p[2], p[3], p[4], p[5], p[6]),
            c.error, p[0], p[1], p[2], p[3], p[4], p[5], p[6]))
            << c.source << "->" << c.target << ": " << c.why;
    }
}

TEST_F(ReferenceSystemTable, UserPairsGetTheStoredSetUnchangedInBothDirections) {
    ASSERT_EQ(transpar(6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 1.5, -2.25, 3.0, -0.5,
                       0.75, -1.25, 0.999),
              1);
    const double expected[7] = {1.5, -2.25, 3.0, -0.5, 0.75, -1.25, 0.999};
    const std::uint16_t pairs[][2] = {{101, 3}, {3, 102}, {101, 102}, {102, 101}, {102, 200}};
    for (const auto& pair : pairs) {
        double p[7];
        ASSERT_EQ(ortula_test::konstbezsys(pair[0], pair[1], p[0], p[1], p[2], p[3], p[4], p[5],
                                           p[6], ortula::moduleState.settings.userDatum),
                  0)
            << pair[0] << "->" << pair[1];
        for (int i = 0; i < 7; ++i) EXPECT_EQ(p[i], expected[i]) << pair[0] << "->" << pair[1];
    }
}

}  // namespace
