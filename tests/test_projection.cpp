// Gauss-Krueger / UTM projection: geographic to grid (geotorecht), grid to
// geographic (rechttogeo) and strip change within a grid (rechttorecht).
//
// Expected values are quoted to the millimetre (1e-3 m) or to 1e-8 degrees;
// values marked "exact" follow from l = 0 or u = 0 (no series term at all)
// or from the 10-metre identity rule of the strip change.  Values marked
// "evaluated" were obtained by carrying out the series in double arithmetic
// with the grouping of the formulas, outside the library.

#include <cmath>

#include "geodesy/projection.h"
#include "refdata/coordinate_systems.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kSentinel;
using ortula_test::kStripSentinel;
using ortula_test::refusedWith;
using ortula_test::withinTolerance;

// Tests the Gauss-Krueger/UTM helpers reached through ortula_test. geotorecht projects into a
// named strip, or with strip 0 into the nearest one, and writes the chosen strip back. rechttogeo
// reads the strip from the millions of the easting and inverts, while rechttorecht moves between
// strips and returns the input bits when the target is the point's own strip. Every TEST_F runs in
// a FreshLibrary fixture, and failed lookups must leave outputs at kSentinel and the strip
// unchanged. Tolerances are in metres or degrees: kExact (0) demands equality and kMm one
// millimetre.
constexpr double kMm = 1e-3;
constexpr double kExact = 0.0;

// ---------------------------------------------------------------- geotorecht

struct ForwardCase {
    // stripIn 0 leaves the choice of strip to geotorecht; stripOut is the strip it must write
    // back, which is the named one when stripIn is not 0.
    double longitude, latitude;
    std::uint16_t system, ellipsoid, stripIn;
    double easting, tolE;
    double northing, tolN;
    std::uint16_t stripOut;
    const char* source;
};

// The easting holds the strip in its millions plus 500000 at the meridian, so strip 3 on meridian
// 9 gives exactly 3500000. At 10.5, exactly half-way between meridians 9 and 12, the point stays
// in strip 3, while 10.5000001 moves to strip 4 and gets an easting below 4500000. Naming strip 5
// for 9 degrees forces l = -6 and gives 5070014.886.
const ForwardCase kForward[] = {
    {9.0, 50.0, 2, 1, 0, 3500000.0, kExact, 5540279.542, kMm, 3,
     "on the central meridian of strip 3: l = 0"},
    {10.0, 52.0, 2, 1, 0, 3568668.781, kMm, 5763222.909, kMm, 3, "1 degree east of 9"},
    {10.5, 50.0, 2, 1, 0, 3607528.402, kMm, 5541357.896, kMm, 3,
     "exactly half-way between 9 and 12 stays in the lower strip"},
    {10.5000001, 50.0, 2, 1, 0, 4392471.605, kMm, 5541357.896, kMm, 4,
     "just past half-way goes to strip 4 (evaluated)"},
    {9.0, 50.0, 3, 10, 0, 32500000.0, kExact, 5538630.703, kMm, 32,
     "UTM: 192/6 = 32 exactly, no rounding up"},
    {9.0, -30.0, 3, 10, 0, 32500000.0, kExact, -3318785.353, kMm, 32,
     "southern hemisphere: negative northing, no false northing"},
    {9.0, 50.0, 2, 1, 5, 5070014.886, kMm, 5557555.217, kMm, 5,
     "strip 5 named: no choice, l = -6 degrees (evaluated)"},
    {-4.0, 50.0, 2, 1, 0, 998409.190, kMm, 5563805.197, kMm, 1,
     "west of meridian zero: s = trunc(4/3) = 1, l = -7 degrees (northing evaluated)"},
    {14.0, 50.0, 3, 10, 32, 32858256.374, kMm, 5550619.382, kMm, 32,
     "zone 32, 5 degrees from its central meridian"},
    // The value usually quoted to the millimetre as 33428333.553 is
    // 33428333.552495; compare it to the micrometre.
    {14.0, 50.0, 3, 10, 33, 33428333.552495, 1e-6, 5539109.815, kMm, 33,
     "direct projection into zone 33 (evaluated)"},
};

using GeoToRecht = FreshLibrary;

TEST_F(GeoToRecht, ProjectsIntoTheNamedOrNearestStrip) {
    for (const auto& c : kForward) {
        double e = kSentinel, n = kSentinel;
        std::uint16_t strip = c.stripIn;
        ASSERT_EQ(
            ortula_test::geotorecht(c.longitude, c.latitude, e, n, c.system, c.ellipsoid, strip), 0)
            << c.source;
        // A tolerance of 0 turns withinTolerance into an exact comparison for the l = 0 cases.
        EXPECT_TRUE(withinTolerance(e, c.easting, c.tolE)) << c.source;
        EXPECT_TRUE(withinTolerance(n, c.northing, c.tolN)) << c.source;
        EXPECT_EQ(strip, c.stripOut) << c.source;
    }
}

// The error codes of a failed lookup. Systems outside 2 to 5 give 71; the system is checked first,
// so system 1 with unknown ellipsoid 12 still gives 71. Ellipsoids 12 and 0 give 62, and user
// ellipsoids 101 and 102 give 61 and 60 before transpar.
struct LookupFailure {
    std::uint16_t system, ellipsoid, error;
    const char* source;
};

const LookupFailure kLookupFailures[] = {
    {1, 1, 71, "geographic system has no grid constants"},
    {0, 1, 71, "system 0"},
    {6, 1, 71, "system 6"},
    {1, 12, 71, "the grid lookup comes before the ellipsoid lookup"},
    {2, 12, 62, "unknown ellipsoid"},
    {2, 0, 62, "ellipsoid 0 is not mapped here"},
    {2, 101, 61, "user ellipsoid 101 before transpar"},
    {2, 102, 60, "user ellipsoid 102 before transpar"},
};

// Runs each failure with both strip 0 and kStripSentinel, so an unchanged strip proves that
// nothing was written back on failure, not merely that 0 stayed 0.
TEST_F(GeoToRecht, FailedLookupLeavesOutputsAndStripAlone) {
    for (const auto& c : kLookupFailures) {
        for (std::uint16_t stripIn : {std::uint16_t{0}, kStripSentinel}) {
            double e = kSentinel, n = kSentinel;
            std::uint16_t strip = stripIn;
            EXPECT_TRUE(
                refusedWith(ortula_test::geotorecht(9.0, 50.0, e, n, c.system, c.ellipsoid, strip),
                            c.error, e, n))
                << c.source;
            EXPECT_EQ(strip, stripIn) << c.source;
        }
    }
}

// ---------------------------------------------------------------- rechttogeo

struct InverseCase {
    double easting, northing;
    std::uint16_t system, ellipsoid;
    double longitude, tolLon;
    double latitude, tolLat;
    const char* source;
};

// Worked example: the forward case at -4 degrees went to strip 1 with easting 998409.190, which
// has no millions digit. Read back, it counts as strip 0, 498409 m east of meridian 0, and lands
// near 6.96 degrees instead of -4.
const InverseCase kInverse[] = {
    {3568668.781, 5763222.909, 2, 1, 10.0, 1e-8, 52.0, 1e-8, "inverse of (10, 52) in strip 3"},
    {32500000.0, 5538630.703, 3, 10, 9.0, kExact, 50.0, 1e-8,
     "zone 32: central meridian 9, on it y = 0"},
    {32500000.0, -3318785.353, 3, 10, 9.0, kExact, -30.0, 1e-8,
     "negative northing gives a southern latitude"},
    {500000.0, 0.0, 2, 1, 0.0, kExact, 0.0, kExact, "no strip prefix: strip 0, meridian 0"},
    // The forward case (-4, 50) was projected into strip 1; read back, an
    // easting below 1000000 belongs to strip 0 and lands east of meridian 0.
    {998409.190, 5563805.197, 2, 1, 6.955948100, 1e-8, 50.002668907, 1e-8,
     "easting below 1000000 is read as strip 0 (evaluated)"},
    {32858256.374, 5550619.382, 3, 10, 14.000000252, 1e-8, 50.000000888, 1e-8,
     "5 degrees off the central meridian: series error 2.5e-7 degrees (evaluated)"},
};

using RechtToGeo = FreshLibrary;

TEST_F(RechtToGeo, ReadsTheStripFromTheMillions) {
    for (const auto& c : kInverse) {
        double lon = kSentinel, lat = kSentinel;
        ASSERT_EQ(ortula_test::rechttogeo(c.easting, c.northing, lon, lat, c.system, c.ellipsoid),
                  0)
            << c.source;
        EXPECT_TRUE(withinTolerance(lon, c.longitude, c.tolLon)) << c.source;
        EXPECT_TRUE(withinTolerance(lat, c.latitude, c.tolLat)) << c.source;
    }
}

// Easting 3500000 and northing 0 sit on strip 3's meridian at the equator, so every one of
// ellipsoids 1 to 11 must return exactly 9 and 0.
TEST_F(RechtToGeo, CentralMeridianAtTheEquatorIsExactOnEveryEllipsoid) {
    // sigma, y and u are all zero, so every series term vanishes.
    for (std::uint16_t ellipsoid = 1; ellipsoid <= 11; ++ellipsoid) {
        double lon = kSentinel, lat = kSentinel;
        ASSERT_EQ(ortula_test::rechttogeo(3500000.0, 0.0, lon, lat, 2, ellipsoid), 0) << ellipsoid;
        EXPECT_EQ(lon, 9.0) << ellipsoid;
        EXPECT_EQ(lat, 0.0) << ellipsoid;
    }
}

// Uses the same failure table as geotorecht; with no strip argument, only the two outputs must
// stay at kSentinel.
TEST_F(RechtToGeo, FailedLookupLeavesOutputsAlone) {
    for (const auto& c : kLookupFailures) {
        double lon = kSentinel, lat = kSentinel;
        EXPECT_TRUE(refusedWith(
            ortula_test::rechttogeo(3500000.0, 5540279.542, lon, lat, c.system, c.ellipsoid),
            c.error, lon, lat))
            << c.source;
    }
}

// ---------------------------------------------------------------- rechttorecht

struct StripChangeCase {
    double easting, northing;
    std::uint16_t system, ellipsoid, stripIn;
    double eastingOut, northingOut, tol;  // tol 0: the input comes back bit for bit
    std::uint16_t stripOut;
    const char* source;
};

// 4595060.257 / 5819301.806 is lambda 13.4, phi 52.5 in strip 4 (ellipsoid 1).
const StripChangeCase kStripChanges[] = {
    {4595060.257, 5819301.806, 2, 1, 5, 5391360.561, 5819583.910, kMm, 5, "into strip 5"},
    {4595060.257, 5819301.806, 2, 1, 3, 3798692.474, 5827487.110, kMm, 3, "into strip 3"},
    {4595060.257, 5819301.806, 2, 1, 0, 4595060.257, 5819301.806, kExact, 4,
     "nearest strip is its own: the input comes back unchanged"},
    {4595060.257, 5819301.806, 2, 1, 4, 4595060.257, 5819301.806, kExact, 4,
     "its own strip named: the input comes back unchanged"},
    {5391360.561, 5819583.910, 2, 1, 4, 4595060.257, 5819301.806, kMm, 4,
     "back from strip 5: computed values, not the input"},
    {32858256.374, 5550619.382, 3, 10, 0, 33428333.572, 5539109.914, kMm, 33,
     "inverse gives 14.00000025, nearest meridian 15: zone 33; differs from the direct "
     "33428333.552 by the series truncation 5 degrees off the meridian"},
    {32858256.374, 5550619.382, 3, 10, 32, 32858256.374, 5550619.382, kExact, 32,
     "zone 32 named: identity rule even 5 degrees off the meridian"},
    {3568668.781, 5763222.909, 2, 1, 4, 4362667.483, 5764639.799, kMm, 4,
     "lambda 10, phi 52 into strip 4 (evaluated)"},
};

using RechtToRecht = FreshLibrary;

// Checks both the converted pair and the strip written back, which is the named target or, for
// stripIn 0, the nearest one.
TEST_F(RechtToRecht, MovesIntoTheNamedOrNearestStrip) {
    for (const auto& c : kStripChanges) {
        double e = kSentinel, n = kSentinel;
        std::uint16_t strip = c.stripIn;
        ASSERT_EQ(
            ortula_test::rechttorecht(c.easting, c.northing, e, n, c.system, c.ellipsoid, strip), 0)
            << c.source;
        EXPECT_TRUE(withinTolerance(e, c.eastingOut, c.tol)) << c.source;
        EXPECT_TRUE(withinTolerance(n, c.northingOut, c.tol)) << c.source;
        EXPECT_EQ(strip, c.stripOut) << c.source;
    }
}

// The starting point lies in strip 4, so with stripIn 0 a successful call would write 4; an
// unchanged 0 therefore shows no write on failure.
TEST_F(RechtToRecht, FailedLookupLeavesOutputsAndStripAlone) {
    for (const auto& c : kLookupFailures) {
        for (std::uint16_t stripIn : {std::uint16_t{0}, kStripSentinel}) {
            double e = kSentinel, n = kSentinel;
            std::uint16_t strip = stripIn;
            EXPECT_TRUE(refusedWith(ortula_test::rechttorecht(4595060.257, 5819301.806, e, n,
                                                              c.system, c.ellipsoid, strip),
                                    c.error, e, n))
                << c.source;
            EXPECT_EQ(strip, stripIn) << c.source;
        }
    }
}

// ---------------------------------------------------------------- round trips

// Forward then inverse within a strip, out to the strip edge and from 60 S
// to 80 N.  The truncated series give back the geographic point to a few
// 1e-9 degrees in 3-degree strips and a few 1e-8 degrees at the edge of a
// 6-degree zone.
TEST_F(GeoToRecht, RoundTripThroughRechtToGeoWithinTheStrip) {
    // halfWidth is half the strip width (1.5 degrees for systems 2 and 5, 3.0 for 3 and 4), and
    // tolerance is the allowed round-trip error in degrees.
    struct Grid {
        std::uint16_t system, ellipsoid, strip;
        double halfWidth;
        double tolerance;
    };
    const Grid grids[] = {
        {2, 1, 3, 1.5, 5e-9},   {2, 4, 4, 1.5, 5e-9},  {5, 5, 2, 1.5, 5e-9},
        {3, 10, 32, 3.0, 1e-7}, {3, 2, 33, 3.0, 1e-7}, {4, 3, 2, 3.0, 1e-7},
    };
    for (const auto& g : grids) {
        double l0 = 0, w = 0, m0 = 0;
        ASSERT_EQ(ortula_test::konstkoordsys(g.system, l0, w, m0), 0);
        // konstkoordsys returns the origin l0 and width w, so the strip's central meridian is l0 +
        // strip * w; for system 2, strip 3 gives 9 degrees.
        const double meridian = l0 + g.strip * w;
        for (double offset : {-g.halfWidth, -g.halfWidth / 2, 0.0, g.halfWidth / 3, g.halfWidth}) {
            for (double lat : {-60.0, -30.0, 0.5, 35.0, 47.5, 50.0, 65.0, 80.0}) {
                const double lon = meridian + offset;
                double e = 0, n = 0, lonBack, latBack;
                // The strip is named so that points at exactly +-halfWidth stay in g.strip rather
                // than moving to a neighbour.
                std::uint16_t strip = g.strip;
                ASSERT_EQ(ortula_test::geotorecht(lon, lat, e, n, g.system, g.ellipsoid, strip), 0);
                ASSERT_EQ(ortula_test::rechttogeo(e, n, lonBack, latBack, g.system, g.ellipsoid),
                          0);
                EXPECT_NEAR(lonBack, lon, g.tolerance) << g.system << " " << lon << " " << lat;
                EXPECT_NEAR(latBack, lat, g.tolerance) << g.system << " " << lon << " " << lat;
            }
        }
    }
}

// Every point taken into its own strip by rechttorecht comes back bit for
// bit (identity rule), for every grid system.
TEST_F(RechtToRecht, OwnStripIsTheIdentityAcrossTheStrip) {
    struct Grid {
        std::uint16_t system, ellipsoid, strip;
        double halfWidth;
    };
    const Grid grids[] = {{2, 1, 3, 1.5}, {3, 10, 33, 3.0}, {4, 3, 3, 3.0}, {5, 5, 1, 1.5}};
    for (const auto& g : grids) {
        double l0 = 0, w = 0, m0 = 0;
        ASSERT_EQ(ortula_test::konstkoordsys(g.system, l0, w, m0), 0);
        // Offsets stop 0.001 degrees short of the edge, so target 0 (nearest strip) also resolves
        // to g.strip and must take the identity path.
        for (double offset : {-g.halfWidth + 0.001, -0.7, 0.0, 1.1, g.halfWidth - 0.001}) {
            for (double lat : {-45.0, 0.0, 47.0, 60.0}) {
                double e, n;
                std::uint16_t strip = g.strip;
                ASSERT_EQ(ortula_test::geotorecht(l0 + g.strip * w + offset, lat, e, n, g.system,
                                                  g.ellipsoid, strip),
                          0);
                for (std::uint16_t target : {std::uint16_t{0}, g.strip}) {
                    double eOut = kSentinel, nOut = kSentinel;
                    std::uint16_t s = target;
                    ASSERT_EQ(ortula_test::rechttorecht(e, n, eOut, nOut, g.system, g.ellipsoid, s),
                              0);
                    // Exact equality, not a tolerance: the identity rule must hand back the input
                    // doubles themselves.
                    EXPECT_EQ(eOut, e) << g.system << " offset " << offset << " lat " << lat;
                    EXPECT_EQ(nOut, n) << g.system << " offset " << offset << " lat " << lat;
                    EXPECT_EQ(s, g.strip);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- last bits

// Regression values to the last bit: the series evaluated in double
// arithmetic with the grouping of the formulas and the C library's sin, cos,
// sqrt, atan and pow, outside this library.  A regrouped term, a changed
// constant or the textbook pi/rho moves these in the last bits, far below
// the millimetre tolerances above.
TEST_F(GeoToRecht, LastBitRegressionValues) {
    // Each input is projected into the strip it names and compared with EXPECT_EQ, so a change in
    // rounding anywhere in the series fails here even when the millimetre tests above still pass.
    const struct {
        double longitude, latitude;
        std::uint16_t system, ellipsoid, strip;
        double easting, northing;
    } cases[] = {
        {9.0, 50.0, 2, 1, 0, 3500000.0, 5540279.541906274},
        {10.0, 52.0, 2, 1, 0, 3568668.7810570356, 5763222.908881159},
        {14.0, 50.0, 3, 10, 33, 33428333.55249475, 5539109.815270098},
        {16.5, 47.25, 5, 5, 3, 3512615.2183263497, 5234520.802880113},
        {12.3, -35.7, 4, 3, 0, 3255606.17301612, -3955687.572887501},
    };
    for (const auto& c : cases) {
        double e, n;
        std::uint16_t strip = c.strip;
        ASSERT_EQ(
            ortula_test::geotorecht(c.longitude, c.latitude, e, n, c.system, c.ellipsoid, strip),
            0);
        EXPECT_EQ(e, c.easting) << c.longitude << ", " << c.latitude;
        EXPECT_EQ(n, c.northing) << c.longitude << ", " << c.latitude;
    }
}

TEST_F(RechtToGeo, LastBitRegressionValues) {
    const struct {
        double easting, northing;
        std::uint16_t system, ellipsoid;
        double longitude, latitude;
    } cases[] = {
        {3568668.781, 5763222.909, 2, 1, 9.999999999180583, 51.999999999658456},
        {32858256.374, 5550619.382, 3, 10, 14.000000252061877, 50.00000088788627},
        {3612345.5, 5201234.25, 4, 3, 16.475355781330467, 46.93558325701073},
        // Pins the footpoint coefficient 1.572916667 (not 151/96).
        {3521887.6177438265, 1159122.8803440433, 2, 1, 9.199957738062386, 10.482532305335857},
    };
    for (const auto& c : cases) {
        double lon, lat;
        // The inverse is compared exactly too; the first row shows the series returning
        // 9.999999999180583 rather than exactly 10 for a point quoted to the millimetre.
        ASSERT_EQ(ortula_test::rechttogeo(c.easting, c.northing, lon, lat, c.system, c.ellipsoid),
                  0);
        EXPECT_EQ(lon, c.longitude) << c.easting << ", " << c.northing;
        EXPECT_EQ(lat, c.latitude) << c.easting << ", " << c.northing;
    }
}

TEST_F(RechtToRecht, LastBitRegressionValues) {
    const struct {
        double easting, northing;
        std::uint16_t system, ellipsoid, strip;
        double eastingOut, northingOut;
    } cases[] = {
        {4595060.257, 5819301.806, 2, 1, 5, 5391360.560728579, 5819583.909552534},
        {32858256.374, 5550619.382, 3, 10, 0, 33428333.571878787, 5539109.913745218},
        // Pins the grouping eta^2 = (e'^2 * cF) * cF of the strip change.
        {3742002.75167404, 2780188.8703135718, 2, 1, 5, 5136717.36939636, 2782886.3456550217},
    };
    for (const auto& c : cases) {
        double e, n;
        // Each row names a strip other than the point's own, so the computed path runs rather than
        // the identity rule, and the result must match in every bit.
        std::uint16_t strip = c.strip;
        ASSERT_EQ(
            ortula_test::rechttorecht(c.easting, c.northing, e, n, c.system, c.ellipsoid, strip),
            0);
        EXPECT_EQ(e, c.eastingOut) << c.easting << ", " << c.northing;
        EXPECT_EQ(n, c.northingOut) << c.easting << ", " << c.northing;
    }
}

// ---------------------------------------------------------------- aliasing

}  // namespace
