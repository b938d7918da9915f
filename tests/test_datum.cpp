// Datum transformation through geocentric coordinates (geodatum).
//
// Expected values to nine decimals of a degree (tolerance 1e-9) were
// evaluated from the seven-parameter formulas and the latitude iteration in
// double arithmetic; "bit for bit" cases compare two library paths that must
// perform the very same operations.

#include <cmath>

#include "geodesy/datum.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kInf;
using ortula_test::kNaN;
using ortula_test::kSentinel;
using ortula_test::refusedWith;

using GeoDatum = FreshLibrary;

struct DatumCase {
    double longitude, latitude;
    std::uint16_t source, target;
    double longitudeOut, latitudeOut, tol;
    const char* source_of_values;
};

const DatumCase kDatumShifts[] = {
    {9.0, 51.0, 1, 4, 8.998956342, 50.998744329, 1e-9, "German Bessel datum to GRS 80"},
    {9.0, 51.0, 1, 10, 8.998956342, 50.998744328, 1e-9, "to WGS 84: only b differs from GRS 80"},
    {14.0, 47.5, 5, 4, 13.999170109, 47.499503151, 1e-9, "Austrian Bessel datum to GRS 80"},
    {14.0, 47.5, 4, 5, 14.000830004, 47.500496913, 1e-9, "and the reverse direction"},
    {14.0, 47.5, 5, 5, 14.0, 47.5, 1e-12, "same system both sides"},
    {180.0, 0.0, 4, 10, 180.0, 0.0, 1e-9, "antimeridian east"},
    {-180.0, 0.0, 4, 10, -180.0, 0.0, 1e-9, "antimeridian west"},
    {0.0, 90.0, 4, 10, 0.0, 90.0, 1e-9, "north pole: longitude 0 (X' = Y' = 0)"},
    {0.0, -90.0, 4, 10, 0.0, -90.0, 1e-9, "south pole"},
    {-73.5, 40.25, 6, 11, -73.501939571, 40.249006114, 1e-9, "Clarke 1880 to WGS 72 (evaluated)"},
    {120.0, -60.0, 2, 3, 120.001043411, -59.998267131, 1e-9, "Hayford to Krassowsky (evaluated)"},
};

TEST_F(GeoDatum, ShiftsBetweenBuiltInSystems) {
    for (const auto& c : kDatumShifts) {
        double lon = kSentinel, lat = kSentinel;
        ASSERT_EQ(ortula::geodatum(c.longitude, c.latitude, c.source, c.target,
                                   ortula_test::kNoUserDatum, lon, lat),
                  0)
            << c.source_of_values;
        EXPECT_NEAR(lon, c.longitudeOut, c.tol) << c.source_of_values;
        EXPECT_NEAR(lat, c.latitudeOut, c.tol) << c.source_of_values;
    }
}

// Regression values to the last bit: the shift and the latitude iteration
// evaluated in double arithmetic with the grouping of the formulas and the
// C library's sin, cos, sqrt and atan, outside this library.
TEST_F(GeoDatum, LastBitRegressionValues) {
    const struct {
        double longitude, latitude;
        std::uint16_t source, target;
        double longitudeOut, latitudeOut;
    } cases[] = {
        {9.0, 51.0, 1, 4, 8.99895634159083, 50.99874432870308},
        {14.0, 47.5, 5, 4, 13.99917010858098, 47.4995031511676},
        {14.0, 47.5, 4, 5, 14.000830003629524, 47.50049691280682},
        {-73.5, 40.25, 6, 11, -73.50193957096856, 40.24900611386161},
        {120.0, -60.0, 2, 3, 120.00104341143184, -59.99826713141615},
    };
    for (const auto& c : cases) {
        double lon, lat;
        ASSERT_EQ(ortula::geodatum(c.longitude, c.latitude, c.source, c.target,
                                   ortula_test::kNoUserDatum, lon, lat),
                  0);
        EXPECT_EQ(lon, c.longitudeOut) << c.source << "->" << c.target;
        EXPECT_EQ(lat, c.latitudeOut) << c.source << "->" << c.target;
    }
}

// The built-in pair is combined by difference, not by composition, so
// forward and back are not exact inverses.
TEST_F(GeoDatum, ForwardAndBackIsNotAnExactInverse) {
    double lon, lat;
    ASSERT_EQ(ortula::geodatum(9.0, 51.0, 1, 4, ortula_test::kNoUserDatum, lon, lat), 0);
    ASSERT_EQ(ortula::geodatum(lon, lat, 4, 1, ortula_test::kNoUserDatum, lon, lat), 0);
    EXPECT_NEAR(lon - 9.0, 1.5455e-7, 1e-10);  // about 1.5e-7 degrees east
    EXPECT_NEAR(lat - 51.0, 2.379e-8, 1e-10);
}

// Passes the plausibility test for every built-in pair across the globe
// and converges.
TEST_F(GeoDatum, EveryBuiltInPairAcrossTheGlobe) {
    for (std::uint16_t source = 1; source <= 11; ++source) {
        for (std::uint16_t target = 1; target <= 11; ++target) {
            for (double lon = -180.0; lon <= 180.0; lon += 45.0) {
                for (double lat = -90.0; lat <= 90.0; lat += 30.0) {
                    double lonOut = kSentinel, latOut = kSentinel;
                    ASSERT_EQ(ortula::geodatum(lon, lat, source, target, ortula_test::kNoUserDatum,
                                               lonOut, latOut),
                              0)
                        << source << "->" << target << " at " << lon << ", " << lat;
                    EXPECT_NEAR(latOut, lat, 0.02);  // datum shifts stay below about 2 km
                }
            }
        }
    }
}

// A user datum holding exactly the parameters of 1 -> 4 performs the same
// operations: same axes, same shifts, and 1.0000083 is the very double that
// 1 + 8.3 * 0.000001 gives.
TEST_F(GeoDatum, UserDatumReproducesTheBuiltInPairBitForBit) {
    ASSERT_TRUE(ortula_test::storeBesselToGrs80UserDatum());
    for (double lon : {-20.0, 9.0, 14.5, 33.3}) {
        for (double lat : {-45.0, 0.0, 47.5, 51.0, 70.0}) {
            double lonBuiltIn, latBuiltIn, lonUser, latUser;
            ASSERT_EQ(ortula::geodatum(lon, lat, 1, 4, ortula::moduleState.settings.userDatum,
                                       lonBuiltIn, latBuiltIn),
                      0);
            ASSERT_EQ(ortula::geodatum(lon, lat, 101, 102, ortula::moduleState.settings.userDatum,
                                       lonUser, latUser),
                      0);
            EXPECT_EQ(lonUser, lonBuiltIn) << lon << ", " << lat;
            EXPECT_EQ(latUser, latBuiltIn) << lon << ", " << lat;
        }
    }
}

TEST_F(GeoDatum, UnfittingUserEllipsoidsFailWith031) {
    ASSERT_EQ(transpar(6330000, 6330000, 6400000, 6400000, 0, 0, 0, 0, 0, 0, 1.0), 1);
    for (double lon : {0.0, 9.0, -120.0}) {
        for (double lat : {-89.0, 0.0, 47.5, 90.0}) {
            double lonOut = kSentinel, latOut = kSentinel;
            EXPECT_TRUE(refusedWith(
                ortula::geodatum(lon, lat, 101, 102, ortula::moduleState.settings.userDatum, lonOut,
                                 latOut),
                31, lonOut, latOut))
                << lon << ", " << lat;
        }
    }
}

struct RefusedShift {
    double longitude, latitude;
    std::uint16_t source, target, error;
    const char* why;
};

// Lookups run source ellipsoid, target ellipsoid, parameter pair; points
// that are not on the earth are refused by the plausibility test, and the
// latitude iteration never runs on them.
const RefusedShift kRefusedShifts[] = {
    {9.0, 51.0, 12, 1, 62, "unknown source"},
    {9.0, 51.0, 12, 101, 62, "unknown source reported before an absent target"},
    {9.0, 51.0, 0, 4, 62, "0 is not mapped here"},
    {9.0, 51.0, 1, 12, 62, "unknown target"},
    {9.0, 51.0, 101, 4, 61, "source user ellipsoid absent"},
    {9.0, 51.0, 101, 102, 61, "source reported first"},
    {9.0, 51.0, 1, 102, 60, "target user ellipsoid absent"},
    {9.0, 51.0, 1, 100, 62, "100 is only an interface number"},
    {kNaN, 50.0, 1, 4, 31, "NaN longitude"},
    {9.0, kNaN, 1, 4, 31, "NaN latitude"},
    {kNaN, kNaN, 1, 4, 31, "both NaN"},
    {kInf, 50.0, 1, 4, 31, "infinite longitude"},
    {9.0, -kInf, 1, 4, 31, "infinite latitude"},
};

TEST_F(GeoDatum, RefusedShiftsWriteNothing) {
    for (const auto& c : kRefusedShifts) {
        double lon = kSentinel, lat = kSentinel;
        EXPECT_TRUE(refusedWith(ortula::geodatum(c.longitude, c.latitude, c.source, c.target,
                                                 ortula_test::kNoUserDatum, lon, lat),
                                c.error, lon, lat))
            << c.why;
    }
}

// ---------------------------------------------------------------- latitude iteration

// The constants geodatum derives from a target ellipsoid's axes.
struct TargetEllipsoid {
    double c, ep2, e2sq;
    double lower, upper;  // the plausibility box for r^2, square metres
};

TargetEllipsoid targetEllipsoid(double a2, double b2) {
    TargetEllipsoid t;
    t.ep2 = ((a2 - b2) / b2) * ((a2 + b2) / b2);
    t.e2sq = t.ep2 / (1 + t.ep2);
    t.c = (a2 / b2) * a2;
    const double bT = t.c * (1 - t.e2sq);
    t.upper = t.c * (bT + 18000);
    t.lower = bT * (bT - 4000);
    return t;
}

// The cap is enforced: a point on the GRS 80 surface at latitude 51 degrees
// settles in its 5th round, so 4 rounds must fail and write nothing.  This
// pins the failure at the cap; a cap that merely ended the loop would return
// the unsettled latitude as a success.
TEST(LatitudeIteration, FailsWhenTheCapIsReachedBeforeItSettles) {
    const TargetEllipsoid t = targetEllipsoid(ortula_test::kGrs80A, ortula_test::kGrs80B);
    const double phi = 51.0 / ortula::rho;
    const double N = t.c / std::sqrt(1 + std::cos(phi) * std::cos(phi) * t.ep2);
    const double p = N * std::cos(phi);
    const double Z = N * (1 - t.e2sq) * std::sin(phi);

    double settled = kSentinel;
    ASSERT_TRUE(ortula::iterateLatitude(p, Z, t.c, t.ep2, t.e2sq, 1000, settled));
    EXPECT_NEAR(settled * ortula::rho, 51.0, 1e-12);  // the latitude the point was built from

    double capped = kSentinel;
    ASSERT_TRUE(ortula::iterateLatitude(p, Z, t.c, t.ep2, t.e2sq, 5, capped));
    EXPECT_EQ(capped, settled);
    for (int cap : {0, 1, 4}) {
        double latitude = kSentinel;
        EXPECT_FALSE(ortula::iterateLatitude(p, Z, t.c, t.ep2, t.e2sq, cap, latitude)) << cap;
        EXPECT_EQ(latitude, kSentinel) << cap;
    }
}

// The plausibility box keeps geodatum's cap of 1000 rounds out of reach:
// every point the box lets through settles within 6 rounds, on every
// ellipsoid transpar accepts (axes 6330000 to 6400000 m, either one the
// larger).  The latitude error shrinks by a factor of about |e^2| <= 0.022 per
// round, and the tolerance 1e-11 lies far above the last-bit noise of the
// arithmetic, so no point oscillates.  Checked here along both bounds of
// the box and through its middle, from pole to pole every 0.01 degree of
// geocentric latitude (a random search of 2e7 points inside the box found
// no point needing more than 6 rounds either).
TEST(LatitudeIteration, EveryPointInThePlausibilityBoxSettlesWithinSixRounds) {
    const double axes[] = {6330000.0, 6365000.0, 6378137.0, 6400000.0};
    for (double a2 : axes) {
        for (double b2 : axes) {
            const TargetEllipsoid t = targetEllipsoid(a2, b2);
            const double radii[] = {std::sqrt(t.lower), std::sqrt(std::sqrt(t.lower * t.upper)),
                                    std::sqrt(t.upper)};
            for (double r : radii) {
                for (int step = -9000; step <= 9000; ++step) {
                    const double psi = step * 0.01 / ortula::rho;
                    const double p = std::fabs(r * std::cos(psi));
                    const double Z = r * std::sin(psi);
                    double latitude;
                    ASSERT_TRUE(ortula::iterateLatitude(p, Z, t.c, t.ep2, t.e2sq, 6, latitude))
                        << "axes " << a2 << " / " << b2 << ", r " << r << ", psi " << step * 0.01;
                }
            }
        }
    }
}

}  // namespace
