// Any doubles in, the call returns.  Non-finite, huge and denormal inputs
// are pushed through every export and every path of the dispatch; the tests
// only demand a clean 0 or 1 (with a number on failure).  Faults such as
// out-of-range double-to-integer conversions or runaway loops show up here
// under the sanitizer build, or as a hang.

#include <cmath>

#include "geodesy/angle_formats.h"
#include "geodesy/datum.h"
#include "geodesy/projection.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kInf;
using ortula_test::kNaN;
using ortula_test::kSentinel;
using ortula_test::refusedWritingNothing;

// Values that break naive code: NaN, infinities, the largest doubles, an
// easting whose millions overflow a 32-bit integer, a packed angle whose
// degrees do, zeros and the smallest denormal.
const double kOddValues[] = {kNaN,   kInf,   -kInf, 1e308, -1e308, 4.2e9,
                             -4.2e9, 2.2e13, 0.0,   -0.0,  5e-324, 47.5};

using Robustness = FreshLibrary;

void expectCleanResult(ortula_logical result, const char* what) {
    ASSERT_TRUE(result == 0 || result == 1) << what << " returned " << result;
    if (result == 0) {
        ASSERT_NE(ortula::moduleState.lastError, 0) << what << " failed without a number";
    }
}

TEST_F(Robustness, TransReturnsForAnyInput) {
    ASSERT_TRUE(ortula_test::storeBesselToGrs80UserDatum());
    const ortula_number refPairs[][2] = {{0, 0}, {99, 0}, {1, 10}, {100, 0}};
    for (int rangeOn = 0; rangeOn <= 1; ++rangeOn) {
        bereich(static_cast<ortula_number>(rangeOn));
        for (ortula_number in = 0; in <= 6; ++in) {
            for (ortula_number out = 0; out <= 6; ++out) {
                for (const auto& refs : refPairs) {
                    for (ortula_number format : {0, 1}) {
                        for (ortula_number strip : {0, 6, 65535}) {
                            for (double x : kOddValues) {
                                for (double y : kOddValues) {
                                    ortula::moduleState.lastError = 0;
                                    double e = kSentinel, n = kSentinel;
                                    const ortula_logical r = trans(x, y, in, refs[0], format, &e,
                                                                   &n, out, refs[1], format, strip);
                                    expectCleanResult(r, "trans");
                                    if (r == 0) {
                                        ASSERT_EQ(e, kSentinel);
                                        ASSERT_EQ(n, kSentinel);
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST_F(Robustness, MeritransReturnsForAnyInput) {
    ASSERT_TRUE(ortula_test::storeBesselToGrs80UserDatum());
    for (int rangeOn = 0; rangeOn <= 1; ++rangeOn) {
        bereich(static_cast<ortula_number>(rangeOn));
        for (ortula_number system = 0; system <= 6; ++system) {
            for (ortula_number ref : {0, 1, 100}) {
                for (ortula_number strip : {0, 1, 5, 6, 65535}) {
                    for (double x : kOddValues) {
                        for (double y : kOddValues) {
                            ortula::moduleState.lastError = 0;
                            double e = kSentinel, n = kSentinel;
                            expectCleanResult(meritrans(x, y, &e, &n, system, ref, strip),
                                              "meritrans");
                        }
                    }
                }
            }
        }
    }
}

TEST_F(Robustness, DistanzReturnsForAnyInput) {
    for (int rangeOn = 0; rangeOn <= 1; ++rangeOn) {
        bereich(static_cast<ortula_number>(rangeOn));
        for (ortula_number format : {0, 1}) {
            for (double a : kOddValues) {
                for (double b : kOddValues) {
                    for (double c : kOddValues) {
                        for (double d : {kNaN, kInf, 1e308, 0.0, 47.5}) {
                            ortula::moduleState.lastError = 0;
                            double dist = kSentinel;
                            expectCleanResult(distanz(a, b, c, d, &dist, 1, format), "distanz");
                        }
                    }
                }
            }
        }
    }
}

// Any double in, a sound value out.  Finite angles stay finite (NaN only
// where degrees*3600 itself overflows), NaN and infinities give NaN, atan2
// stays within [-pi, pi], and packed angles whose whole degrees or minutes
// are beyond the 32-bit range survive a round trip, which a conversion
// through a 32-bit integer would wrap or saturate.
TEST_F(Robustness, AngleFormatsReturnForAnyInput) {
    for (double v : kOddValues) {
        const double decimal = ortula::gradtodezi(v);
        const double packed = ortula::dezitograd(v);
        EXPECT_EQ(std::isfinite(decimal), std::isfinite(v)) << v << " -> " << decimal;
        EXPECT_EQ(std::isfinite(packed), std::isfinite(v * 3600)) << v << " -> " << packed;
        for (double x : {v, -v}) {
            const double angle = ortula::polarAngle(v, x);
            if (std::isnan(v) || std::isinf(v)) {
                EXPECT_TRUE(std::isnan(angle)) << "atan2(" << v << ", " << x << ") = " << angle;
            } else {
                EXPECT_GE(angle, -ortula::pi) << "atan2(" << v << ", " << x << ")";
                EXPECT_LE(angle, ortula::pi) << "atan2(" << v << ", " << x << ")";
            }
        }
    }
    for (double v : {214748.3648, -214748.3648, 4.2e9, 1e10, 2147483648.0 * 10000}) {
        EXPECT_NEAR(ortula::gradtodezi(ortula::dezitograd(v)), v, std::fabs(v) * 1e-12) << v;
    }
}

// A NaN longitude compares false with everything; the strip choice keeps
// strip 0 rather than converting NaN to an integer.
TEST_F(Robustness, NanLongitudeChoosesStripZero) {
    double e = kSentinel, n = kSentinel;
    std::uint16_t strip = 0;
    ASSERT_EQ(ortula_test::geotorecht(kNaN, 50.0, e, n, 2, 1, strip), 0);
    EXPECT_EQ(strip, 0);
    EXPECT_TRUE(std::isnan(e));

    strip = 0;
    ASSERT_EQ(ortula_test::rechttorecht(kNaN, 5540279.542, e, n, 2, 1, strip), 0);
    EXPECT_EQ(strip, 0);
}

// With the range switch on, a NaN coordinate never passes: NaN x fails
// with the box's first number, NaN y with its third.
TEST_F(Robustness, RangeSwitchRefusesNan) {
    bereich(1);
    const struct {
        double x, y;
        ortula_number in, out;
        std::uint16_t error;
    } cases[] = {
        {kNaN, 50.0, 1, 2, 501},     {9.0, kNaN, 1, 2, 503},       {kNaN, 50.0, 1, 1, 507},
        {9.0, kNaN, 1, 3, 509},      {kNaN, 5300000.0, 2, 5, 511}, {3600000.0, kNaN, 2, 5, 513},
        {kNaN, 250000.0, 5, 1, 511}, {200000.0, kNaN, 5, 1, 513},
    };
    for (const auto& c : cases) {
        setLastError(0);
        double e = kSentinel, n = kSentinel;
        EXPECT_TRUE(refusedWritingNothing(trans(c.x, c.y, c.in, 0, 0, &e, &n, c.out, 0, 0, 0),
                                          c.error, e, n))
            << c.in << "->" << c.out;
    }
    double e = kSentinel, n = kSentinel, d = kSentinel;
    EXPECT_TRUE(refusedWritingNothing(meritrans(kNaN, 5540279.542, &e, &n, 2, 0, 0), 501, e, n));
    EXPECT_TRUE(refusedWritingNothing(distanz(10.0, 50.0, 11.0, kNaN, &d, 0, 0), 509, d));
}

}  // namespace
