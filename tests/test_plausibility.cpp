// The plausibility tests of a context (ortula_ctx_set_plausibility) and the
// sentences of ortula_trans_explain and its kin.
//
// The refused points are the mistakes people make with real files: a
// Frankfurt point in Gauss-Krueger zone 3 (DHDN) is 3477334.396 /
// 5552756.974; swapped, read latitude first, or with its point number in
// the easting's place, it must be refused, and every genuine point must
// convert exactly as without the tests.

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ortula.h"

namespace {

// Tests the library's opt-in plausibility checks and the sentences that explain a refusal. Each
// refused case first converts with a null context, which shows the point passes without checks. It
// then converts through a Context that enables one check bit, and must get a given error with the
// outputs left alone from ortula_trans, or NaN plus the same code from ortula_trans_array. Genuine
// points must give identical results with and without checks; sameBits compares object bytes, so
// 0.0 and -0.0 differ while identical NaNs match. The explanation tests check the English or
// German sentence and its snprintf-like length return.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Owns one context for the length of a test. The constructor body sets the check mask and the
// range-check setting, which defaults to 0. The destructor frees the context, and the conversion
// operator lets a Context go wherever the C API takes an ortula_ctx*.
struct Context {
    // Non-static member initializers run before the constructor body, so the two setters below
    // already receive the new context.
    ortula_ctx* ctx = ortula_ctx_new();
    explicit Context(unsigned checks, int range = 0) {
        ortula_ctx_set_plausibility(ctx, checks);
        ortula_ctx_set_range_check(ctx, range);
    }
    // Copying is deleted so that ownership stays single: a copy would free the same context a
    // second time in its destructor.
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() { ortula_ctx_free(ctx); }
    operator ortula_ctx*() const { return ctx; }
};

// Requests shared by several tests. The first three fields are the source system, reference and
// input form; the next two are the target system and reference. The last field names a target
// strip or zone: kWgs84ToEtrsUtm forces zone 32, and the sixth field stays 0 throughout.
constexpr ortula_trans_spec kGk3ToUtm = {ORTULA_GK3, 0, 0, ORTULA_UTM, ORTULA_REF_ETRS89, 0, 0};
constexpr ortula_trans_spec kGeoToGk3 = {ORTULA_GEOGRAPHIC, 0, 0, ORTULA_GK3, 0, 0, 0};
constexpr ortula_trans_spec kWgs84ToEtrsUtm = {
    ORTULA_GEOGRAPHIC, ORTULA_REF_WGS84, 0, ORTULA_UTM, ORTULA_REF_ETRS89, 0, 32};

// Proves three things: a new context has every check off, the setter keeps only the
// ORTULA_CHECK_ALL bits of 0xFF, and ortula_ctx_clone carries the mask over to the copy.
TEST(Plausibility, OffInANewContextAndMasked) {
    ortula_ctx* ctx = ortula_ctx_new();
    EXPECT_EQ(ortula_ctx_get_plausibility(ctx), 0u);
    EXPECT_EQ(ortula_ctx_set_plausibility(ctx, 0xFFu), 0);
    EXPECT_EQ(ortula_ctx_get_plausibility(ctx), ORTULA_CHECK_ALL);
    ortula_ctx* copy = ortula_ctx_clone(ctx);
    EXPECT_EQ(ortula_ctx_get_plausibility(copy), ORTULA_CHECK_ALL);
    // A null context is accepted by both calls: the setter still reports 0 and the getter reads 0,
    // the same as a new context.
    EXPECT_EQ(ortula_ctx_set_plausibility(nullptr, ORTULA_CHECK_ALL), 0);
    EXPECT_EQ(ortula_ctx_get_plausibility(nullptr), 0u);
    ortula_ctx_free(copy);
    ortula_ctx_free(ctx);
}

// Each mistake, the test that catches it, and its number; the refused
// call writes nothing.  With the tests off, every one of these points
// converts (the library has always given plausible numbers for them).
TEST(Plausibility, CommonMistakesAreRefused) {
    // Each row enables a single check bit, so a passing row proves which check is responsible for
    // the error, not just that some check refused the point.
    struct Case {
        const char* what;
        ortula_trans_spec request;
        double x, y;
        unsigned checks;
        int error;
    };
    // The third field set to 1 reads input as packed degrees-minutes-seconds, so 506100.0 carries
    // 61 minutes, one past the limit.
    const ortula_trans_spec dmsToGk3 = {ORTULA_GEOGRAPHIC, 0, 1, ORTULA_GK3, 0, 0, 0};
    const ortula_trans_spec utmIn = {ORTULA_UTM, 0, 0, ORTULA_GEOGRAPHIC, 0, 0, 0};
    // forced7 sends a point at 9 degrees into strip 7, which it does not lie in. strip200 and
    // bmnStrip4 name strips that the strip check treats as nonexistent.
    const ortula_trans_spec forced7 = {ORTULA_GEOGRAPHIC, 0, 0, ORTULA_GK3, 0, 0, 7};
    const ortula_trans_spec strip200 = {ORTULA_GEOGRAPHIC, 0, 0, ORTULA_GK3, 0, 0, 200};
    const ortula_trans_spec bmnStrip4 = {ORTULA_GEOGRAPHIC, 5, 0, ORTULA_BMN, 0, 0, 4};
    const ortula_trans_spec bmnToGeo = {ORTULA_BMN, 0, 0, ORTULA_GEOGRAPHIC, 0, 0, 0};
    // Worked example: "Hochwert first" puts 5552756.974 in the easting. Its leading digit 5 reads
    // as a valid GK strip and the meridian distance passes, but the point lands near latitude 31,
    // so only the area check catches it. "point number as easting" gives 1001, far outside 500000
    // +- 400000.
    const Case cases[] = {
        {"latitude beyond 90", kGeoToGk3, 9.0, 95.0, ORTULA_CHECK_COORDINATES,
         ORTULA_E_LATITUDE_RANGE},
        {"NaN latitude", kGeoToGk3, 9.0, NAN, ORTULA_CHECK_COORDINATES, ORTULA_E_LATITUDE_RANGE},
        {"longitude beyond 360", kGeoToGk3, 400.0, 50.0, ORTULA_CHECK_COORDINATES,
         ORTULA_E_LONGITUDE_RANGE},
        {"61 minutes", dmsToGk3, 90000.0, 506100.0, ORTULA_CHECK_COORDINATES, ORTULA_E_DMS_DIGITS},
        {"easting of 1e12", kGk3ToUtm, 1e12, 5552756.974, ORTULA_CHECK_STRIPS,
         ORTULA_E_STRIP_DIGITS},
        {"negative easting", kGk3ToUtm, -3477334.396, 5552756.974, ORTULA_CHECK_STRIPS,
         ORTULA_E_STRIP_DIGITS},
        {"UTM easting without its zone", utmIn, 477334.0, 5552756.0, ORTULA_CHECK_STRIPS,
         ORTULA_E_STRIP_DIGITS},
        {"point number as easting", kGk3ToUtm, 1001.0, 5552756.974, ORTULA_CHECK_STRIPS,
         ORTULA_E_FAR_FROM_MERIDIAN},
        {"strip 200 of gk3", strip200, 9.0, 50.0, ORTULA_CHECK_STRIPS, ORTULA_E_NO_SUCH_STRIP},
        {"BMN strip 4", bmnStrip4, 14.0, 47.5, ORTULA_CHECK_STRIPS, ORTULA_E_NO_SUCH_STRIP},
        {"9 degrees east into strip 7", forced7, 9.0, 50.0, ORTULA_CHECK_STRIPS,
         ORTULA_E_LEAVES_STRIP},
        {"Hochwert first", kGk3ToUtm, 5552756.974, 3477334.396, ORTULA_CHECK_AREA,
         ORTULA_E_OUTSIDE_AREA_LATITUDE},
        {"latitude first into UTM", kWgs84ToEtrsUtm, 50.11, 8.68, ORTULA_CHECK_AREA,
         ORTULA_E_OUTSIDE_AREA_LATITUDE},
        {"latitude first into GK", kGeoToGk3, 50.0, 9.0, ORTULA_CHECK_AREA,
         ORTULA_E_OUTSIDE_AREA_LATITUDE},
        {"Vienna on DHDN", kGeoToGk3, 16.37, 48.21, ORTULA_CHECK_AREA,
         ORTULA_E_OUTSIDE_AREA_LONGITUDE},
        {"Vienna's BMN northing and easting swapped", bmnToGeo, 340000.0, 752000.0,
         ORTULA_CHECK_AREA, ORTULA_E_OUTSIDE_AREA_LATITUDE},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0;
        uint16_t strip = 0;
        // Precondition of each row: the same call succeeds without checks, so the refusal below
        // comes from the plausibility test alone.
        ASSERT_EQ(ortula_trans(nullptr, &c.request, c.x, c.y, &x, &y, &strip), 0) << c.what;

        Context ctx(c.checks);
        // Filling the outputs with 7 before the checked call lets the next expectation detect any
        // write made on failure.
        x = y = 7.0;
        strip = 7;
        EXPECT_EQ(ortula_trans(ctx, &c.request, c.x, c.y, &x, &y, &strip), c.error) << c.what;
        EXPECT_TRUE(x == 7.0 && y == 7.0 && strip == 7) << c.what << ": written on failure";
        // The batch call gives the same number and NaN.
        uint16_t status = 0;
        // The batch path reports per point rather than by return code: the status slot gets the
        // same error, and both outputs become NaN instead of staying untouched.
        ortula_trans_array(ctx, &c.request, 1, &c.x, 0, &c.y, 0, &x, 0, &y, 0, &status);
        EXPECT_EQ(status, c.error) << c.what;
        EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << c.what;
    }
}

// Genuine points pass every test and give the very bits they give without
// the tests, on the chains that test the area after a projection, after a
// strip change and on geographic input.
TEST(Plausibility, GenuinePointsConvertUnchanged) {
    // The rows cross different chains: GK to UTM, a forced GK zone, BMN in and out, Pulkovo and
    // ED50 inputs, a UTM easting carrying zone 29 in its millions, and packed DMS south of the
    // equator. A check that misreads any one chain would show up as a refusal or a changed bit.
    struct Case {
        const char* what;
        ortula_trans_spec request;
        double x, y;
    };
    const Case cases[] = {
        {"Frankfurt, GK zone 3 to UTM", kGk3ToUtm, 3477334.396, 5552756.974},
        {"Frankfurt, WGS 84 to UTM 32", kWgs84ToEtrsUtm, 8.68, 50.11},
        {"Frankfurt into GK zone 4",
         {ORTULA_GK3, 0, 0, ORTULA_GK3, 0, 0, 4},
         3477334.396,
         5552756.974},
        {"Vienna, MGI to BMN", {ORTULA_GEOGRAPHIC, 5, 0, ORTULA_BMN, 0, 0, 0}, 16.37, 48.21},
        {"Graz, BMN M34 to GK zone 5 on DHDN",
         {ORTULA_BMN, 0, 0, ORTULA_GK3, 1, 0, 0},
         679000.0,
         215000.0},
        {"Leipzig, Pulkovo GK zone 4 to ETRS89",
         {ORTULA_GK3, 3, 0, ORTULA_GEOGRAPHIC, 4, 0, 0},
         4519000.0,
         5689000.0},
        {"Lisbon, ED50 UTM 29 to WGS 84",
         {ORTULA_UTM, 2, 0, ORTULA_GEOGRAPHIC, 10, 0, 0},
         29488000.0,
         4286000.0},
        {"Sydney, WGS 84 packed DMS to UTM",
         {ORTULA_GEOGRAPHIC, 10, 1, ORTULA_UTM, 10, 0, 0},
         1511236.0,
         -335206.0},
    };
    // One context with every check on and range tests off (0) is reused for all rows. The
    // null-context call gives the reference result, and the checked call must match it in every
    // bit and in the strip.
    Context checked(ORTULA_CHECK_ALL, 0);
    for (const Case& c : cases) {
        double x1, y1, x2, y2;
        uint16_t s1, s2;
        ASSERT_EQ(ortula_trans(nullptr, &c.request, c.x, c.y, &x1, &y1, &s1), 0) << c.what;
        ASSERT_EQ(ortula_trans(checked, &c.request, c.x, c.y, &x2, &y2, &s2), 0) << c.what;
        EXPECT_TRUE(sameBits(x1, x2) && sameBits(y1, y2) && s1 == s2) << c.what;
    }
}

// The plausibility tests come before the range tests, which would name a
// box rather than the mistake.
TEST(Plausibility, BeforeTheRangeTests) {
    // Latitude 95 fails both the coordinate check and the GK range test. With both enabled the
    // plausibility code wins, and with plausibility off the range test reports ORTULA_E_GK_NORTH,
    // so the pair proves the order. A null strip pointer is accepted here.
    Context both(ORTULA_CHECK_ALL, 1);
    double x, y;
    EXPECT_EQ(ortula_trans(both, &kGeoToGk3, 9.0, 95.0, &x, &y, nullptr), ORTULA_E_LATITUDE_RANGE);
    Context rangeOnly(0, 1);
    EXPECT_EQ(ortula_trans(rangeOnly, &kGeoToGk3, 9.0, 95.0, &x, &y, nullptr), ORTULA_E_GK_NORTH);
}

TEST(Plausibility, StripChangesAndDistances) {
    Context ctx(ORTULA_CHECK_ALL);
    double e, n, d;
    // Hochwert and Rechtswert swapped: the strip digit 5 is a GK strip, and
    // its meridian is 95 km away; only the area (latitude 31.7) tells.
    EXPECT_EQ(ortula_meritrans(ctx, ORTULA_GK3, 0, 4, 5552756.974, 3477334.396, &e, &n),
              ORTULA_E_OUTSIDE_AREA_LATITUDE);
    // An easting of 1001 in strip 4 lies far from its central meridian, which is refused even
    // though strip 4 itself exists.
    EXPECT_EQ(ortula_meritrans(ctx, ORTULA_GK3, 0, 4, 1001.0, 5552756.974, &e, &n),
              ORTULA_E_FAR_FROM_MERIDIAN);
    // Strip 121 is refused as nonexistent for the same point that converts in strip 4 below.
    EXPECT_EQ(ortula_meritrans(ctx, ORTULA_GK3, 0, 121, 3477334.396, 5552756.974, &e, &n),
              ORTULA_E_NO_SUCH_STRIP);
    double e0, n0;
    // Reference result without checks; the checked call on the next line must match it bit for
    // bit.
    ASSERT_EQ(ortula_meritrans(nullptr, ORTULA_GK3, 0, 4, 3477334.396, 5552756.974, &e0, &n0), 0);
    ASSERT_EQ(ortula_meritrans(ctx, ORTULA_GK3, 0, 4, 3477334.396, 5552756.974, &e, &n), 0);
    EXPECT_TRUE(sameBits(e, e0) && sameBits(n, n0));

    // The distance checks look at both points: the second point's latitude of 95 is refused
    // although the first point is valid.
    EXPECT_EQ(ortula_distance(ctx, 0, 0, 8.68, 50.11, 13.4, 95.0, &d), ORTULA_E_LATITUDE_RANGE);
    // The flag 1 switches to packed DMS, where 526100.0 carries 61 minutes, so the second point is
    // refused.
    EXPECT_EQ(ortula_distance(ctx, 0, 1, 84100.0, 500600.0, 132400.0, 526100.0, &d),
              ORTULA_E_DMS_DIGITS);
    EXPECT_EQ(ortula_distance(ctx, 0, 0, 8.68, 50.11, 13.4, 52.5, &d), 0);
}

// ------------------------------------------------------------ explanations

std::string explainTrans(ortula_ctx* ctx, const ortula_trans_spec& request, double x, double y,
                         int language) {
    // A 512-byte buffer holds every sentence below. Requiring the returned length to equal strlen
    // shows nothing was cut off, since a cut sentence would return more than it wrote.
    char text[512];
    const size_t length = ortula_trans_explain(ctx, &request, x, y, language, text, sizeof text);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

TEST(Explanations, NameTheValueTheExpectationAndTheMistake) {
    Context ctx(ORTULA_CHECK_ALL);
    struct Case {
        ortula_trans_spec request;
        double x, y;
        int language;
        const char* sentence;
    };
    // Sentences quote the value, the expected range and a guessed mistake. Swapped GK coordinates
    // land at latitude 31.42, below the DHDN range of 47.27 to 55.09 even with its 1 degree of
    // margin. The request with system 9 has no sentence of its own, so its plain error description
    // comes back, in German with its code prefix.
    const Case cases[] = {
        {kWgs84ToEtrsUtm, 50.11, 8.68, ORTULA_LANGUAGE_EN,
         "latitude 8.68 is outside the area of use of ETRS89 (latitude 32.88 to 84.73, with 1 "
         "degree of margin); are longitude and latitude swapped?"},
        {kWgs84ToEtrsUtm, 50.11, 8.68, ORTULA_LANGUAGE_DE,
         "Breite 8.68 liegt außerhalb des Gebiets von ETRS89 (Breite 32.88 bis 84.73, mit 1 Grad "
         "Rand); sind Länge und Breite vertauscht?"},
        {kGk3ToUtm, 5552756.974, 3477334.396, ORTULA_LANGUAGE_EN,
         "easting 5552756.974, northing 3477334.396 lies at latitude 31.42, outside the area "
         "of use of DHDN (latitude 47.27 to 55.09, with 1 degree of margin); are easting and "
         "northing swapped?"},
        {kGk3ToUtm, 1001.0, 5552756.974, ORTULA_LANGUAGE_EN,
         "easting 1001 lies more than 400 km from the central meridian of strip 0 (expected "
         "500000 +- 400000; a point number or a northing?)"},
        {kGeoToGk3, 9.0, 95.0, ORTULA_LANGUAGE_EN, "latitude 95 is beyond +-90 degrees"},
        // A failure without a sentence of its own: its description, no hint.
        {{9, 0, 0, 2, 0, 0, 0},
         9.0,
         50.0,
         ORTULA_LANGUAGE_EN,
         "A coordinate-system number is not 1 to 5"},
        {{9, 0, 0, 2, 0, 0, 0},
         9.0,
         50.0,
         ORTULA_LANGUAGE_DE,
         "092>ORTULA.TRANS:Nummer eines Koordinatensystems ungültig"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(explainTrans(ctx, c.request, c.x, c.y, c.language), c.sentence);
    // A point that converts has nothing to explain.
    EXPECT_EQ(explainTrans(ctx, kGk3ToUtm, 3477334.396, 5552756.974, ORTULA_LANGUAGE_EN), "");
}

TEST(Explanations, WriteLikeSnprintf) {
    Context ctx(ORTULA_CHECK_ALL);
    // A null buffer of size 0 only measures the text, returning the full length of the sentence;
    // language 0 gives the English text.
    const size_t whole = ortula_trans_explain(ctx, &kGeoToGk3, 9.0, 95.0, 0, nullptr, 0);
    EXPECT_EQ(whole, std::strlen("latitude 95 is beyond +-90 degrees"));
    char small[9];
    std::memset(small, 'x', sizeof small);
    // With 9 bytes, 8 characters and a terminator are written ("latitude"), yet the full length is
    // still returned, as snprintf does. The 'x' fill shows that the terminator really was written.
    EXPECT_EQ(ortula_trans_explain(ctx, &kGeoToGk3, 9.0, 95.0, 0, small, sizeof small), whole);
    EXPECT_STREQ(small, "latitude");

    char text[256];
    // ortula_meritrans_explain and ortula_distance_explain share the sentences of
    // ortula_trans_explain for the same mistakes.
    EXPECT_GT(
        ortula_meritrans_explain(ctx, ORTULA_GK3, 0, 4, 1001.0, 5552756.974, 0, text, sizeof text),
        0u);
    EXPECT_NE(std::string(text).find("easting 1001 lies more than 400 km"), std::string::npos);
    EXPECT_GT(ortula_distance_explain(ctx, 0, 0, 8.68, 50.11, 13.4, 95.0, 0, text, sizeof text),
              0u);
    EXPECT_STREQ(text, "latitude 95 is beyond +-90 degrees");
}

}  // namespace
