// The reentrant interface (ortula.h): contexts, the single-point calls
// against the eight exports, the batch calls against the single-point
// calls, and the texts.
//
// Expected values come from the exports themselves: under the same settings
// every result must be the same bits and every failure the same number.

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "api_calls.h"
#include "expected_catalogue.h"
#include "ortula.h"
#include "test_support.h"

namespace {

using ortula_test::ApiCall;
using ortula_test::ApiOutcome;
using ortula_test::CallKind;
using ortula_test::FreshLibrary;
using ortula_test::kNaN;
using ortula_test::kSentinel;

// Owns a context for the length of a test.
struct Context {
    ortula_ctx* ctx = ortula_ctx_new();
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() { ortula_ctx_free(ctx); }
    operator ortula_ctx*() const { return ctx; }
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Value i of a strided array (stride in bytes), as the batch calls read it.
double strided(const double* base, std::size_t stride, std::size_t i) {
    return *reinterpret_cast<const double*>(reinterpret_cast<const char*>(base) + i * stride);
}

// The same result: the same bits, or NaN on both sides (IEEE 754 leaves the
// sign and payload of an arithmetic NaN open, and where an infinite input
// makes two NaNs meet, the compiler's order of the operands picks one).
bool sameResult(double a, double b) { return sameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

// ------------------------------------------------------------------ contexts

using Contexts = FreshLibrary;

TEST_F(Contexts, NewContextMatchesAFreshlyLoadedLibrary) {
    Context ctx;
    ASSERT_NE(ctx.ctx, nullptr);
    EXPECT_EQ(ortula_ctx_get_range_check(ctx), 0);
    double values[11];
    EXPECT_EQ(ortula_ctx_get_user_datum(ctx, values), 52);

    // Reference 100 fails as in the legacy library after loading: 061.
    const ortula_trans_spec request = {1, 100, 0, 1, 0, 0, 0};
    double x = kSentinel, y = kSentinel;
    EXPECT_EQ(ortula_trans(ctx, &request, 9.0, 51.0, &x, &y, nullptr), 61);
    EXPECT_EQ(trans(9.0, 51.0, 1, 100, 0, &x, &y, 1, 0, 0, 0), ORTULA_FALSE);
    EXPECT_EQ(lastError(), 61);
    EXPECT_EQ(x, kSentinel);
    EXPECT_EQ(y, kSentinel);
    ortula_ctx_free(nullptr);  // does nothing
}

TEST_F(Contexts, SettingsAreReadBackAndKeptApart) {
    Context ctx;
    for (int on : {1, 2, -1, 65536, 0x7fffffff}) {
        EXPECT_EQ(ortula_ctx_set_range_check(ctx, on), 0);
        EXPECT_EQ(ortula_ctx_get_range_check(ctx), 1) << on;
    }
    EXPECT_EQ(ortula_ctx_set_range_check(ctx, 0), 0);
    EXPECT_EQ(ortula_ctx_get_range_check(ctx), 0);

    ASSERT_EQ(ortula_ctx_set_user_datum(ctx, ortula_test::kUserDatumA), 0);
    double values[11];
    ASSERT_EQ(ortula_ctx_get_user_datum(ctx, values), 0);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(values[i], ortula_test::kUserDatumA[i]) << i;

    // A clone is a copy; changing one leaves the other alone.
    ortula_ctx* copy = ortula_ctx_clone(ctx);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(ortula_ctx_set_user_datum(copy, ortula_test::kUserDatumB), 0);
    ASSERT_EQ(ortula_ctx_set_range_check(copy, 1), 0);
    ASSERT_EQ(ortula_ctx_get_user_datum(ctx, values), 0);
    EXPECT_EQ(values[4], ortula_test::kUserDatumA[4]);
    EXPECT_EQ(ortula_ctx_get_range_check(ctx), 0);
    ortula_ctx_free(copy);

    // NULL stands for a new context's settings.
    EXPECT_EQ(ortula_ctx_get_range_check(nullptr), 0);
    EXPECT_EQ(ortula_ctx_get_user_datum(nullptr, values), 52);
    copy = ortula_ctx_clone(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ortula_ctx_get_user_datum(copy, values), 52);
    ortula_ctx_free(copy);
}

// The tests of transpar, group by group; a refused datum keeps the old one.
// A NULL context stores nothing but runs the same tests and reports them.
TEST_F(Contexts, UserDatumTestsAreThoseOfTranspar) {
    Context ctx;
    ASSERT_EQ(ortula_ctx_set_user_datum(ctx, ortula_test::kUserDatumA), 0);
    const struct {
        int index;
        double value;
        int error;
    } cases[] = {
        {0, 6329999.999, 102}, {3, 6400000.001, 102}, {2, kNaN, 102},    {4, -10000.001, 103},
        {6, 10000.001, 103},   {7, -20.001, 104},     {9, kNaN, 104},    {10, 0.0, 105},
        {10, 1.2, 105},        {10, kNaN, 105},       {0, 6330000.0, 0}, {10, 1.1, 0},
    };
    for (const auto& c : cases) {
        double values[11];
        std::memcpy(values, ortula_test::kUserDatumA, sizeof values);
        values[c.index] = c.value;
        const int legacy =
            transpar(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                     values[7], values[8], values[9], values[10]) == ORTULA_TRUE
                ? 0
                : lastError();
        EXPECT_EQ(ortula_ctx_set_user_datum(ctx, values), c.error) << c.index << " " << c.value;
        EXPECT_EQ(ortula_ctx_set_user_datum(nullptr, values), c.error)
            << "NULL context: " << c.index << " " << c.value;
        EXPECT_EQ(legacy, c.error) << c.index << " " << c.value;
        double stored[11];
        ASSERT_EQ(ortula_ctx_get_user_datum(ctx, stored), 0);
        const double* expected = c.error == 0 ? values : ortula_test::kUserDatumA;
        for (int i = 0; i < 11; ++i) EXPECT_TRUE(sameBits(stored[i], expected[i])) << i;
        ASSERT_EQ(ortula_ctx_set_user_datum(ctx, ortula_test::kUserDatumA), 0);
    }
}

// ------------------------------------------------- single points vs exports

// The legacy call with the same arguments, under the module's settings.
ApiOutcome runLegacy(const ApiCall& c) {
    ApiOutcome o;
    ortula::moduleState.lastError = 0;
    double x = kSentinel, y = kSentinel;
    ortula_logical ok = ORTULA_FALSE;
    switch (c.kind) {
        case CallKind::trans:
            ok = trans(c.x, c.y, c.request.system_in, c.request.ref_in, c.request.angle_format_in,
                       &x, &y, c.request.system_out, c.request.ref_out, c.request.angle_format_out,
                       c.request.strip);
            break;
        case CallKind::meritrans:
            ok =
                meritrans(c.x, c.y, &x, &y, c.request.system_in, c.request.ref_in, c.request.strip);
            break;
        case CallKind::distance:
            ok = distanz(c.x, c.y, c.x2, c.y2, &x, c.request.ref_in, c.request.angle_format_in);
            break;
        case CallKind::transArray:
            ok = trans(c.x2, c.y2, c.request.system_in, c.request.ref_in, c.request.angle_format_in,
                       &x, &y, c.request.system_out, c.request.ref_out, c.request.angle_format_out,
                       c.request.strip);
            break;
    }
    o.error = ok == ORTULA_TRUE ? 0 : ortula::moduleState.lastError;
    o.x = x;
    o.y = y;
    return o;
}

// The same call through ortula_, shaped like the legacy outcome: no strip,
// and the sentinel (batch: NaN) where nothing was written.
ApiOutcome runShapedLikeLegacy(const ApiCall& c, const ortula_ctx* ctx) {
    ApiOutcome o;
    o.x = o.y = kSentinel;
    switch (c.kind) {
        case CallKind::trans:
        case CallKind::meritrans:
        case CallKind::distance:
            ortula_test::runSinglePoint(c, ctx, nullptr, o);
            break;
        case CallKind::transArray: {
            ApiOutcome batch = ortula_test::runCall(c, ctx);
            o.error = batch.error;
            if (batch.error == 0) {
                o.x = batch.x;
                o.y = batch.y;
            } else {
                EXPECT_TRUE(std::isnan(batch.x) && std::isnan(batch.y));
            }
            break;
        }
    }
    return o;
}

using SinglePoints = FreshLibrary;

TEST_F(SinglePoints, EqualTheExportsBitForBitUnderTheSameSettings) {
    const std::vector<ApiCall> calls = ortula_test::makeMixedCalls(20000, 20260101);
    const struct {
        int rangeCheck;
        const double* datum;
    } settings[] = {
        {0, nullptr}, {1, nullptr}, {0, ortula_test::kUserDatumA}, {1, ortula_test::kUserDatumB}};
    for (const auto& s : settings) {
        ortula::moduleState = ortula::ModuleState{};
        Context ctx;
        bereich(static_cast<ortula_number>(s.rangeCheck));
        ASSERT_EQ(ortula_ctx_set_range_check(ctx, s.rangeCheck), 0);
        if (s.datum != nullptr) {
            const double* v = s.datum;
            ASSERT_EQ(transpar(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]),
                      ORTULA_TRUE);
            ASSERT_EQ(ortula_ctx_set_user_datum(ctx, v), 0);
        }
        int failures = 0, successes = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const ApiOutcome legacy = runLegacy(calls[i]);
            // The ortula_ calls never touch the legacy error number.
            ortula::moduleState.lastError = 777;
            const ApiOutcome modern = runShapedLikeLegacy(calls[i], ctx);
            ASSERT_EQ(ortula::moduleState.lastError, 777) << "call " << i;
            ASSERT_TRUE(modern == legacy)
                << "call " << i << " kind " << static_cast<int>(calls[i].kind) << ": error "
                << modern.error << " vs " << legacy.error << ", " << modern.x << " vs " << legacy.x
                << ", " << modern.y << " vs " << legacy.y;
            (legacy.error == 0 ? successes : failures) += 1;
        }
        // The table reaches both outcomes in earnest.
        EXPECT_GT(successes, 2000) << s.rangeCheck;
        EXPECT_GT(failures, 2000) << s.rangeCheck;
    }
}

// strip_out: the strip of a grid result, BMN strip 1 to 3, 0 for geographic.
TEST_F(SinglePoints, StripOfTheResult) {
    const struct {
        ortula_trans_spec request;
        double x, y;
        std::uint16_t strip;
        const char* source;
    } cases[] = {
        {{1, 0, 0, 2, 0, 0, 0}, 9.0, 50.0, 3, "nearest GK strip of 9 E"},
        {{1, 0, 0, 2, 0, 0, 5}, 9.0, 50.0, 5, "the strip named"},
        {{1, 0, 0, 3, 10, 0, 0}, 14.0, 50.0, 33, "UTM zone 33"},
        {{1, 99, 0, 5, 0, 0, 0}, 13.3333333333333, 47.5, 2, "BMN strip 2"},
        {{1, 99, 0, 5, 0, 0, 0}, 18.5, 48.0, 3, "nearest GK strip 4 lands in BMN strip 3"},
        {{1, 99, 0, 5, 0, 0, 5}, 16.37, 48.21, 3, "BMN strip 5 means 3"},
        {{2, 0, 0, 2, 0, 0, 0}, 4595060.257, 5819301.806, 4, "strip change, its own strip"},
        {{2, 0, 0, 1, 0, 0, 7}, 4595060.257, 5819301.806, 0, "geographic result: 0"},
    };
    for (const auto& c : cases) {
        double x, y;
        std::uint16_t strip = 4711;
        ASSERT_EQ(ortula_trans(nullptr, &c.request, c.x, c.y, &x, &y, &strip), 0) << c.source;
        EXPECT_EQ(strip, c.strip) << c.source;
        double x2, y2;
        ASSERT_EQ(ortula_trans(nullptr, &c.request, c.x, c.y, &x2, &y2, nullptr), 0) << c.source;
        EXPECT_TRUE(sameBits(x, x2) && sameBits(y, y2)) << c.source;
    }
}

// A refused point writes none of x_out, y_out and strip_out, whichever step
// refuses it: the table reaches a failure before any step (092), in a lookup
// (061), in the BMN strip after the projection has chosen one (041), in the
// datum shift (031), in the BMN easting test (001) and in the range tests.
TEST_F(SinglePoints, FailuresWriteNothingStripIncluded) {
    // A user datum whose shift leaves the ellipsoid: 031 (as in the exports).
    const double implausible[11] = {6330000, 6330000, 6400000, 6400000, 0, 0, 0, 0, 0, 0, 1.0};
    const struct {
        ortula_trans_spec request;
        double x, y;
        int rangeCheck;
        const double* datum;
        int error;
    } cases[] = {
        {{1, 0, 0, 7, 0, 0, 0}, 9.0, 50.0, 0, nullptr, 92},
        {{1, 100, 0, 2, 0, 0, 0}, 9.0, 50.0, 0, nullptr, 61},
        {{1, 0, 0, 5, 0, 0, 6}, 16.37, 48.21, 0, nullptr, 41},
        {{1, 100, 0, 2, 0, 0, 0}, 9.0, 50.0, 0, implausible, 31},
        {{5, 0, 0, 2, 0, 0, 0}, 0.0, 262298.75, 0, nullptr, 1},
        {{1, 0, 0, 2, 0, 0, 0}, 25.0, 50.0, 1, nullptr, 502},
        {{1, 0, 0, 2, 0, 0, 0}, kNaN, 50.0, 1, nullptr, 501},
        {{2, 0, 0, 3, 10, 0, 0}, 400000.0, 5000000.0, 1, nullptr, 501},
    };
    for (const auto& c : cases) {
        Context ctx;
        ASSERT_EQ(ortula_ctx_set_range_check(ctx, c.rangeCheck), 0);
        if (c.datum != nullptr) {
            ASSERT_EQ(ortula_ctx_set_user_datum(ctx, c.datum), 0);
        }
        double x = kSentinel, y = kSentinel;
        std::uint16_t strip = ortula_test::kStripSentinel;
        EXPECT_TRUE(ortula_test::refusedWith(
            ortula_trans(ctx, &c.request, c.x, c.y, &x, &y, &strip), c.error, x, y))
            << c.error;
        EXPECT_EQ(strip, ortula_test::kStripSentinel) << c.error;
    }
}

// ------------------------------------------------------------------- batches

// Ten geographic points towards GK strips with the range tests on: points 3
// and 7 are outside the GK area (502, 503), point 5 is NaN (501).
struct Batch : FreshLibrary {
    static constexpr std::size_t kN = 10;
    const ortula_trans_spec request = {1, 0, 0, 2, 0, 0, 0};
    double lon[kN] = {9.0, 9.5, 10.0, 25.0, 11.0, kNaN, 12.0, 12.5, 13.0, 6.25};
    double lat[kN] = {50.0, 50.5, 51.0, 51.0, 52.0, 52.0, 48.0, 30.0, 47.5, 53.0};
    std::uint16_t expectedStatus[kN] = {0, 0, 0, 502, 0, 501, 0, 503, 0, 0};
    Context ctx;

    void SetUp() override {
        FreshLibrary::SetUp();
        ASSERT_EQ(ortula_ctx_set_range_check(ctx, 1), 0);
    }

    // The single-point result of point i, NaN for a failure.
    void single(std::size_t i, double& x, double& y, int& error) const {
        x = y = kNaN;
        error = ortula_trans(ctx, &request, lon[i], lat[i], &x, &y, nullptr);
    }

    void expectBatch(const double* x, std::size_t xs, const double* y, std::size_t ys,
                     const std::uint16_t* status, const char* layout) const {
        for (std::size_t i = 0; i < kN; ++i) {
            double ex, ey;
            int error;
            single(i, ex, ey, error);
            ASSERT_EQ(error, expectedStatus[i]) << layout << " point " << i;
            const double bx =
                *reinterpret_cast<const double*>(reinterpret_cast<const char*>(x) + i * xs);
            const double by =
                *reinterpret_cast<const double*>(reinterpret_cast<const char*>(y) + i * ys);
            EXPECT_TRUE(sameBits(bx, ex)) << layout << " point " << i;
            EXPECT_TRUE(sameBits(by, ey)) << layout << " point " << i;
            if (status != nullptr) {
                EXPECT_EQ(status[i], expectedStatus[i]) << layout << " " << i;
            }
        }
    }
};

TEST_F(Batch, SeparateArrays) {
    double x[kN], y[kN];
    std::uint16_t status[kN];
    EXPECT_EQ(ortula_trans_array(ctx, &request, kN, lon, sizeof(double), lat, sizeof(double), x,
                                 sizeof(double), y, sizeof(double), status),
              3u);
    expectBatch(x, sizeof(double), y, sizeof(double), status, "separate");
}

TEST_F(Batch, InterleavedInPlace) {
    double xy[2 * kN];
    for (std::size_t i = 0; i < kN; ++i) {
        xy[2 * i] = lon[i];
        xy[2 * i + 1] = lat[i];
    }
    const std::size_t stride = 2 * sizeof(double);
    EXPECT_EQ(ortula_trans_array(ctx, &request, kN, &xy[0], stride, &xy[1], stride, &xy[0], stride,
                                 &xy[1], stride, nullptr),
              3u);
    expectBatch(&xy[0], stride, &xy[1], stride, nullptr, "interleaved in place");
}

// Records of three doubles (x, y, something else): the third stays alone,
// and so do the neighbours of the failing points.
TEST_F(Batch, RecordsWithOtherFieldsUntouched) {
    struct Record {
        double x, y, other;
    } in[kN], out[kN];
    for (std::size_t i = 0; i < kN; ++i) {
        in[i] = {lon[i], lat[i], 1000.0 + i};
        out[i] = {kSentinel, kSentinel, 2000.0 + i};
    }
    std::uint16_t status[kN + 1];
    status[kN] = 4711;
    EXPECT_EQ(
        ortula_trans_array(ctx, &request, kN, &in[0].x, sizeof(Record), &in[0].y, sizeof(Record),
                           &out[0].x, sizeof(Record), &out[0].y, sizeof(Record), status),
        3u);
    expectBatch(&out[0].x, sizeof(Record), &out[0].y, sizeof(Record), status, "records");
    for (std::size_t i = 0; i < kN; ++i) {
        EXPECT_TRUE(sameBits(in[i].x, lon[i])) << i;  // input not written
        EXPECT_EQ(out[i].other, 2000.0 + i) << i;
    }
    EXPECT_EQ(status[kN], 4711);
}

// A stride of 0 repeats one value for every point: one longitude for three
// latitudes, one northing for three eastings, distances from one point.
// The arrays behind each repeated value hold other numbers, so that reading
// value i in place of value 0 shows.
TEST_F(Batch, StrideZeroRepeatsOneValue) {
    const std::size_t d = sizeof(double);
    const double lons[3] = {9.0, 12.0, 15.0}, lats[3] = {47.5, 50.0, 53.0};
    double x[3], y[3];
    ASSERT_EQ(ortula_trans_array(ctx, &request, 3, lons, 0, lats, d, x, d, y, d, nullptr), 0u);
    for (std::size_t i = 0; i < 3; ++i) {
        double ex = kNaN, ey = kNaN;
        ASSERT_EQ(ortula_trans(ctx, &request, lons[0], lats[i], &ex, &ey, nullptr), 0);
        EXPECT_TRUE(sameBits(x[i], ex) && sameBits(y[i], ey)) << "trans, point " << i;
    }
    // The eastings just made, each with the first northing, into strip 4.
    double e[3], n[3];
    ASSERT_EQ(ortula_meritrans_array(ctx, 2, 0, 4, 3, x, d, y, 0, e, d, n, d, nullptr), 0u);
    for (std::size_t i = 0; i < 3; ++i) {
        double ee = kNaN, en = kNaN;
        ASSERT_EQ(ortula_meritrans(ctx, 2, 0, 4, x[i], y[0], &ee, &en), 0);
        EXPECT_TRUE(sameBits(e[i], ee) && sameBits(n[i], en)) << "meritrans, point " << i;
    }
    double dist[3];
    ASSERT_EQ(
        ortula_distance_array(ctx, 0, 0, 3, lons, 0, lats, 0, lons, d, lats, d, dist, d, nullptr),
        0u);
    for (std::size_t i = 0; i < 3; ++i) {
        double expected = kNaN;
        ASSERT_EQ(ortula_distance(ctx, 0, 0, lons[0], lats[0], lons[i], lats[i], &expected), 0);
        EXPECT_TRUE(sameBits(dist[i], expected)) << "distance, point " << i;
    }
}

// Records packed without padding: a two-byte tag, then x and y, 18 bytes a
// record, so that every double lies at an odd address.  The results equal
// the single calls.  Pins that the batch calls read and write such doubles
// byte by byte (a plain access there is undefined behaviour, which the
// sanitizer build reports).
TEST_F(Batch, PackedRecordsAtOddAddresses) {
    constexpr std::size_t kRecord = 2 + 2 * sizeof(double);
    const double points[3][2] = {{9.0, 47.5}, {12.0, 50.0}, {15.0, 53.0}};
    unsigned char records[3 * kRecord + 1];
    for (std::size_t i = 0; i < 3; ++i) {
        std::memcpy(records + i * kRecord + 2, &points[i][0], sizeof(double));
        std::memcpy(records + i * kRecord + 2 + sizeof(double), &points[i][1], sizeof(double));
    }
    auto* x = reinterpret_cast<double*>(records + 2);
    auto* y = reinterpret_cast<double*>(records + 2 + sizeof(double));
    ASSERT_EQ(ortula_trans_array(ctx, &request, 3, x, kRecord, y, kRecord, x, kRecord, y, kRecord,
                                 nullptr),
              0u);
    for (std::size_t i = 0; i < 3; ++i) {
        double ex = kNaN, ey = kNaN, gx, gy;
        ASSERT_EQ(ortula_trans(ctx, &request, points[i][0], points[i][1], &ex, &ey, nullptr), 0);
        std::memcpy(&gx, records + i * kRecord + 2, sizeof gx);
        std::memcpy(&gy, records + i * kRecord + 2 + sizeof(double), sizeof gy);
        EXPECT_TRUE(sameBits(gx, ex) && sameBits(gy, ey)) << "point " << i;
    }
}

// meritrans and distance in place: the strip change over its own arrays and
// over interleaved pairs, the distances over the first longitudes, in plain
// arrays and in records (lon1, lat1, lon2, lat2).  Every point equals its
// single call; point 2 fails the range tests (501, 510) and gets NaN.  Pins
// that point i's inputs are all read before any of its outputs is written.
TEST_F(Batch, MeritransAndDistanceInPlace) {
    constexpr std::size_t kPoints = 4;
    const double e0[kPoints] = {3500000.0, 4595060.257, 400000.0, 3568668.781};
    const double n0[kPoints] = {5540279.542, 5819301.806, 5000000.0, 5763222.909};
    const auto expectStripChanges = [&](const double* x, std::size_t xs, const double* y,
                                        std::size_t ys, const std::uint16_t* status,
                                        const char* layout) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            double ee = kNaN, en = kNaN;
            const int error = ortula_meritrans(ctx, 2, 0, 4, e0[i], n0[i], &ee, &en);
            EXPECT_EQ(error, i == 2 ? 501 : 0) << layout << " point " << i;
            EXPECT_EQ(status[i], error) << layout << " point " << i;
            EXPECT_TRUE(sameBits(strided(x, xs, i), ee) && sameBits(strided(y, ys, i), en))
                << layout << " point " << i;
        }
    };
    const std::size_t d = sizeof(double), pair = 2 * d;
    std::uint16_t status[kPoints];
    double xs[kPoints], ys[kPoints], xy[2 * kPoints];
    for (std::size_t i = 0; i < kPoints; ++i) {
        xs[i] = xy[2 * i] = e0[i];
        ys[i] = xy[2 * i + 1] = n0[i];
    }
    EXPECT_EQ(ortula_meritrans_array(ctx, 2, 0, 4, kPoints, xs, d, ys, d, xs, d, ys, d, status),
              1u);
    expectStripChanges(xs, d, ys, d, status, "own arrays");
    EXPECT_EQ(ortula_meritrans_array(ctx, 2, 0, 4, kPoints, &xy[0], pair, &xy[1], pair, &xy[0],
                                     pair, &xy[1], pair, status),
              1u);
    expectStripChanges(&xy[0], pair, &xy[1], pair, status, "interleaved");

    struct Line {
        double lon1, lat1, lon2, lat2;
    };
    const Line lines[kPoints] = {{10.0, 50.0, 13.0, 48.0},
                                 {11.0, 51.0, 14.0, 49.0},
                                 {12.0, 95.0, 15.0, 47.0},
                                 {13.0, 52.0, 9.0, 50.0}};
    double lon1[kPoints], lat1[kPoints], lon2[kPoints], lat2[kPoints];
    Line records[kPoints];
    for (std::size_t i = 0; i < kPoints; ++i) {
        lon1[i] = lines[i].lon1;
        lat1[i] = lines[i].lat1;
        lon2[i] = lines[i].lon2;
        lat2[i] = lines[i].lat2;
        records[i] = lines[i];
    }
    EXPECT_EQ(ortula_distance_array(ctx, 0, 0, kPoints, lon1, d, lat1, d, lon2, d, lat2, d, lon1, d,
                                    status),
              1u);
    const std::size_t r = sizeof(Line);
    std::uint16_t recordStatus[kPoints];
    EXPECT_EQ(ortula_distance_array(ctx, 0, 0, kPoints, &records[0].lon1, r, &records[0].lat1, r,
                                    &records[0].lon2, r, &records[0].lat2, r, &records[0].lon1, r,
                                    recordStatus),
              1u);
    for (std::size_t i = 0; i < kPoints; ++i) {
        const Line& l = lines[i];
        double expected = kNaN;
        const int error = ortula_distance(ctx, 0, 0, l.lon1, l.lat1, l.lon2, l.lat2, &expected);
        EXPECT_EQ(error, i == 2 ? 510 : 0) << i;
        EXPECT_EQ(status[i], error) << i;
        EXPECT_EQ(recordStatus[i], error) << i;
        EXPECT_TRUE(sameBits(lon1[i], expected)) << "plain arrays, point " << i;
        EXPECT_TRUE(sameBits(records[i].lon1, expected)) << "records, point " << i;
    }
}

TEST_F(Batch, NothingForNoPoints) {
    double x = kSentinel, y = kSentinel;
    std::uint16_t status = 4711;
    EXPECT_EQ(ortula_trans_array(ctx, &request, 0, lon, sizeof(double), lat, sizeof(double), &x,
                                 sizeof(double), &y, sizeof(double), &status),
              0u);
    EXPECT_EQ(ortula_trans_array(ctx, &request, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                 nullptr),
              0u);
    EXPECT_EQ(ortula_meritrans_array(ctx, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                                     0, nullptr),
              0u);
    EXPECT_EQ(ortula_distance_array(ctx, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                    nullptr, 0, nullptr),
              0u);
    EXPECT_EQ(x, kSentinel);
    EXPECT_EQ(y, kSentinel);
    EXPECT_EQ(status, 4711);
}

// A lookup that fails is reported by every point that reaches it, after
// the point's own earlier failures: BMN eastings first, then reference 100.
TEST_F(Batch, FailingLookupComesAfterEachPointsOwnFailures) {
    const ortula_trans_spec bmnToGeo = {5, 100, 0, 1, 0, 0, 0};
    const double e[] = {450000.0, 0.0, 950000.0, 700000.0};
    const double n[] = {262298.75, 262298.75, 262298.75, 262298.75};
    double x[4], y[4];
    std::uint16_t status[4];
    EXPECT_EQ(ortula_trans_array(nullptr, &bmnToGeo, 4, e, sizeof(double), n, sizeof(double), x,
                                 sizeof(double), y, sizeof(double), status),
              4u);
    const std::uint16_t expected[] = {61, 1, 2, 61};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(status[i], expected[i]) << i;
        EXPECT_TRUE(std::isnan(x[i]) && std::isnan(y[i])) << i;
    }
}

// The common requests run in loops of their own, made for their steps; each
// must give what the single call gives, failures included (the datum's
// plausibility test, BMN areas, NaN and infinite input), with the range
// tests off (the specialised loops) and on (the general one).
TEST_F(Batch, TransArraysEqualTheirSingleCallsForEveryShape) {
    const std::vector<ApiCall> calls = ortula_test::makeMixedCalls(4000, 11);
    std::vector<double> x, y;
    for (const ApiCall& c : calls) {
        x.push_back(c.x);
        y.push_back(c.y);
    }
    // Points no step can convert, between ordinary ones.
    const double inf = std::numeric_limits<double>::infinity();
    for (double odd : {kNaN, inf, -inf, 1e300, -1e300}) {
        x.insert(x.end(), {9.0, odd, 9.0, odd, 4500000.0});
        y.insert(y.end(), {odd, 50.0, 50.0, odd, 5500000.0});
    }
    const ortula_trans_spec requests[] = {
        {1, 1, 0, 2, 1, 0, 3},    // projection into a named strip
        {1, 0, 0, 2, 0, 0, 0},    // projection into the nearest strip
        {2, 1, 0, 1, 1, 0, 0},    // inverse projection
        {2, 0, 0, 2, 0, 0, 4},    // strip change
        {1, 1, 0, 1, 4, 0, 0},    // datum shift
        {2, 1, 0, 3, 10, 0, 0},   // inverse, datum shift, projection
        {1, 99, 0, 5, 0, 0, 0},   // BMN
        {1, 100, 0, 2, 0, 0, 0},  // user datum: a planned failure without one
        {1, 0, 1, 2, 0, 1, 0},    // packed degrees: the general loop
    };
    const std::size_t d = sizeof(double);
    for (int rangeCheck : {0, 1}) {
        ASSERT_EQ(ortula_ctx_set_range_check(ctx, rangeCheck), 0);
        for (const ortula_trans_spec& request : requests) {
            std::vector<double> xo(x.size()), yo(x.size());
            std::vector<std::uint16_t> status(x.size());
            const std::size_t failed =
                ortula_trans_array(ctx, &request, x.size(), x.data(), d, y.data(), d, xo.data(), d,
                                   yo.data(), d, status.data());
            std::size_t counted = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                double ex = kNaN, ey = kNaN;
                const int error = ortula_trans(ctx, &request, x[i], y[i], &ex, &ey, nullptr);
                ASSERT_EQ(status[i], error) << request.system_in << "->" << request.system_out
                                            << " range " << rangeCheck << " point " << i;
                ASSERT_TRUE(sameResult(xo[i], ex) && sameResult(yo[i], ey))
                    << request.system_in << "->" << request.system_out << " range " << rangeCheck
                    << " point " << i;
                counted += error != 0;
            }
            EXPECT_EQ(failed, counted);
        }
    }
}

TEST_F(Batch, MeritransAndDistanceArraysEqualTheirSingleCalls) {
    const std::vector<ApiCall> calls = ortula_test::makeMixedCalls(4000, 7);
    std::vector<double> x(calls.size()), y(calls.size()), x2(calls.size()), y2(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        x[i] = calls[i].x;
        y[i] = calls[i].y;
        x2[i] = calls[i].x2;
        y2[i] = calls[i].y2;
    }
    const std::size_t d = sizeof(double);
    for (std::uint16_t system = 1; system <= 6; ++system) {
        for (std::uint16_t strip : {0, 3, 4, 33}) {
            std::vector<double> xo(calls.size()), yo(calls.size());
            std::vector<std::uint16_t> status(calls.size());
            const std::size_t failed =
                ortula_meritrans_array(ctx, system, 0, strip, calls.size(), x.data(), d, y.data(),
                                       d, xo.data(), d, yo.data(), d, status.data());
            std::size_t counted = 0;
            for (std::size_t i = 0; i < calls.size(); ++i) {
                double ex = kNaN, ey = kNaN;
                const int error = ortula_meritrans(ctx, system, 0, strip, x[i], y[i], &ex, &ey);
                ASSERT_EQ(status[i], error) << system << " " << i;
                ASSERT_TRUE(sameBits(xo[i], ex) && sameBits(yo[i], ey)) << system << " " << i;
                counted += error != 0;
            }
            EXPECT_EQ(failed, counted);
        }
    }
    for (std::uint16_t format : {0, 1}) {
        std::vector<double> dist(calls.size());
        const std::size_t failed =
            ortula_distance_array(ctx, 100, format, calls.size(), x.data(), d, y.data(), d,
                                  x2.data(), d, y2.data(), d, dist.data(), d, nullptr);
        EXPECT_EQ(failed, calls.size());  // no user datum: every point 061
        ASSERT_EQ(ortula_ctx_set_user_datum(ctx, ortula_test::kUserDatumA), 0);
        std::vector<std::uint16_t> status(calls.size());
        ortula_distance_array(ctx, 100, format, calls.size(), x.data(), d, y.data(), d, x2.data(),
                              d, y2.data(), d, dist.data(), d, status.data());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            double expected = kNaN;
            const int error =
                ortula_distance(ctx, 100, format, x[i], y[i], x2[i], y2[i], &expected);
            ASSERT_EQ(status[i], error) << i;
            ASSERT_TRUE(sameBits(dist[i], expected)) << i;
        }
        ortula_ctx_free(ctx.ctx);
        ctx.ctx = ortula_ctx_new();
        ASSERT_EQ(ortula_ctx_set_range_check(ctx, 1), 0);
    }
}

// --------------------------------------------------------- the exports' state

// The ortula_ calls share no settings with the exports: after every one of
// them, under every kind of context, bereich's range switch is still on (a
// point outside the GK area still fails with 502) and transpar's user datum
// is still the one stored (reference 100 gives the same bits).  Each check
// follows a different request, so that the exports plan it afresh from
// their settings rather than reuse the plan of the call before.
TEST_F(Contexts, LeaveTheSettingsOfTheExportsAlone) {
    const double* a = ortula_test::kUserDatumA;
    ASSERT_EQ(bereich(1), ORTULA_TRUE);
    ASSERT_EQ(transpar(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]),
              ORTULA_TRUE);
    const ApiCall userDatumStep{CallKind::trans, {1, 100, 0, 1, 0, 0, 0}, 9.0, 50.0, 0.0, 0.0};
    const ApiCall outsideGk{CallKind::trans, {1, 0, 0, 2, 0, 0, 0}, 25.0, 50.0, 0.0, 0.0};
    const ApiOutcome before[] = {runLegacy(userDatumStep), runLegacy(outsideGk)};
    ASSERT_EQ(before[0].error, 0);
    ASSERT_EQ(before[1].error, 502);

    const std::vector<ApiCall> calls = ortula_test::makeMixedCalls(400, 5);
    Context ctx;
    ortula_ctx* copy = ortula_ctx_clone(ctx);
    ASSERT_NE(copy, nullptr);
    for (ortula_ctx* c : {ctx.ctx, copy, static_cast<ortula_ctx*>(nullptr)}) {
        ortula_ctx_set_range_check(c, 1);
        ortula_ctx_set_user_datum(c, ortula_test::kUserDatumB);
        for (const ApiCall& call : calls)
            ortula_test::runCall(call, c);  // the single calls, trans_array
        double e = 4595060.257, n = 5819301.806, lon = 10.0, lat = 50.0, dist, values[11];
        ortula_meritrans_array(c, 2, 100, 5, 1, &e, 0, &n, 0, &e, 0, &n, 0, nullptr);
        ortula_distance_array(c, 100, 0, 1, &lon, 0, &lat, 0, &lon, 0, &lat, 0, &dist, 0, nullptr);
        ortula_ctx_get_range_check(c);
        ortula_ctx_get_user_datum(c, values);
        ortula_ctx_set_range_check(c, 0);
    }
    ortula_ctx_free(copy);
    ortula_ctx_free(ortula_ctx_new());
    ortula_error_text(502);
    ortula_error_description(502);
    ortula_version();

    const ApiOutcome after[] = {runLegacy(userDatumStep), runLegacy(outsideGk)};
    EXPECT_TRUE(after[0] == before[0]) << "user datum: " << after[0].x << " " << after[0].y;
    EXPECT_TRUE(after[1] == before[1]) << "range switch: error " << after[1].error;
}

// --------------------------------------------------------------------- texts

std::string toUtf8(const char* windows1252) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(windows1252); *p; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else {  // the catalogue's umlauts and sharp s lie in Latin-1
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

TEST(Texts, CatalogueInUtf8WithDescriptions) {
    for (const expected_catalogue_row& row : expected_catalogue) {
        EXPECT_EQ(ortula_error_text(row.number), toUtf8(row.text)) << row.number;
        const std::string description = ortula_error_description(row.number);
        EXPECT_GT(description.size(), 5u) << row.number;
        EXPECT_EQ(description.back(), '.') << row.number;
    }
    // Numbers without a text of their own, int values beyond 16 bits among
    // them (65537 must not read as 1).
    for (int number : {50, 60, -1, 3, 1000, 65537, std::numeric_limits<int>::min()}) {
        EXPECT_STREQ(ortula_error_text(number), "999>ORTULA:Unbekannter Fehler") << number;
    }
    // 050 and 060 are reported, so they are described.
    EXPECT_STRNE(ortula_error_description(50), ortula_error_description(999));
    EXPECT_STRNE(ortula_error_description(60), ortula_error_description(999));
    EXPECT_STREQ(ortula_version(), "4.21");
}

}  // namespace
