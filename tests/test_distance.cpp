// Ellipsoidal distance (strecke): great-circle angle times a radius mixed
// from the semi-axes by the direction of the line at the first point.
//
// Reference values: along a meridian the radius is b, along the equator a,
// so those distances are b * angle and a * angle with the angle converted by
// rho (57.29577951308238); tolerances are one unit of the last decimal
// quoted.  The mixed-direction values were evaluated from the formulas in
// double arithmetic.

#include <cmath>

#include "geodesy/distance.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kSentinel;
using ortula_test::refusedWith;

using Strecke = FreshLibrary;

struct DistanceCase {
    double lon1, lat1, lon2, lat2;
    std::uint16_t ellipsoid;
    double distance, tol;
    const char* source;
};

const DistanceCase kDistances[] = {
    {10.0, 50.0, 10.0, 51.0, 1, 110934.505, 1e-3,
     "one degree along a meridian: b / rho with b = 6356078.9628"},
    {0.0, 0.0, 1.0, 0.0, 4, 111319.491, 1e-3, "one degree along the equator: a / rho, a = 6378137"},
    {0.0, 0.0, 120.0, 0.0, 4, 13358338.9, 0.1, "beyond a quarter circle: a * 120 / rho"},
    {10.0, 51.0, 10.0, 50.0, 1, 110934.505, 1e-3, "southwards along the meridian"},
    {10.0, 50.0, 12.0, 51.0, 1, 179838.314, 1e-3, "oblique line (evaluated)"},
    {12.0, 51.0, 10.0, 50.0, 1, 179848.638, 1e-3,
     "the same points swapped: the direction is taken at the first point (evaluated)"},
    {-70.5, -33.25, 151.25, -33.9, 10, 11358035.657, 1e-3, "Santiago to Sydney (evaluated)"},
};

TEST_F(Strecke, GreatCircleAngleTimesMixedRadius) {
    for (const auto& c : kDistances) {
        double d = kSentinel;
        ASSERT_EQ(ortula::strecke(c.lon1, c.lat1, c.lon2, c.lat2, c.ellipsoid,
                                  ortula_test::kNoUserDatum, d),
                  0)
            << c.source;
        EXPECT_NEAR(d, c.distance, c.tol) << c.source;
    }
}

TEST_F(Strecke, SwappingThePointsChangesTheResultSlightly) {
    double forward, backward;
    ASSERT_EQ(ortula::strecke(10.0, 50.0, 12.0, 51.0, 1, ortula_test::kNoUserDatum, forward), 0);
    ASSERT_EQ(ortula::strecke(12.0, 51.0, 10.0, 50.0, 1, ortula_test::kNoUserDatum, backward), 0);
    EXPECT_NE(forward, backward);
    EXPECT_NEAR(forward, backward, 20.0);
}

// Two identical points are at distance 0.  The cosine formula alone would
// not say so: cos(sigma) = sin^2 + cos^2 * cos 0 rounds to exactly 1 at some
// latitudes, to one unit in the last place below 1 at others (sigma =
// sqrt(2.2e-16) = 1.5e-8, about 0.09 m) and to a hair above 1 at others
// again (latitude -88.74, for instance), where 1 - cos^2 is negative.
TEST_F(Strecke, IdenticalPointsAreAtDistanceZero) {
    const DistanceCase cases[] = {
        {10.0, 50.0, 10.0, 50.0, 1, 0.0, 0.0, "cos(sigma) exactly 1"},
        {10.0, -88.74, 10.0, -88.74, 1, 0.0, 0.0,
         "regression: cos(sigma) above 1 gave NaN from the square root"},
        {10.0, -48.0, 10.0, -48.0, 1, 0.0, 0.0,
         "regression: cos(sigma) one ulp below 1 gave 0.094712957 m"},
    };
    for (const auto& c : cases) {
        double d = kSentinel;
        ASSERT_EQ(ortula::strecke(c.lon1, c.lat1, c.lon2, c.lat2, c.ellipsoid,
                                  ortula_test::kNoUserDatum, d),
                  0)
            << c.source;
        EXPECT_EQ(d, c.distance) << c.source;
    }
    for (double lat = -90.0; lat <= 90.0; lat += 0.01) {
        for (double lon : {-179.5, 0.0, 10.0, 33.3}) {
            double d = kSentinel;
            ASSERT_EQ(ortula::strecke(lon, lat, lon, lat, 10, ortula_test::kNoUserDatum, d), 0);
            ASSERT_EQ(d, 0.0) << lon << ", " << lat;
        }
    }
}

// Points a hair apart still go through the cosine formula, whose rounding
// noise at this scale is some centimetres: a number, never NaN.
TEST_F(Strecke, NearlyIdenticalPointsGiveRoundingSizedLengths) {
    for (double lat = -90.0; lat <= 90.0; lat += 0.37) {
        const double other = std::nextafter(lat, 0.0);
        double d = kSentinel;
        ASSERT_EQ(ortula::strecke(10.0, lat, 10.0, other, 1, ortula_test::kNoUserDatum, d), 0);
        ASSERT_GE(d, 0.0) << lat;
        ASSERT_LT(d, 0.2) << lat;
    }
}

TEST_F(Strecke, EllipsoidLookupFailuresLeaveTheDistanceAlone) {
    const struct {
        std::uint16_t ellipsoid, error;
    } cases[] = {{101, 61}, {102, 60}, {0, 62}, {12, 62}, {100, 62}};
    for (const auto& c : cases) {
        double d = kSentinel;
        EXPECT_TRUE(refusedWith(
            ortula::strecke(10.0, 50.0, 10.0, 51.0, c.ellipsoid, ortula_test::kNoUserDatum, d),
            c.error, d))
            << c.ellipsoid;
    }
}

TEST_F(Strecke, UserEllipsoidAfterTranspar) {
    ASSERT_TRUE(ortula_test::storeBesselToGrs80UserDatum());
    double user, bessel, grs80User, grs80;
    ASSERT_EQ(
        ortula::strecke(10.0, 50.0, 12.0, 51.0, 101, ortula::moduleState.settings.userDatum, user),
        0);
    ASSERT_EQ(
        ortula::strecke(10.0, 50.0, 12.0, 51.0, 1, ortula::moduleState.settings.userDatum, bessel),
        0);
    ASSERT_EQ(ortula::strecke(10.0, 50.0, 12.0, 51.0, 102, ortula::moduleState.settings.userDatum,
                              grs80User),
              0);
    ASSERT_EQ(
        ortula::strecke(10.0, 50.0, 12.0, 51.0, 4, ortula::moduleState.settings.userDatum, grs80),
        0);
    EXPECT_EQ(user, bessel);
    EXPECT_EQ(grs80User, grs80);
}

}  // namespace
