// Writes the seed corpora of fuzz_exports and fuzz_batch.  fuzz_exports:
// one small file per case of the library's test tables (the documented
// examples of every export, every pair of coordinate systems, the
// failures), in the input format of fuzz_input.h.  fuzz_batch: the layouts
// of the batch tests (plain arrays, interleaved pairs in place, records,
// stride 0, no points) with points from the same tables and odd doubles, in
// the format of fuzz_batch_input.h.  fuzz/make_corpus runs it.
//
//   fuzz_make_seeds EXPORTS_DIRECTORY BATCH_DIRECTORY
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "../fuzz/fuzz_batch_input.h"
#include "../fuzz/fuzz_input.h"

namespace {

using ortula_fuzz::Export;
using ortula_fuzz::Writer;

struct TransArgs {
    double east, north;
    std::uint16_t csIn, refIn, fmtIn, csOut, refOut, fmtOut, strip;
};

void trans(Writer& w, const TransArgs& a) {
    w.call(Export::trans);
    w.real(a.east);
    w.real(a.north);
    for (std::uint16_t n : {a.csIn, a.refIn, a.fmtIn, a.csOut, a.refOut, a.fmtOut, a.strip})
        w.number(n);
}

void meritrans(Writer& w, double east, double north, std::uint16_t cs, std::uint16_t ref,
               std::uint16_t strip) {
    w.call(Export::meritrans);
    w.real(east);
    w.real(north);
    w.number(cs);
    w.number(ref);
    w.number(strip);
}

void distanz(Writer& w, double lon1, double lat1, double lon2, double lat2, std::uint16_t ref,
             std::uint16_t fmt) {
    w.call(Export::distanz);
    for (double v : {lon1, lat1, lon2, lat2}) w.real(v);
    w.number(ref);
    w.number(fmt);
}

void transpar(Writer& w, const double (&v)[11]) {
    w.call(Export::transpar);
    for (double value : v) w.real(value);
}

void bereich(Writer& w, std::uint16_t onOff) {
    w.call(Export::bereich);
    w.number(onOff);
}

void fehler(Writer& w) { w.call(Export::fehler); }

// The user datum equal to reference system 1 -> 4 (Bessel, GRS 80).
constexpr double kUserDatum[11] = {6377397.155, 6356078.9628, 6378137.0, 6356752.31414,
                                   582.0,       105.0,        414.0,     -1.04,
                                   -0.35,       3.08,         1.0000083};

int written = 0;

void save(const std::string& directory, const std::string& name, const Writer& w) {
    std::ofstream(directory + "/" + name, std::ios::binary) << w.bytes();
    ++written;
}

// A point of each coordinate system, all near 13.4 E, 52.5 N (BMN: a point
// in Austria).
constexpr double kPoint[6][2] = {
    {0, 0},
    {13.4, 52.5},                // geographic
    {4595060.257, 5819301.806},  // GK 3-degree strips
    {33391006.0, 5818122.0},     // UTM
    {4595060.257, 5819301.806},  // GK 6-degree strips (strip 4)
    {450000.0, 262298.75},       // BMN
};

namespace batch = ortula_fuzz::batch;

// One input of fuzz_batch.
struct BatchSeed {
    std::uint8_t context;
    std::vector<double> datum;  // the eleven doubles of kOwnDatum, kValidThenOwn
    batch::Kind kind;
    std::vector<std::uint16_t> request;
    unsigned n;
    std::uint8_t record, guard, status;
    std::vector<std::uint8_t> layout;  // one byte per array
    // The inputs, point by point; an array of stride 0 only at point 0.
    std::vector<std::vector<double>> points;
};

void writeBatch(const std::string& directory, const std::string& name, const BatchSeed& seed) {
    Writer w;
    w.byte(seed.context);
    for (double v : seed.datum) w.real(v);
    w.byte(static_cast<std::uint8_t>(seed.kind));
    for (std::uint16_t number : seed.request) w.number(number);
    if (seed.n < 48) {
        w.byte(static_cast<std::uint8_t>(seed.n));
    } else {
        w.byte(0xC0);
        w.byte(static_cast<std::uint8_t>(seed.n & 0xFF));
        w.byte(static_cast<std::uint8_t>(seed.n >> 8));
    }
    w.byte(seed.record);
    w.byte(seed.guard);
    w.byte(seed.status);
    for (std::uint8_t b : seed.layout) w.byte(b);
    for (const std::vector<double>& point : seed.points)
        for (double v : point) w.real(v);
    save(directory, name, w);
}

void batchSeeds(const std::string& dir) {
    using batch::Kind;
    using batch::layout;
    constexpr std::uint8_t range = 1, allChecks = 7 << 1;
    constexpr std::uint8_t validDatum = batch::kValidDatum << 4, ownDatum = batch::kOwnDatum << 4;
    const std::uint8_t plain = layout(batch::kPlain), zero = layout(batch::kStrideZero),
                       inPlace = layout(batch::kInPlace);
    const auto slot = [](unsigned s) { return layout(batch::kRecord, s); };
    const auto strided = [](unsigned k) { return layout(batch::kOwnStride, k); };  // kStrides[k]
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();

    // Geographic to Gauss-Krueger in plain arrays, a point west of strip 0.
    writeBatch(dir, "trans_plain_geo_to_gk3",
               {0,
                {},
                Kind::trans,
                {1, 0, 0, 2, 0, 0, 0},
                5,
                0,
                0,
                0,
                {plain, plain, plain, plain},
                {{9, 50}, {13.4, 52.5}, {10.5, 50}, {-4, 50}, {7, 48}}});
    // Interleaved x, y pairs converted in place; the range tests refuse one.
    writeBatch(dir, "trans_interleaved_in_place",
               {range,
                {},
                Kind::trans,
                {1, 1, 0, 2, 1, 0, 0},
                4,
                0,
                1,
                0,
                {slot(0), slot(1), inPlace, inPlace},
                {{9, 51}, {200, 95}, {13.4, 52.5}, {9.5, 47.3}}});
    // Records of three doubles, results into records of their own, in
    // packed DMS; NULL context, status NULL.
    writeBatch(dir, "trans_records_null_context",
               {batch::kNullContext,
                {},
                Kind::trans,
                {2, 0, 0, 1, 0, 1, 0},
                3,
                1,
                2,
                batch::kStatusNull,
                {slot(0), slot(1), strided(1), strided(1)},
                {{3500000, 5540279.542}, {4595060.257, 5819301.806}, {1e300, -0.0}}});
    // One longitude for every latitude, through the user datum into BMN,
    // plausibility tests on, results in strided arrays.
    writeBatch(dir, "trans_stride_zero_user_datum_to_bmn",
               {allChecks | validDatum,
                {},
                Kind::trans,
                {1, 100, 0, 5, 0, 0, 0},
                6,
                2,
                3,
                0,
                {zero, plain, strided(3), strided(4)},
                {{13.333333333333, 47.5}, {46.5}, {48.0}, {49.5}, {-95}, {nan}}});
    // Odd doubles into UTM with a user datum that is refused (axis too
    // short), so reference 100 fails.
    {
        std::vector<double> datum(std::begin(batch::kValidUserDatum),
                                  std::end(batch::kValidUserDatum));
        datum[0] = 6329999.9;
        writeBatch(dir, "trans_odd_values_refused_datum",
                   {ownDatum,
                    datum,
                    Kind::trans,
                    {1, 100, 0, 3, 10, 0, 0},
                    8,
                    3,
                    4,
                    0,
                    {slot(1), slot(0), slot(2), plain},
                    {{nan, 50},
                     {-nan, -inf},
                     {inf, 0.0},
                     {tiny, -tiny},
                     {1e300, 1e300},
                     {4294967296.0 * 1000000, 5e6},
                     {65536.0 * 1000000 + 500000, -0.0},
                     {9, 50}}});
    }
    // 300 points from three, Gauss-Krueger 3 to 6 with a datum step, in wide
    // records.
    writeBatch(dir, "trans_many_points_repeated",
               {0,
                {},
                Kind::trans,
                {2, 1, 0, 4, 4, 0, 0},
                300,
                6,
                0,
                0,
                {slot(3), slot(7), slot(0), slot(12)},
                {{3500000, 5540279.542}, {4595060.257, 5819301.806}, {5400000, 6000000}}});
    // Strip changes in place on their own arrays; the range tests refuse one.
    writeBatch(dir, "meritrans_in_place_range",
               {range,
                {},
                Kind::meritrans,
                {2, 0, 4},
                4,
                0,
                0,
                0,
                {plain, plain, inPlace, inPlace},
                {{3500000.0, 5540279.542},
                 {4595060.257, 5819301.806},
                 {400000.0, 5000000.0},
                 {3568668.781, 5763222.909}}});
    // BMN strips with one northing for every easting, results in records.
    writeBatch(dir, "meritrans_bmn_stride_zero",
               {allChecks,
                {},
                Kind::meritrans,
                {5, 0, 0},
                4,
                2,
                1,
                0,
                {strided(3), zero, slot(1), slot(3)},
                {{200000.0, 250000.0}, {700000.0}, {0.0}, {900001.0}}});
    // The user ellipsoid: a valid datum, then a refused one that keeps it.
    {
        std::vector<double> datum(std::begin(batch::kValidUserDatum),
                                  std::end(batch::kValidUserDatum));
        datum[10] = 1.2;
        writeBatch(dir, "meritrans_user_ellipsoid",
                   {static_cast<std::uint8_t>(batch::kValidThenOwn << 4),
                    datum,
                    Kind::meritrans,
                    {2, 100, 5},
                    2,
                    7,
                    0,
                    0,
                    {plain, plain, plain, plain},
                    {{4595060.257, 5819301.806}, {nan, 5819301.806}}});
    }
    // Lines in records (lon1, lat1, lon2, lat2), distances over lon1.
    writeBatch(dir, "distance_records_in_place",
               {range,
                {},
                Kind::distance,
                {0, 0},
                4,
                2,
                0,
                0,
                {slot(0), slot(1), slot(2), slot(3), inPlace},
                {{10.0, 50.0, 13.0, 48.0},
                 {11.0, 51.0, 14.0, 49.0},
                 {12.0, 95.0, 15.0, 47.0},
                 {13.0, 52.0, 9.0, 50.0}}});
    // Distances from one point, in packed DMS, to odd ones.
    writeBatch(dir, "distance_stride_zero_odd_values",
               {allChecks,
                {},
                Kind::distance,
                {4, 1},
                6,
                0,
                2,
                0,
                {zero, zero, plain, plain, strided(2)},
                {{103000, 500000, 113000, 510000},
                 {nan, 0},
                 {inf, -inf},
                 {-0.0, tiny},
                 {1e300, 95960},
                 {1800000, 900000}}});
    // No points: nothing is touched, with arrays and with NULL for them.
    writeBatch(
        dir, "no_points",
        {0, {}, Kind::trans, {1, 0, 0, 2, 0, 0, 0}, 0, 0, 0, 0, {plain, plain, plain, plain}, {}});
    writeBatch(dir, "no_points_null_arrays",
               {batch::kNullContext,
                {},
                Kind::distance,
                {0, 0},
                0,
                0,
                0,
                batch::kNullArrays,
                {plain, plain, plain, plain, plain},
                {}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds EXPORTS_DIRECTORY BATCH_DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];

    // Every pair of coordinate systems, on default datums and with a datum
    // step, each followed by fehler.
    for (std::uint16_t in = 1; in <= 5; ++in) {
        for (std::uint16_t out = 1; out <= 5; ++out) {
            Writer w;
            trans(w, {kPoint[in][0], kPoint[in][1], in, 0, 0, out, 0, 0, 0});
            trans(w, {kPoint[in][0], kPoint[in][1], in, 1, 0, out, 10, 0, 0});
            fehler(w);
            save(dir, "trans_pair_" + std::to_string(in) + std::to_string(out), w);
        }
    }

    // The documented examples of trans.
    const struct {
        const char* name;
        TransArgs args;
        bool rangeOn;
    } transCases[] = {
        {"geo_to_gk_9_50", {9, 50, 1, 0, 0, 2, 0, 0, 0}, false},
        {"geo_dms_to_gk", {90000, 500000, 1, 0, 1, 2, 0, 0, 0}, false},
        {"geo_to_geo_dms_out", {9.5, 50.25, 1, 0, 0, 1, 0, 1, 0}, false},
        {"refs_12_12", {9, 50, 1, 12, 0, 1, 12, 0, 0}, false},
        {"refs_1_12", {9, 50, 1, 1, 0, 1, 12, 0, 0}, false},
        {"no_datum_to_bmn", {13.3333333333333, 47.5, 1, 99, 0, 5, 0, 0, 0}, false},
        {"user_before_transpar", {9, 51, 1, 1, 0, 1, 100, 0, 0}, false},
        {"user_and_none", {3500000, 5540279.542, 2, 100, 0, 2, 99, 0, 0}, false},
        {"gk_same_strip_4", {4595060.257, 5819301.806, 2, 1, 0, 2, 1, 0, 4}, false},
        {"system_6", {3500000, 5540279.542, 2, 0, 0, 6, 0, 0, 0}, false},
        {"format_2", {90000, 500000, 1, 0, 2, 2, 0, 0, 0}, false},
        {"bmn_strip_6", {13.0, 47.5, 1, 5, 0, 5, 5, 0, 6}, false},
        {"range_60_seconds", {95960, 500000, 1, 0, 1, 2, 0, 0, 0}, true},
        {"datum_1_to_4", {9, 51, 1, 1, 0, 1, 4, 0, 0}, false},
        {"datum_5_to_4", {14, 47.5, 1, 5, 0, 1, 4, 0, 0}, false},
        {"datum_antimeridian", {180, 0, 1, 4, 0, 1, 10, 0, 0}, false},
        {"datum_pole", {0, 90, 1, 4, 0, 1, 10, 0, 0}, false},
        {"utm_south", {9, -30, 1, 10, 0, 3, 10, 0, 0}, false},
        {"west_of_strip_0", {-4, 50, 1, 1, 0, 2, 1, 0, 0}, false},
        {"half_way", {10.5, 50, 1, 1, 0, 2, 1, 0, 0}, false},
    };
    for (const auto& c : transCases) {
        Writer w;
        if (c.rangeOn) bereich(w, 1);
        trans(w, c.args);
        fehler(w);
        save(dir, std::string("trans_") + c.name, w);
    }

    // meritrans, from its table.
    {
        Writer w;
        meritrans(w, 4595060.257, 5819301.806, 2, 0, 5);
        meritrans(w, 32858256.374, 5550619.382, 3, 10, 0);
        meritrans(w, 200000.0, 250000.0, 5, 0, 2);
        meritrans(w, 700000.0, 250000.0, 5, 5, 4);
        save(dir, "meritrans_strips", w);
    }
    {
        Writer w;
        meritrans(w, 4595060.257, 5819301.806, 0, 0, 0);
        fehler(w);
        meritrans(w, 4595060.257, 5819301.806, 1, 12, 0);
        fehler(w);
        meritrans(w, 0.0, 250000.0, 5, 0, 0);
        fehler(w);
        meritrans(w, 900001.0, 250000.0, 5, 0, 0);
        fehler(w);
        meritrans(w, 200000.0, 250000.0, 5, 0, 6);
        fehler(w);
        save(dir, "meritrans_failures", w);
    }
    {
        Writer w;
        bereich(w, 1);
        meritrans(w, 400000.0, 5000000.0, 2, 0, 3);
        fehler(w);
        meritrans(w, 20000.0, 250000.0, 5, 0, 0);
        fehler(w);
        save(dir, "meritrans_range", w);
    }

    // distanz, from its table.
    {
        Writer w;
        distanz(w, 10, 50, 10, 51, 1, 0);
        distanz(w, 0, 0, 1, 0, 4, 0);
        distanz(w, 0, 0, 120, 0, 4, 0);
        distanz(w, 10, 50, 10, 50, 0, 0);
        distanz(w, 10, -88.74, 10, -88.74, 10, 0);
        distanz(w, 103000, 500000, 113000, 510000, 0, 1);
        save(dir, "distanz_cases", w);
    }
    {
        Writer w;
        bereich(w, 1);
        distanz(w, 200, 0, 0, 95, 1, 0);
        fehler(w);
        distanz(w, 95960, 500000, 100000, 500000, 1, 1);
        fehler(w);
        distanz(w, 10, 50, 10, 51, 102, 0);
        fehler(w);
        save(dir, "distanz_failures", w);
    }

    // transpar and the user datum.
    {
        Writer w;
        transpar(w, kUserDatum);
        trans(w, {9, 51, 1, 100, 0, 1, 100, 0, 0});
        trans(w, {3500000, 5540279.542, 2, 100, 0, 3, 0, 0, 0});
        meritrans(w, 4595060.257, 5819301.806, 2, 100, 5);
        distanz(w, 10, 50, 10, 51, 100, 0);
        save(dir, "transpar_user_datum", w);
    }
    {
        Writer w;
        const double apart[11] = {6330000, 6330000, 6400000, 6400000, 0, 0, 0, 0, 0, 0, 1};
        transpar(w, apart);
        trans(w, {9, 51, 1, 100, 0, 1, 100, 0, 0});
        fehler(w);
        save(dir, "transpar_implausible", w);
    }
    {
        Writer w;
        double bad[11];
        for (int i = 0; i < 11; ++i) bad[i] = kUserDatum[i];
        bad[0] = 6329999.9;
        transpar(w, bad);
        fehler(w);
        bad[0] = kUserDatum[0];
        bad[5] = 10000.1;
        transpar(w, bad);
        fehler(w);
        bad[5] = kUserDatum[5];
        bad[8] = -20.5;
        transpar(w, bad);
        fehler(w);
        bad[8] = kUserDatum[8];
        bad[10] = 1.2;
        transpar(w, bad);
        fehler(w);
        save(dir, "transpar_failures", w);
    }

    // The small exports.
    {
        Writer w;
        fehler(w);
        w.call(Export::version);
        w.call(Export::urheber);
        bereich(w, 1);
        bereich(w, 0);
        bereich(w, 65535);
        fehler(w);
        save(dir, "information", w);
    }
    // Two failures in a row, then a success: fehler reports the second.
    {
        Writer w;
        trans(w, {9, 50, 1, 0, 0, 7, 0, 0, 0});
        meritrans(w, 0.0, 250000.0, 5, 0, 0);
        trans(w, {9, 50, 1, 0, 0, 2, 0, 0, 0});
        fehler(w);
        fehler(w);
        save(dir, "error_sequence", w);
    }

    std::printf("%d seeds written to %s\n", written, dir.c_str());

    written = 0;
    batchSeeds(argv[2]);
    std::printf("%d seeds written to %s\n", written, argv[2]);
    return 0;
}
