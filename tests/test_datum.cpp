// Datum transformation through geocentric coordinates (geodatum).
//
// Expected values to nine decimals of a degree (tolerance 1e-9) were
// evaluated from the seven-parameter formulas and the latitude iteration in
// double arithmetic; "bit for bit" cases compare two library paths that must
// perform the very same operations.

#include <cmath>

#include "geodesy/datum.h"
#include "refdata/user_datum.h"
#include "test_support.h"

namespace {

using ortula_test::kInf;
using ortula_test::kNaN;
using ortula_test::kSentinel;

using GeoDatum = ::testing::Test;

// No user datum, unless a test says otherwise.
const ortula::UserDatum& user = ortula_test::kNoUserDatum;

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
        ASSERT_EQ(ortula::geodatum(c.longitude, c.latitude, c.source, c.target, user, lon, lat), 0)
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
        ASSERT_EQ(ortula::geodatum(c.longitude, c.latitude, c.source, c.target, user, lon, lat), 0);
        EXPECT_EQ(lon, c.longitudeOut) << c.source << "->" << c.target;
        EXPECT_EQ(lat, c.latitudeOut) << c.source << "->" << c.target;
    }
}

// The built-in pair is combined by difference, not by composition, so
// forward and back are not exact inverses.
TEST_F(GeoDatum, ForwardAndBackIsNotAnExactInverse) {
    double lon, lat;
    ASSERT_EQ(ortula::geodatum(9.0, 51.0, 1, 4, user, lon, lat), 0);
    ASSERT_EQ(ortula::geodatum(lon, lat, 4, 1, user, lon, lat), 0);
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
                    ASSERT_EQ(ortula::geodatum(lon, lat, source, target, user, lonOut, latOut), 0)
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
    const ortula::UserDatum& user = ortula_test::kBesselToGrs80UserDatum;
    for (double lon : {-20.0, 9.0, 14.5, 33.3}) {
        for (double lat : {-45.0, 0.0, 47.5, 51.0, 70.0}) {
            double lonBuiltIn, latBuiltIn, lonUser, latUser;
            ASSERT_EQ(ortula::geodatum(lon, lat, 1, 4, user, lonBuiltIn, latBuiltIn), 0);
            ASSERT_EQ(ortula::geodatum(lon, lat, 101, 102, user, lonUser, latUser), 0);
            EXPECT_EQ(lonUser, lonBuiltIn) << lon << ", " << lat;
            EXPECT_EQ(latUser, latBuiltIn) << lon << ", " << lat;
        }
    }
}

TEST_F(GeoDatum, UnfittingUserEllipsoidsFailWith031) {
    const double values[11] = {6330000, 6330000, 6400000, 6400000, 0, 0, 0, 0, 0, 0, 1.0};
    ortula::UserDatum user;
    ASSERT_EQ(ortula::checkUserDatum(values, user), 0);
    for (double lon : {0.0, 9.0, -120.0}) {
        for (double lat : {-89.0, 0.0, 47.5, 90.0}) {
            double lonOut = kSentinel, latOut = kSentinel;
            EXPECT_EQ(ortula::geodatum(lon, lat, 101, 102, user, lonOut, latOut), 31)
                << lon << ", " << lat;
            EXPECT_EQ(lonOut, kSentinel);
            EXPECT_EQ(latOut, kSentinel);
        }
    }
}

// Source ellipsoid, then target ellipsoid, then the parameter pair.
TEST_F(GeoDatum, LookupFailuresInOrder) {
    const struct {
        std::uint16_t source, target, error;
        const char* why;
    } cases[] = {
        {12, 1, 62, "unknown source"},
        {12, 101, 62, "unknown source reported before an absent target"},
        {0, 4, 62, "0 is not mapped here"},
        {1, 12, 62, "unknown target"},
        {101, 4, 61, "source user ellipsoid absent"},
        {101, 102, 61, "source reported first"},
        {1, 102, 60, "target user ellipsoid absent"},
        {1, 100, 62, "100 is only an interface number"},
    };
    for (const auto& c : cases) {
        double lon = kSentinel, lat = kSentinel;
        EXPECT_EQ(ortula::geodatum(9.0, 51.0, c.source, c.target, user, lon, lat), c.error)
            << c.why;
        EXPECT_EQ(lon, kSentinel) << c.why;
        EXPECT_EQ(lat, kSentinel) << c.why;
    }
}

TEST_F(GeoDatum, InputAndOutputMayBeTheSameVariables) {
    double lon, lat;
    ASSERT_EQ(ortula::geodatum(14.0, 47.5, 5, 4, user, lon, lat), 0);
    double x = 14.0, y = 47.5;
    ASSERT_EQ(ortula::geodatum(x, y, 5, 4, user, x, y), 0);
    EXPECT_EQ(x, lon);
    EXPECT_EQ(y, lat);
}

// Points that are not on the earth: the plausibility test refuses them, and
// the latitude iteration never runs away.
TEST_F(GeoDatum, NonFiniteInputIsRefusedWith031) {
    const double bad[][2] = {{kNaN, 50.0}, {9.0, kNaN}, {kNaN, kNaN}, {kInf, 50.0}, {9.0, -kInf}};
    for (const auto& p : bad) {
        double lon = kSentinel, lat = kSentinel;
        EXPECT_EQ(ortula::geodatum(p[0], p[1], 1, 4, user, lon, lat), 31) << p[0] << ", " << p[1];
        EXPECT_EQ(lon, kSentinel);
        EXPECT_EQ(lat, kSentinel);
    }
}

}  // namespace
