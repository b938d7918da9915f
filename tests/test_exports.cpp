// The eight exported functions: argument normalisation and dispatch of
// trans, meritrans and distanz, the checks of transpar, the error catalogue
// and the lastError rules of fehler, the range switch, version and urheber.
//
// Numeric expectations are to the millimetre or to 1e-8 degrees; "exact"
// cases are those where no arithmetic happens (identity rules, l = 0) or
// where two calls must perform the same operations.  "Evaluated" values were
// computed from the library's formulas in double arithmetic outside it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "expected_catalogue.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kSentinel;
using ortula_test::refusedWritingNothing;
using ortula_test::withinTolerance;

// ---------------------------------------------------------------- trans

struct TransArgs {
    double x, y;
    ortula_number systemIn, refIn, formatIn;
    ortula_number systemOut, refOut, formatOut, strip;
};

ortula_logical callTrans(const TransArgs& a, double& e, double& n) {
    return trans(a.x, a.y, a.systemIn, a.refIn, a.formatIn, &e, &n, a.systemOut, a.refOut,
                 a.formatOut, a.strip);
}

struct TransCase {
    TransArgs args;
    double east, north, tol;  // tol 0: bit for bit
    const char* source;
};

const TransCase kTransCases[] = {
    {{9, 50, 1, 0, 0, 2, 0, 0, 0},
     3500000.0,
     5540279.542,
     1e-3,
     "both sides default to reference 1: projection only, strip 3 chosen"},
    {{90000, 500000, 1, 0, 1, 2, 0, 0, 0}, 3500000.0, 5540279.542, 1e-3, "the same in packed DMS"},
    {{90000, 500000, 1, 0, 2, 2, 0, 0, 0},
     3500000.0,
     5540279.542,
     1e-3,
     "angle format 2 reads packed DMS like 1"},
    {{9.5, 50.25, 1, 0, 0, 1, 0, 1, 0},
     93000.0,
     501500.0,
     0.0,
     "geographic to geographic, no step: only the output is packed"},
    {{9.5, 50.25, 1, 12, 0, 1, 12, 0, 0},
     9.5,
     50.25,
     0.0,
     "equal references 12: no datum step, so 12 is never looked up"},
    {{9, 50, 1, 99, 0, 2, 12, 0, 0},
     3500000.0,
     5540279.542,
     1e-3,
     "99 cancels the datum step and the 12 of the other side"},
    {{13.3333333333333, 47.5, 1, 99, 0, 5, 0, 0, 0},
     450000.000,
     262298.750,
     1e-3,
     "99: each side on its default ellipsoid (5 for BMN), strip 2"},
    {{4595060.257, 5819301.806, 2, 0, 0, 2, 0, 0, 0},
     4595060.257,
     5819301.806,
     0.0,
     "same grid, equal references, strip 0: nearest strip is its own"},
    {{4595060.257, 5819301.806, 2, 1, 0, 2, 1, 0, 4},
     4595060.257,
     5819301.806,
     0.0,
     "same grid, strip 4 named: its own strip"},
    {{4595060.257, 5819301.806, 2, 0, 0, 2, 0, 0, 5},
     5391360.561,
     5819583.910,
     1e-3,
     "same grid, strip 5 named"},
    {{3568668.781, 5763222.909, 2, 1, 0, 2, 1, 0, 4},
     4362667.483,
     5764639.799,
     1e-3,
     "same grid, from strip 3 into the named strip 4 (evaluated)"},
    {{9.0, 51.0, 1, 1, 0, 1, 4, 0, 0},
     8.998956342,
     50.998744329,
     1e-9,
     "geographic datum step 1 -> 4"},
    {{32858256.374, 5550619.382, 3, 0, 0, 3, 0, 0, 0},
     33428304.163,
     5539111.263,
     1e-3,
     "UTM reference 0 is 2 (International 1924): moved into zone 33 (evaluated)"},
    {{3500000.0, 5540279.541906274, 2, 0, 0, 1, 0, 1, 0},
     90000.0,
     495959.999996,
     1e-6,
     "grid to packed: latitude 49.99999999999 reads 49d 59' 59.999996\", no carry"},
};

using Trans = FreshLibrary;

TEST_F(Trans, NormalisesAndDispatches) {
    for (const auto& c : kTransCases) {
        double e = kSentinel, n = kSentinel;
        ASSERT_EQ(callTrans(c.args, e, n), ORTULA_TRUE) << c.source;
        EXPECT_TRUE(withinTolerance(e, c.east, c.tol)) << c.source;
        EXPECT_TRUE(withinTolerance(n, c.north, c.tol)) << c.source;
    }
    EXPECT_EQ(lastError(), 0);
}

struct TransFailure {
    TransArgs args;
    bool rangeOn;
    std::uint16_t error;
    const char* source;
};

const TransFailure kTransFailures[] = {
    {{9, 50, 1, 1, 0, 1, 12, 0, 0}, false, 62, "references 1 and 12: the datum step looks 12 up"},
    {{9, 50, 1, 1, 0, 1, 100, 0, 0}, false, 61, "100 makes it 101 -> 102 whatever the 1 said"},
    {{9, 50, 1, 100, 0, 2, 99, 0, 0},
     false,
     60,
     "100 with 99: no datum step, but the output is projected on 102"},
    {{3500000, 5540279, 2, 100, 0, 3, 99, 0, 0},
     false,
     61,
     "100 with 99: the grid input is read on 101"},
    {{3500000, 5540279, 2, 0, 0, 6, 0, 0, 0}, false, 92, "output system 6"},
    {{3500000, 5540279, 2, 0, 0, 7, 0, 0, 0}, false, 92, "output system 7"},
    {{9, 50, 0, 0, 0, 2, 0, 0, 0}, false, 92, "input system 0"},
    {{9, 50, 1, 0, 0, 0, 0, 0, 0}, false, 92, "output system 0"},
    {{3500000, 5540279, 2, 0, 0, 6, 0, 0, 0},
     true,
     92,
     "range on: the point passes the box of 'any other' output, then 092"},
    {{400000, 5540279, 2, 0, 0, 6, 0, 0, 0}, true, 501, "range on: the range test runs before 092"},
    {{9, 50, 1, 0, 0, 5, 0, 0, 6}, false, 41, "strip 6 with a BMN output"},
    {{95960, 500000, 1, 0, 1, 2, 0, 0, 0},
     true,
     505,
     "range on: 9d 59' 60\" fails before any conversion"},
    {{0, 262298.75, 5, 0, 0, 1, 0, 0, 0}, false, 1, "BMN easting 0"},
    {{900000.001, 262298.75, 5, 0, 0, 1, 0, 0, 0}, false, 2, "BMN easting above 900000"},
    {{25, 50, 1, 0, 0, 2, 0, 0, 0}, true, 502, "range on: longitude 25 towards GK"},
};

TEST_F(Trans, FailuresWriteNothing) {
    for (const auto& c : kTransFailures) {
        ortula::moduleState = ortula::ModuleState{};
        bereich(c.rangeOn ? 1 : 0);
        double e = kSentinel, n = kSentinel;
        EXPECT_TRUE(refusedWritingNothing(callTrans(c.args, e, n), c.error, e, n)) << c.source;
    }
}

TEST_F(Trans, ImplausibleUserDatumFailsWith031) {
    ASSERT_EQ(transpar(6330000, 6330000, 6400000, 6400000, 0, 0, 0, 0, 0, 0, 1.0), 1);
    double e = kSentinel, n = kSentinel;
    EXPECT_TRUE(refusedWritingNothing(trans(9, 50, 1, 100, 0, &e, &n, 2, 0, 0, 0), 31, e, n));
}

// Arguments that do not apply to a side are ignored: the angle format of a
// grid side and the strip of a geographic output.
TEST_F(Trans, IgnoredArgumentsChangeNothing) {
    double e0, n0, e1, n1;
    ASSERT_EQ(trans(3568668.781, 5763222.909, 2, 0, 0, &e0, &n0, 1, 0, 0, 0), 1);
    ASSERT_EQ(trans(3568668.781, 5763222.909, 2, 0, 9, &e1, &n1, 1, 0, 0, 17), 1);
    EXPECT_EQ(e1, e0);
    EXPECT_EQ(n1, n0);
    ASSERT_EQ(trans(10.0, 52.0, 1, 0, 0, &e0, &n0, 2, 0, 0, 0), 1);
    ASSERT_EQ(trans(10.0, 52.0, 1, 0, 0, &e1, &n1, 2, 0, 3, 0), 1);
    EXPECT_EQ(e1, e0);
    EXPECT_EQ(n1, n0);
}

// The user datum of transpar, offered as reference 100, computes exactly
// what the built-in pair with the same parameters computes.
TEST_F(Trans, ReferenceHundredUsesTheUserDatum) {
    ASSERT_TRUE(ortula_test::storeBesselToGrs80UserDatum());
    double eUser, nUser, eBuiltIn, nBuiltIn;
    ASSERT_EQ(trans(9.0, 51.0, 1, 100, 0, &eUser, &nUser, 1, 0, 0, 0), 1);
    ASSERT_EQ(trans(9.0, 51.0, 1, 1, 0, &eBuiltIn, &nBuiltIn, 1, 4, 0, 0), 1);
    EXPECT_EQ(eUser, eBuiltIn);
    EXPECT_EQ(nUser, nBuiltIn);
    // The number on the other side is ignored.
    ASSERT_EQ(trans(9.0, 51.0, 1, 3, 0, &eUser, &nUser, 1, 100, 0, 0), 1);
    EXPECT_EQ(eUser, eBuiltIn);
    EXPECT_EQ(nUser, nBuiltIn);
    // 100 with 99: no datum step, the output projected on user ellipsoid 102
    // (GRS 80 axes here), as a projection on ellipsoid 4 without datum step.
    ASSERT_EQ(trans(10.0, 50.0, 1, 100, 0, &eUser, &nUser, 2, 99, 0, 0), 1);
    ASSERT_EQ(trans(10.0, 50.0, 1, 4, 0, &eBuiltIn, &nBuiltIn, 2, 4, 0, 0), 1);
    EXPECT_EQ(eUser, eBuiltIn);
    EXPECT_EQ(nUser, nBuiltIn);
}

// Whole chains through every kind of step, there and back.
TEST_F(Trans, GaussKruegerOnBesselToUtmOnWgs84AndBack) {
    double e = kSentinel, n = kSentinel;
    ASSERT_EQ(trans(3568668.781, 5763222.909, 2, 1, 0, &e, &n, 3, 10, 0, 0), 1);
    EXPECT_NEAR(e, 32568569.106, 1e-3);  // zone 32 (evaluated)
    EXPECT_NEAR(n, 5761357.443, 1e-3);
    ASSERT_EQ(trans(e, n, 3, 10, 0, &e, &n, 2, 1, 0, 0), 1);
    EXPECT_NEAR(e, 3568668.792, 1e-3);  // the datum pair is not an exact inverse:
    EXPECT_NEAR(n, 5763222.911, 1e-3);  // about 1 cm off the start (evaluated)
}

TEST_F(Trans, GeographicToBmnAndBack) {
    double e = kSentinel, n = kSentinel;
    ASSERT_EQ(trans(14.0, 47.5, 1, 5, 0, &e, &n, 5, 5, 0, 0), 1);
    EXPECT_NEAR(e, 500222.847, 1e-3);  // BMN strip 2 (evaluated)
    EXPECT_NEAR(n, 262514.176, 1e-3);
    double lon = kSentinel, lat = kSentinel;
    ASSERT_EQ(trans(e, n, 5, 5, 0, &lon, &lat, 1, 5, 0, 0), 1);
    EXPECT_NEAR(lon, 14.0, 1e-8);
    EXPECT_NEAR(lat, 47.5, 1e-8);
    // Packed output: the seconds keep their fraction, there is no carry.
    ASSERT_EQ(trans(e, n, 5, 5, 0, &lon, &lat, 1, 5, 1, 0), 1);
    EXPECT_NEAR(lon, 135959.99999998, 1e-6);
    EXPECT_NEAR(lat, 472959.999998, 1e-6);

    // With a datum step from GRS 80 to the Austrian datum and back.
    ASSERT_EQ(trans(14.0, 47.5, 1, 4, 0, &e, &n, 5, 5, 0, 0), 1);
    EXPECT_NEAR(e, 500284.900, 1e-3);  // evaluated
    EXPECT_NEAR(n, 262569.953, 1e-3);
    ASSERT_EQ(trans(e, n, 5, 5, 0, &lon, &lat, 1, 4, 0, 0), 1);
    EXPECT_NEAR(lon, 14.0, 1e-7);
    EXPECT_NEAR(lat, 47.5, 1e-7);
}

// ---------------------------------------------------------------- meritrans

struct MeritransCase {
    double east, north;
    ortula_number system, ref, strip;
    double eastOut, northOut, tol;  // tol 0: bit for bit
    const char* source;
};

const MeritransCase kMeritransCases[] = {
    {4595060.257, 5819301.806, 2, 0, 5, 5391360.561, 5819583.910, 1e-3, "GK into strip 5"},
    {4595060.257, 5819301.806, 2, 1, 4, 4595060.257, 5819301.806, 0.0, "own strip: unchanged"},
    {4595060.257, 5819301.806, 2, 1, 0, 4595060.257, 5819301.806, 0.0, "nearest is its own"},
    {32858256.374, 5550619.382, 3, 0, 0, 33428304.163, 5539111.263, 1e-3,
     "UTM reference 0 is ellipsoid 2, International 1924 (evaluated)"},
    {32858256.374, 5550619.382, 3, 10, 0, 33428333.572, 5539109.914, 1e-3, "UTM on WGS 84"},
    {200000.0, 250000.0, 5, 0, 2, 273518.308, 252437.654, 1e-3,
     "BMN strip 1 into strip 2: (GK easting in strip 2 - 2500000) + 450000 (evaluated)"},
    {700000.0, 250000.0, 5, 0, 2, 626481.692, 252437.654, 1e-3,
     "BMN strip 3 into strip 2 (evaluated)"},
    {450000.0, 250000.0, 5, 0, 2, 450000.0, 250000.0, 0.0, "BMN strip 2 into strip 2"},
    {200000.0, 250000.0, 5, 0, 0, 200000.0, 250000.0, 0.0, "BMN strip 0: nearest, its own"},
    {700000.0, 250000.0, 5, 5, 4, 700000.0, 250000.0, 0.0,
     "BMN strip 4 means BMN strip 3, the point's own: unchanged (no detour through GK strip 4)"},
    {400000.0, 5000000.0, 2, 0, 3, 2692141.057, 5050812.619, 1e-3,
     "range off: out-of-area point converted (evaluated)"},
};

using Meritrans = FreshLibrary;

TEST_F(Meritrans, MovesBetweenStrips) {
    for (const auto& c : kMeritransCases) {
        double e = kSentinel, n = kSentinel;
        ASSERT_EQ(meritrans(c.east, c.north, &e, &n, c.system, c.ref, c.strip), ORTULA_TRUE)
            << c.source;
        EXPECT_TRUE(withinTolerance(e, c.eastOut, c.tol)) << c.source;
        EXPECT_TRUE(withinTolerance(n, c.northOut, c.tol)) << c.source;
    }
    EXPECT_EQ(lastError(), 0);
}

TEST_F(Meritrans, FailuresWriteNothing) {
    const struct {
        double east, north;
        ortula_number system, ref, strip;
        bool rangeOn;
        std::uint16_t error;
        const char* source;
    } cases[] = {
        {4595060.257, 5819301.806, 0, 0, 0, false, 82, "system 0"},
        {4595060.257, 5819301.806, 6, 0, 0, false, 82, "system 6"},
        {4595060.257, 5819301.806, 1, 0, 0, false, 71, "geographic: no grid constants"},
        {4595060.257, 5819301.806, 1, 12, 0, false, 71, "71 whatever the reference"},
        {4595060.257, 5819301.806, 2, 100, 0, false, 61, "user ellipsoid before transpar"},
        {4595060.257, 5819301.806, 2, 99, 0, false, 62, "99 means nothing here"},
        {4595060.257, 5819301.806, 2, 12, 0, false, 62, "unknown reference"},
        {0.0, 250000.0, 5, 0, 0, false, 1, "BMN easting 0"},
        {900001.0, 250000.0, 5, 0, 0, false, 2, "BMN easting above 900000"},
        {200000.0, 250000.0, 5, 0, 6, false, 41, "BMN strip 6, after the strip change"},
        {400000.0, 5000000.0, 2, 0, 3, true, 501, "range on: GK easting below 500000"},
        {20000.0, 250000.0, 5, 0, 0, true, 511, "range on: BMN easting below 40000"},
    };
    for (const auto& c : cases) {
        ortula::moduleState = ortula::ModuleState{};
        bereich(c.rangeOn ? 1 : 0);
        double e = kSentinel, n = kSentinel;
        EXPECT_TRUE(refusedWritingNothing(
            meritrans(c.east, c.north, &e, &n, c.system, c.ref, c.strip), c.error, e, n))
            << c.source;
    }
}

// Reference 0 is the coordinate system's default: 1 for GK 3 degree, 2 for
// UTM, 3 for GK 6 degree, 5 for BMN.  Each pair of calls must perform the
// same operations; the third ellipsoid shows the choice matters.
TEST_F(Meritrans, ReferenceZeroIsTheSystemsDefault) {
    const struct {
        double east, north;
        ortula_number system, defaultRef, otherRef, strip;
    } cases[] = {
        {4595060.257, 5819301.806, 2, 1, 4, 5},
        {32858256.374, 5550619.382, 3, 2, 10, 33},
        {3568668.781, 5763222.909, 4, 3, 1, 2},
        {200000.0, 250000.0, 5, 5, 4, 2},
    };
    for (const auto& c : cases) {
        double e0, n0, eDefault, nDefault, eOther, nOther;
        ASSERT_EQ(meritrans(c.east, c.north, &e0, &n0, c.system, 0, c.strip), 1) << c.system;
        ASSERT_EQ(meritrans(c.east, c.north, &eDefault, &nDefault, c.system, c.defaultRef, c.strip),
                  1);
        ASSERT_EQ(meritrans(c.east, c.north, &eOther, &nOther, c.system, c.otherRef, c.strip), 1);
        EXPECT_EQ(e0, eDefault) << c.system;
        EXPECT_EQ(n0, nDefault) << c.system;
        EXPECT_NE(e0, eOther) << c.system;
    }
}

TEST_F(Meritrans, ReferenceHundredIsUserEllipsoid101) {
    ASSERT_EQ(transpar(6378388.0, 6356911.946, 6378137.0, 6356752.31414, 0, 0, 0, 0, 0, 0, 1.0), 1);
    double eUser, nUser, eBuiltIn, nBuiltIn;
    ASSERT_EQ(meritrans(32858256.374, 5550619.382, &eUser, &nUser, 3, 100, 0), 1);
    ASSERT_EQ(meritrans(32858256.374, 5550619.382, &eBuiltIn, &nBuiltIn, 3, 2, 0), 1);
    EXPECT_EQ(eUser, eBuiltIn);
    EXPECT_EQ(nUser, nBuiltIn);
}

// ---------------------------------------------------------------- distanz

// Regression: a BMN result asked for in strip 4 or 5 was projected into that
// Gauss-Krueger strip and then moved to BMN strip 3 by a second strip
// change.  In western Austria the strip-4 easting fell below 4000000 and
// read as strip 3, giving 1149414.960 267296.846 for the meritrans case
// below, a BMN easting the library itself refuses; Vienna moved by 0.29 m
// with strip 5.  Strips 4 and 5 now mean BMN strip 3, reached directly: the
// results equal those asked for in strip 3, bit for bit.  The expected
// values are the strip-3 results (evaluated, to the millimetre).
using BmnStripsFourAndFive = FreshLibrary;

TEST_F(BmnStripsFourAndFive, MeanStripThreeReachedDirectly) {
    const struct {
        const char* call;
        double x, y;
        ortula_number systemIn, refIn, refOut;
        double east, north;
    } cases[] = {
        {"meritrans, western Austria", 230235.748, 237181.419, 5, 0, 0, 376288.421, 248483.144},
        {"trans BMN to BMN, no datum step", 230235.748, 237181.419, 5, 0, 0, 376288.421,
         248483.144},
        {"trans Vienna, datum step 1 to 5", 16.37, 48.21, 1, 0, 0, 752662.305, 341191.408},
        {"trans Vienna, no datum step", 16.37, 48.21, 1, 99, 0, 752724.808, 341233.651},
    };
    for (const auto& c : cases) {
        const bool viaMeritrans = c.call[0] == 'm';
        const auto convert = [&](ortula_number strip, double& e, double& n) {
            return viaMeritrans ? meritrans(c.x, c.y, &e, &n, ORTULA_BMN, c.refIn, strip)
                                : trans(c.x, c.y, c.systemIn, c.refIn, 0, &e, &n, ORTULA_BMN,
                                        c.refOut, 0, strip);
        };
        double e3 = kSentinel, n3 = kSentinel;
        ASSERT_EQ(convert(3, e3, n3), ORTULA_TRUE) << c.call;
        EXPECT_NEAR(e3, c.east, 1e-3) << c.call;
        EXPECT_NEAR(n3, c.north, 1e-3) << c.call;
        for (ortula_number strip : {4, 5}) {
            double e = kSentinel, n = kSentinel;
            ASSERT_EQ(convert(strip, e, n), ORTULA_TRUE) << c.call << ", strip " << strip;
            EXPECT_EQ(e, e3) << c.call << ", strip " << strip;
            EXPECT_EQ(n, n3) << c.call << ", strip " << strip;
        }
    }
    EXPECT_EQ(lastError(), 0);
}

TEST_F(BmnStripsFourAndFive, NearestStripAndStripSixUnchanged) {
    // Strip 0 east of 17.83 degrees chooses Gauss-Krueger strip 4 and is then
    // moved into BMN strip 3, as before (values of the previous release).
    double e = kSentinel, n = kSentinel;
    ASSERT_EQ(trans(18.5, 48.0, 1, 99, 0, &e, &n, ORTULA_BMN, 0, 0, 0), ORTULA_TRUE);
    EXPECT_EQ(e, 911664.62982374756);
    EXPECT_EQ(n, 320157.32750136871);
    // Strip 6 still fails with 041, in both exports, and writes nothing.
    e = n = kSentinel;
    EXPECT_EQ(trans(16.37, 48.21, 1, 0, 0, &e, &n, ORTULA_BMN, 0, 0, 6), ORTULA_FALSE);
    EXPECT_EQ(lastError(), 41);
    setLastError(0);
    EXPECT_EQ(meritrans(230235.748, 237181.419, &e, &n, ORTULA_BMN, 0, 6), ORTULA_FALSE);
    EXPECT_EQ(lastError(), 41);
    EXPECT_EQ(e, kSentinel);
    EXPECT_EQ(n, kSentinel);
}

using Distanz = FreshLibrary;

TEST_F(Distanz, NormalisesReferenceAndAngleFormat) {
    double d0 = kSentinel, d1 = kSentinel;
    ASSERT_EQ(distanz(10.0, 50.0, 10.0, 51.0, &d0, 0, 0), 1);
    EXPECT_NEAR(d0, 110934.505, 1e-3);  // b / rho of ellipsoid 1
    ASSERT_EQ(distanz(10.0, 50.0, 10.0, 51.0, &d1, 1, 0), 1);
    EXPECT_EQ(d0, d1);  // 0 stands for 1

    // 103000 is 10d 30' 00" = 10.5 degrees.
    ASSERT_EQ(distanz(103000, 500000, 113000, 510000, &d0, 1, 1), 1);
    ASSERT_EQ(distanz(10.5, 50.0, 11.5, 51.0, &d1, 1, 0), 1);
    EXPECT_EQ(d0, d1);
    EXPECT_NEAR(d0, 131628.991, 1e-3);  // evaluated

    ASSERT_TRUE(ortula_test::storeBesselToGrs80UserDatum());
    ASSERT_EQ(distanz(10.0, 50.0, 12.0, 51.0, &d0, 100, 0), 1);
    ASSERT_EQ(distanz(10.0, 50.0, 12.0, 51.0, &d1, 101, 0), 1);
    EXPECT_EQ(d0, d1);  // 100 stands for 101
    EXPECT_EQ(lastError(), 0);
}

// Latitudes beyond 90 are taken as they stand: 95 and 120 on one meridian
// are 25 degrees of arc apart along it, measured with b of ellipsoid 1.
TEST_F(Distanz, RangeOffAcceptsAnyLatitude) {
    double d = kSentinel;
    EXPECT_EQ(distanz(10.0, 95.0, 10.0, 120.0, &d, 1, 0), 1);
    EXPECT_NEAR(d, ortula_test::kBesselB * 25.0 / ortula::rho, 1e-3);  // 2773362.6 m
}

TEST_F(Distanz, FailuresWriteNothing) {
    const struct {
        double lon1, lat1, lon2, lat2;
        ortula_number ref, format;
        bool rangeOn;
        std::uint16_t error;
        const char* source;
    } cases[] = {
        {200.0, 0.0, 0.0, 95.0, 1, 0, true, 508, "both points bad: the first point's error"},
        {10.0, 50.0, 0.0, 95.0, 1, 0, true, 510, "second point bad"},
        {10.0, -90.0, 10.0, 50.0, 1, 0, true, 509, "latitude below -89"},
        {95960.0, 500000.0, 100000.0, 500000.0, 1, 1, true, 505,
         "packed longitude with 60 seconds"},
        {100000.0, 500000.0, 100000.0, 456000.0, 1, 1, true, 506, "second point's latitude digits"},
        {10.0, 50.0, 10.0, 51.0, 102, 0, false, 60, "ellipsoid 102 before transpar"},
        {10.0, 50.0, 10.0, 51.0, 101, 0, false, 61, "ellipsoid 101 before transpar"},
        {10.0, 50.0, 10.0, 51.0, 100, 0, false, 61, "100 stands for 101"},
        {10.0, 50.0, 10.0, 51.0, 12, 0, false, 62, "unknown ellipsoid"},
        {10.0, 50.0, 10.0, 51.0, 99, 0, false, 62, "99 is not mapped by distanz"},
        {200.0, 0.0, 0.0, 95.0, 12, 0, true, 508, "range test before the ellipsoid lookup"},
    };
    for (const auto& c : cases) {
        ortula::moduleState = ortula::ModuleState{};
        bereich(c.rangeOn ? 1 : 0);
        double d = kSentinel;
        EXPECT_TRUE(refusedWritingNothing(
            distanz(c.lon1, c.lat1, c.lon2, c.lat2, &d, c.ref, c.format), c.error, d))
            << c.source;
    }
}

// ---------------------------------------------------------------- transpar

// Accepted range of each of the eleven values and the number of its group.
struct ParameterLimit {
    double low, high;
    std::uint16_t error;
    const char* name;
};

const ParameterLimit kLimits[11] = {
    {6330000, 6400000, 102, "semiMajorAxis1"},
    {6330000, 6400000, 102, "semiMinorAxis1"},
    {6330000, 6400000, 102, "semiMajorAxis2"},
    {6330000, 6400000, 102, "semiMinorAxis2"},
    {-10000, 10000, 103, "shiftX"},
    {-10000, 10000, 103, "shiftY"},
    {-10000, 10000, 103, "shiftZ"},
    {-20, 20, 104, "rotationX"},
    {-20, 20, 104, "rotationY"},
    {-20, 20, 104, "rotationZ"},
    {0.9, 1.1, 105, "scale"},
};

const double kValidSet[11] = {6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582.0,    105.0,
                              414.0,       -1.04,        -0.35,     3.08,          1.0000083};

ortula_logical callTranspar(const double (&v)[11]) {
    return transpar(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

void expectStored(const double (&v)[11], const char* context) {
    const auto& u = ortula::moduleState.settings.userDatum;
    const double stored[11] = {u.source.a,        u.source.b,        u.target.a,
                               u.target.b,        u.shift.shiftX,    u.shift.shiftY,
                               u.shift.shiftZ,    u.shift.rotationX, u.shift.rotationY,
                               u.shift.rotationZ, u.shift.scale};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(stored[i], v[i]) << context << ": " << kLimits[i].name;
}

using Transpar = FreshLibrary;

TEST_F(Transpar, LimitsThemselvesAreAccepted) {
    double low[11], high[11];
    for (int i = 0; i < 11; ++i) {
        low[i] = kLimits[i].low;
        high[i] = kLimits[i].high;
    }
    EXPECT_EQ(callTranspar(low), ORTULA_TRUE);
    expectStored(low, "all lower limits");
    EXPECT_EQ(callTranspar(high), ORTULA_TRUE);
    expectStored(high, "all upper limits");
    EXPECT_EQ(lastError(), 0);
}

// Each value just outside its range, and NaN, fails with its group's number
// and keeps the previously stored set.
TEST_F(Transpar, EachValueOutsideItsRangeFailsWithItsGroup) {
    ASSERT_EQ(callTranspar(kValidSet), ORTULA_TRUE);
    for (int i = 0; i < 11; ++i) {
        for (double bad :
             {std::nextafter(kLimits[i].low, -INFINITY), std::nextafter(kLimits[i].high, INFINITY),
              ortula_test::kNaN, ortula_test::kInf, -ortula_test::kInf}) {
            double values[11];
            std::copy(std::begin(kValidSet), std::end(kValidSet), values);
            values[i] = bad;
            setLastError(0);
            EXPECT_EQ(callTranspar(values), ORTULA_FALSE) << kLimits[i].name << " = " << bad;
            EXPECT_EQ(lastError(), kLimits[i].error) << kLimits[i].name << " = " << bad;
            expectStored(kValidSet, kLimits[i].name);
        }
    }
}

TEST_F(Transpar, FirstFailingGroupIsReported) {
    double values[11];
    std::copy(std::begin(kValidSet), std::end(kValidSet), values);
    values[1] = 7000000;  // bad semi-axis
    values[10] = 1.2;     // and bad scale
    EXPECT_EQ(callTranspar(values), ORTULA_FALSE);
    EXPECT_EQ(lastError(), 102);
    values[1] = kValidSet[1];
    values[9] = 21;  // bad rotation and bad scale
    EXPECT_EQ(callTranspar(values), ORTULA_FALSE);
    EXPECT_EQ(lastError(), 104);
    values[9] = kValidSet[9];
    EXPECT_EQ(callTranspar(values), ORTULA_FALSE);  // only the scale 1.2
    EXPECT_EQ(lastError(), 105);
    values[10] = 0.0;  // the set cannot be removed again
    EXPECT_EQ(callTranspar(values), ORTULA_FALSE);
    EXPECT_EQ(lastError(), 105);
    // Nothing was ever stored.
    const double zeros[11] = {};
    expectStored(zeros, "after rejected calls only");
}

TEST_F(Transpar, SuccessLeavesLastErrorAlone) {
    setLastError(92);
    EXPECT_EQ(callTranspar(kValidSet), ORTULA_TRUE);
    EXPECT_EQ(lastError(), 92);
}

// ---------------------------------------------------------------- fehler

// The expected text of catalogue row `number`, found by its number.
const char* catalogueText(unsigned number) {
    for (const auto& row : expected_catalogue) {
        if (row.number == number) return row.text;
    }
    ADD_FAILURE() << "no catalogue row " << number;
    return "";
}

constexpr const char* kNoError = "000>ORTULA:Kein Fehler";
constexpr const char* kUnknown = "999>ORTULA:Unbekannter Fehler";

using Fehler = FreshLibrary;

TEST_F(Fehler, CatalogueBytesAndClearing) {
    for (const auto& row : expected_catalogue) {
        setLastError(row.number);
        const char* text = fehler();
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, row.text) << row.number;
        EXPECT_EQ(std::stoi(std::string(text, 3)), row.number);  // the number of a row
        EXPECT_EQ(lastError(), 0) << row.number;
        EXPECT_STREQ(fehler(), kNoError);
    }
}

TEST_F(Fehler, NumbersWithoutTextGiveTheFallback) {
    for (std::uint16_t number : {50, 60, 3, 100, 515, 998, 1000, 65535}) {
        setLastError(number);
        EXPECT_STREQ(fehler(), kUnknown) << number;
        EXPECT_EQ(lastError(), 0);
    }
}

TEST_F(Fehler, WindowsCodePageBytes) {
    setLastError(502);
    const std::string t502 = fehler();
    EXPECT_NE(t502.find('\xDF'), std::string::npos);
    EXPECT_NE(t502.find('\xE4'), std::string::npos);
    setLastError(31);
    const std::string t031 = fehler();
    EXPECT_NE(t031.find('\xFC'), std::string::npos);
    EXPECT_NE(t031.find('\xDF'), std::string::npos);
}

TEST_F(Fehler, LastErrorRules) {
    EXPECT_STREQ(fehler(), kNoError);  // as after loading

    double e = kSentinel, n = kSentinel;
    EXPECT_EQ(trans(9, 50, 1, 0, 0, &e, &n, 7, 0, 0, 0), 0);
    EXPECT_STREQ(fehler(), catalogueText(92));
    EXPECT_STREQ(fehler(), kNoError);

    // A success never clears a failure.
    EXPECT_EQ(trans(9, 50, 1, 0, 0, &e, &n, 7, 0, 0, 0), 0);
    EXPECT_EQ(trans(9, 50, 1, 0, 0, &e, &n, 2, 0, 0, 0), 1);
    double d;
    EXPECT_EQ(distanz(10, 50, 11, 50, &d, 0, 0), 1);
    EXPECT_EQ(meritrans(4595060.257, 5819301.806, &e, &n, 2, 0, 0), 1);
    EXPECT_EQ(bereich(1), 1);
    EXPECT_EQ(bereich(0), 1);
    EXPECT_NE(version(), nullptr);
    EXPECT_STREQ(fehler(), catalogueText(92));
    EXPECT_STREQ(fehler(), kNoError);

    // Two failures in a row: only the second is reported.
    EXPECT_EQ(meritrans(1, 1, &e, &n, 6, 0, 0), 0);    // 082
    EXPECT_EQ(distanz(10, 50, 11, 50, &d, 12, 0), 0);  // 062
    EXPECT_STREQ(fehler(), catalogueText(62));
    EXPECT_STREQ(fehler(), kNoError);

    // 060 has no text of its own.
    EXPECT_EQ(distanz(10, 50, 11, 50, &d, 102, 0), 0);
    EXPECT_STREQ(fehler(), kUnknown);
}

// ---------------------------------------------------------------- bereich

using Bereich = FreshLibrary;

TEST_F(Bereich, SwitchesTheRangeTests) {
    const double farAway = 1e7;
    double e = kSentinel, n = kSentinel;
    // Off after loading: a point far outside every box is accepted.
    EXPECT_EQ(trans(50, 20, 1, 0, 0, &e, &n, 2, 0, 0, 0), 1);
    EXPECT_EQ(lastError(), 0);
    for (ortula_number on : {1, 2, 65535}) {
        setLastError(0);
        EXPECT_EQ(bereich(on), 1);
        EXPECT_TRUE(ortula::moduleState.settings.rangeCheck) << on;
        EXPECT_EQ(trans(50, 20, 1, 0, 0, &e, &n, 2, 0, 0, 0), 0) << on;
        EXPECT_EQ(lastError(), 502) << on;
        EXPECT_EQ(bereich(0), 1);
        EXPECT_FALSE(ortula::moduleState.settings.rangeCheck);
        EXPECT_EQ(meritrans(farAway, farAway, &e, &n, 2, 0, 0), 1) << on;
    }
    // Switching neither sets nor clears lastError.
    setLastError(31);
    EXPECT_EQ(bereich(1), 1);
    EXPECT_EQ(lastError(), 31);
    EXPECT_EQ(bereich(0), 1);
    EXPECT_EQ(lastError(), 31);
}

// ---------------------------------------------------------------- kept plans

// trans, meritrans and distanz keep the plan of their latest request and
// must make it again when transpar or bereich changes the settings; a plan
// kept across the change converts the second of two identical calls with
// the old user datum or range switch.  Each case runs a call with reference
// 100 on a point outside its box, changes one setting, runs the same call
// again and expects what a freshly loaded library with the new settings
// gives, which differs from the first call's result.
using KeptPlans = FreshLibrary;

TEST_F(KeptPlans, AreMadeAgainWhenTheSettingsChange) {
    // User ellipsoid 101 on International 1924 instead of Bessel, so that
    // meritrans and distanz (which use 101 only) change with the datum.
    const double hayford[11] = {6378388.0, 6356911.946, 6378137.0, 6356752.31414, 0, 0, 0, 0,
                                0,         0,           1.0};
    using Call = ortula_logical (*)(double&, double&);
    const struct {
        const char* name;
        Call call;
    } calls[] = {
        {"trans, east of the GK area",
         [](double& e, double& n) { return trans(25.0, 50.0, 1, 100, 0, &e, &n, 2, 0, 0, 0); }},
        {"meritrans, GK easting below 500000",
         [](double& e, double& n) { return meritrans(400000.0, 5000000.0, &e, &n, 2, 100, 3); }},
        {"distanz, latitudes beyond 90",
         [](double& d, double&) { return distanz(10.0, 95.0, 10.0, 120.0, &d, 100, 0); }},
    };
    struct Settings {
        const double* datum;
        ortula_number range;
    };
    const struct {
        Settings from, to;
    } changes[] = {
        {{kValidSet, 0}, {hayford, 0}},
        {{kValidSet, 0}, {kValidSet, 1}},
        {{hayford, 1}, {hayford, 0}},
    };
    struct Outcome {
        ortula_logical ok;
        std::uint16_t error;
        double a, b;
        bool operator==(const Outcome& o) const {
            return ok == o.ok && error == o.error && std::memcmp(&a, &o.a, sizeof a) == 0 &&
                   std::memcmp(&b, &o.b, sizeof b) == 0;
        }
    };
    const auto run = [](Call call) {
        Outcome o{ORTULA_FALSE, 0, kSentinel, kSentinel};
        setLastError(0);
        o.ok = call(o.a, o.b);
        o.error = lastError();
        return o;
    };
    const auto storeDatum = [](const double* v) {
        ASSERT_EQ(transpar(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]),
                  ORTULA_TRUE);
    };
    for (const auto& c : calls) {
        for (const auto& change : changes) {
            const auto freshLibraryWith = [&](const Settings& s) {
                ortula::moduleState = ortula::ModuleState{};
                storeDatum(s.datum);
                bereich(s.range);
            };
            freshLibraryWith(change.from);
            const Outcome first = run(c.call);
            // Only the setting that changes is set again.
            if (change.to.datum != change.from.datum) storeDatum(change.to.datum);
            if (change.to.range != change.from.range) bereich(change.to.range);
            const Outcome second = run(c.call);
            freshLibraryWith(change.to);
            const Outcome expected = run(c.call);
            const std::string what =
                std::string(c.name) + ", " +
                (change.to.datum != change.from.datum ? "transpar" : "bereich") + " " +
                std::to_string(change.to.range);
            EXPECT_TRUE(second == expected)
                << what << ": error " << second.error << " vs " << expected.error << ", "
                << second.a << " vs " << expected.a;
            EXPECT_FALSE(first == expected) << what << ": the change shows in no result";
        }
    }
}

// ---------------------------------------------------------------- version, urheber

using Information = FreshLibrary;

TEST_F(Information, VersionText) {
    const char* first = version();
    EXPECT_STREQ(first, "4.21");
    EXPECT_STREQ(version(), "4.21");
    EXPECT_EQ(version(), first);  // constant text
}

TEST_F(Information, RightsNoticeIsFourLinesJoinedByCrLf) {
    for (int call = 0; call < 2; ++call) {
        const std::string notice = urheber();
        std::size_t lines = 1, pos = 0;
        while ((pos = notice.find("\r\n", pos)) != std::string::npos) {
            ++lines;
            pos += 2;
        }
        EXPECT_EQ(lines, 4u) << notice;
        ASSERT_GE(notice.size(), 2u);
        EXPECT_NE(notice.substr(notice.size() - 2), "\r\n");  // no line end after the last
        EXPECT_NE(notice.back(), '\r');
        EXPECT_NE(notice.back(), '\n');
        EXPECT_EQ(notice.find("\r\n\r\n"), std::string::npos);  // no empty line
        EXPECT_NE(notice.substr(0, 2), "\r\n");
        // No bare CR or LF.
        const auto count = [&](char ch) { return std::count(notice.begin(), notice.end(), ch); };
        EXPECT_EQ(count('\r'), 3);
        EXPECT_EQ(count('\n'), 3);
    }
    EXPECT_EQ(lastError(), 0);
}

}  // namespace
