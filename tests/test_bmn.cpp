// BMN grid offsets: bmntogk (BMN metres to the Gauss-Krueger form of
// coordinate system 5, strip in the millions) and gktobmn (back, with a
// strip change into a BMN strip when the point is not in strips 1 to 3).
//
// The offsets are plain additions, so their results are compared bit for
// bit with the same additions written out in the grouping of the formulas:
// strip 1 (E - 150000) + 1500000, strip 2 (E - 450000) + 2500000,
// strip 3 (E - 750000) + 3500000, northing +- 5000000.

#include "geodesy/bmn.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kNaN;
using ortula_test::kSentinel;
using ortula_test::refusedWith;
using ortula_test::withinTolerance;

using BmnToGk = FreshLibrary;
using GkToBmn = FreshLibrary;

struct BmnToGkCase {
    double bmnEasting;
    double gkEasting;  // NaN: fails with `error`
    std::uint16_t error;
    const char* source;
};

const BmnToGkCase kBmnToGk[] = {
    {0.001, (0.001 - 150000.0) + 1500000.0, 0, "lowest strip-1 easting, 1350000.001"},
    {150000.0, 1500000.0, 0, "strip 1 central meridian"},
    {300000.0, 1650000.0, 0, "300000 itself still belongs to strip 1"},
    {300000.001, (300000.001 - 450000.0) + 2500000.0, 0, "just above 300000: strip 2, 2350000.001"},
    {600000.0, 2650000.0, 0, "600000 still strip 2"},
    {600000.5, (600000.5 - 750000.0) + 3500000.0, 0, "strip 3"},
    {900000.0, 3650000.0, 0, "900000 still strip 3"},
    {900000.001, kNaN, 2, "above 900000"},
    {1e300, kNaN, 2, "far above 900000"},
    {0.0, kNaN, 1, "easting 0 is refused although the text says < 0"},
    {-0.0, kNaN, 1, "negative zero"},
    {-150000.0, kNaN, 1, "negative easting"},
};

TEST_F(BmnToGk, StripFromTheEastingBand) {
    for (const auto& c : kBmnToGk) {
        double e = kSentinel, n = kSentinel;
        const int error = ortula::bmntogk(c.bmnEasting, 300000.0, e, n);
        if (c.error == 0) {
            ASSERT_EQ(error, 0) << c.source;
            EXPECT_EQ(e, c.gkEasting) << c.source;
            EXPECT_EQ(n, 5300000.0) << c.source;
        } else {
            EXPECT_TRUE(refusedWith(error, c.error, e, n)) << c.source;
        }
    }
}

struct GkToBmnCase {
    double easting, northing;
    std::uint16_t strip;
    double bmnEasting, bmnNorthing, tol;
    const char* source;
};

const GkToBmnCase kGkToBmn[] = {
    {2512345.678, 5300000.0, 2, (2512345.678 - 2500000.0) + 450000.0, 300000.0, 0.0,
     "strip 2 as given: 462345.678, no strip change"},
    {2512345.678, 5300000.0, 3, (2512345.678 - 3500000.0) + 750000.0, 300000.0, 0.0,
     "strip 3 named: the millions are not looked at, -237654.322"},
    {1500000.0, 5250000.0, 1, 150000.0, 250000.0, 0.0, "strip 1 central meridian"},
    // Strip changes first (values evaluated from the projection formulas).
    {2550000.0, 5300000.0, 0, 424533.990, 306301.958, 1e-3, "strip 0 becomes strip 1"},
    {1500000.0, 5250000.0, 0, 150000.0, 250000.0, 0.0,
     "strip 0 with a point already in strip 1: identity rule, exact"},
    {4450000.0, 5300000.0, 4, 924547.465, 302417.630, 1e-3, "strip 4 becomes strip 3"},
    {5300000.0, 5300000.0, 5, 999335.268, 301915.662, 1e-3, "strip 5 becomes strip 3"},
};

TEST_F(GkToBmn, OffsetsAndStripChoice) {
    for (const auto& c : kGkToBmn) {
        double e = kSentinel, n = kSentinel;
        ASSERT_EQ(
            ortula::gktobmn(c.easting, c.northing, 5, 5, c.strip, ortula_test::kNoUserDatum, e, n),
            0)
            << c.source;
        EXPECT_TRUE(withinTolerance(e, c.bmnEasting, c.tol)) << c.source;
        EXPECT_TRUE(withinTolerance(n, c.bmnNorthing, c.tol)) << c.source;
    }
}

TEST_F(GkToBmn, StripAboveFiveFailsBeforeAnyLookup) {
    // 041 even with a coordinate system and ellipsoid that would fail.
    const struct {
        std::uint16_t system, ellipsoid, strip;
    } cases[] = {{5, 5, 6}, {5, 12, 6}, {1, 12, 7}, {5, 5, 65535}};
    for (const auto& c : cases) {
        double e = kSentinel, n = kSentinel;
        EXPECT_TRUE(refusedWith(ortula::gktobmn(2512345.678, 5300000.0, c.system, c.ellipsoid,
                                                c.strip, ortula_test::kNoUserDatum, e, n),
                                41, e, n))
            << c.strip;
    }
}

TEST_F(GkToBmn, FailedStripChangeKeepsItsNumber) {
    const struct {
        std::uint16_t system, ellipsoid, strip, error;
    } cases[] = {{5, 12, 0, 62}, {5, 101, 4, 61}, {5, 102, 5, 60}, {1, 5, 0, 71}};
    for (const auto& c : cases) {
        double e = kSentinel, n = kSentinel;
        EXPECT_TRUE(refusedWith(ortula::gktobmn(2550000.0, 5300000.0, c.system, c.ellipsoid,
                                                c.strip, ortula_test::kNoUserDatum, e, n),
                                c.error, e, n))
            << c.system << " " << c.ellipsoid << " " << c.strip;
    }
    // Strips 1 to 3 need no lookup at all, so a bad ellipsoid goes unnoticed.
    double e = kSentinel, n = kSentinel;
    EXPECT_EQ(ortula::gktobmn(2550000.0, 5300000.0, 5, 12, 2, ortula_test::kNoUserDatum, e, n), 0);
    EXPECT_EQ(e, 500000.0);
}

TEST_F(BmnToGk, RoundTripThroughGkToBmn) {
    for (double bmnEasting : {0.001, 1.5, 149999.999, 299999.75, 300000.0, 300000.001, 451234.567,
                              600000.0, 600000.25, 777777.777, 899999.999, 900000.0}) {
        for (double bmnNorthing : {-5000.0, 90000.0, 262298.75, 550000.0}) {
            double e, n, backE, backN;
            ASSERT_EQ(ortula::bmntogk(bmnEasting, bmnNorthing, e, n), 0);
            const std::uint16_t strip = static_cast<std::uint16_t>(e / 1000000.0);
            ASSERT_EQ(ortula::gktobmn(e, n, 5, 5, strip, ortula_test::kNoUserDatum, backE, backN),
                      0);
            EXPECT_NEAR(backE, bmnEasting, 1e-9) << bmnEasting;
            EXPECT_NEAR(backN, bmnNorthing, 1e-9) << bmnNorthing;
        }
    }
}

}  // namespace
