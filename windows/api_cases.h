// api_cases.h -- the calls of ortula.h that both sides of the cross-platform
// comparison of ortula.dll make, and their result lines.
//
// The Linux reference program (api_reference.cpp, linked against the native
// libortula.so) and the Windows client (api_client.cpp, linked against
// ortula.dll through its import library) build the same rows with
// makeApiRows() and compare them line by line:
//  - the mixed calls of tests/api_calls.h (the table of the Linux API
//    tests), each on three contexts (new; range tests on with a user datum;
//    every plausibility test with another user datum), as single-point
//    calls and as batches of the call's two points (ortula_trans_array,
//    ortula_meritrans_array, ortula_distance_array), and for every failing
//    single call the sentence of its _explain call, in English and German
//    by turns;
//  - the catalogue: every record of systems, strips, datums, EPSG codes and
//    error numbers with their texts, the name lookups of every name the
//    catalogue gives, the context calls, version and rights notice, written
//    as text with doubles as bit patterns.
// Every function of ortula.h is called.
//
// Result line: index, error number, strip, the two outputs as the
// hexadecimal bit patterns of the doubles, and the text in hex ("-" for none):
//   17 0 3 414ab3f500000000 41552161e2b020c5 -
#pragma once

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/api_calls.h"
#include "last_bit.h"
#include "ortula.h"

namespace ortula_windows {

// What a row comes from, for the report.
enum class RowSource {
    trans,
    transArray,
    meritrans,
    meritransArray,
    distance,
    distanceArray,
    explain,
    catalogue
};
constexpr int kRowSources = 8;
inline const char* rowSourceName(RowSource s) {
    static const char* const names[kRowSources] = {"trans",    "trans_arr", "meritrans",
                                                   "meri_arr", "distance",  "dist_arr",
                                                   "explain",  "catalogue"};
    return names[static_cast<int>(s)];
}

struct ApiRow {
    RowSource source = RowSource::catalogue;
    output_kind xKind = KIND_NONE, yKind = KIND_NONE;  // how x and y compare
    std::size_t call = 0;                              // index in the mixed calls
    bool outside = false;  // a point the library's tests refuse (not in the result file)
    int error = 0;
    unsigned strip = 0;
    double x = 0.0, y = 0.0;
    std::string text;
};

constexpr std::size_t kComparedCalls = 4000;
constexpr std::uint32_t kComparedSeed = 20261213;

inline std::uint64_t bitsOf(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

inline double doubleOf(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The outputs of a trans call compare as degrees, packed DMS or metres.
inline output_kind transKind(const ortula_trans_spec& r) {
    if (r.system_out != ORTULA_GEOGRAPHIC) return KIND_METRES;
    return r.angle_format_out != 0 ? KIND_PACKED : KIND_DEGREES;
}

// The three contexts of the comparison, and one with the range and
// plausibility tests on that tells the points outside every area; freed
// with the object.
struct ComparedContexts {
    ortula_ctx* ctx[3] = {ortula_ctx_new(), ortula_ctx_new(), ortula_ctx_new()};
    ortula_ctx* ranged = ortula_ctx_new();
    ComparedContexts() {
        ortula_ctx_set_range_check(ranged, 1);
        ortula_ctx_set_plausibility(ranged, ORTULA_CHECK_ALL);
        ortula_ctx_set_user_datum(ranged, ortula_test::kUserDatumA);
        ortula_ctx_set_range_check(ctx[1], 1);
        ortula_ctx_set_user_datum(ctx[1], ortula_test::kUserDatumA);
        ortula_ctx_set_plausibility(ctx[2], ORTULA_CHECK_ALL);
        ortula_ctx_set_user_datum(ctx[2], ortula_test::kUserDatumB);
    }
    ComparedContexts(const ComparedContexts&) = delete;
    ComparedContexts& operator=(const ComparedContexts&) = delete;
    ~ComparedContexts() {
        for (ortula_ctx* c : ctx) ortula_ctx_free(c);
        ortula_ctx_free(ranged);
    }
};

// Whether the library's own tests refuse the point (x, y) of call c (for a
// distance, the line from the call's first point to (x, y)): the range
// tests (501 to 514) or the plausibility tests (601 to 609) -- a point
// outside every area the formulas are made for, or a result forced into a
// strip far from its meridian.  `ranged` has both tests on and a user datum.
inline bool outsideAreas(const ortula_test::ApiCall& c, const ortula_ctx* ranged, double x,
                         double y) {
    using ortula_test::CallKind;
    const ortula_trans_spec& r = c.request;
    double xOut, yOut;
    int error = 0;
    switch (c.kind) {
        case CallKind::trans:
        case CallKind::transArray:
            error = ortula_trans(ranged, &r, x, y, &xOut, &yOut, nullptr);
            break;
        case CallKind::meritrans:
            error = ortula_meritrans(ranged, r.system_in, r.ref_in, r.strip, x, y, &xOut, &yOut);
            break;
        case CallKind::distance:
            error = ortula_distance(ranged, r.ref_in, r.angle_format_in, c.x, c.y, x, y, &xOut);
            break;
    }
    return (error >= ORTULA_E_GK_WEST && error <= ORTULA_E_BMN_NORTH) ||
           (error >= ORTULA_E_LATITUDE_RANGE && error <= ORTULA_E_OUTSIDE_AREA_LATITUDE);
}

// The rows of one mixed call on one context.
inline void addCallRows(const ortula_test::ApiCall& c, std::size_t index, const ortula_ctx* ctx,
                        const ortula_ctx* ranged, std::vector<ApiRow>& rows) {
    using ortula_test::CallKind;
    const ortula_trans_spec& r = c.request;
    const bool outside[2] = {outsideAreas(c, ranged, c.x, c.y),
                             outsideAreas(c, ranged, c.x2, c.y2)};
    const ortula_test::ApiOutcome o = ortula_test::runCall(c, ctx);
    ApiRow single;
    single.call = index;
    single.error = o.error;
    single.strip = o.strip;
    single.x = o.x;
    single.y = o.y;
    single.outside =
        c.kind == CallKind::transArray || c.kind == CallKind::distance ? outside[1] : outside[0];
    switch (c.kind) {
        case CallKind::trans:
            single.source = RowSource::trans;
            single.xKind = single.yKind = transKind(r);
            break;
        case CallKind::transArray:
            single.source = RowSource::transArray;
            single.xKind = single.yKind = transKind(r);
            break;
        case CallKind::meritrans:
            single.source = RowSource::meritrans;
            single.xKind = single.yKind = KIND_METRES;
            break;
        case CallKind::distance:
            single.source = RowSource::distance;
            single.xKind = KIND_METRES;
            break;
    }
    rows.push_back(single);

    // The call's two points as a batch of separate arrays.
    const double x[2] = {c.x, c.x2}, y[2] = {c.y, c.y2};
    double xOut[2] = {0, 0}, yOut[2] = {0, 0};
    std::uint16_t status[2] = {0, 0};
    ApiRow batch;
    batch.call = index;
    std::size_t failed = 0;
    switch (c.kind) {
        case CallKind::trans:
        case CallKind::transArray:
            batch.source = RowSource::transArray;
            batch.xKind = batch.yKind = transKind(r);
            failed = ortula_trans_array(ctx, &r, 2, x, sizeof(double), y, sizeof(double), xOut,
                                        sizeof(double), yOut, sizeof(double), status);
            break;
        case CallKind::meritrans:
            batch.source = RowSource::meritransArray;
            batch.xKind = batch.yKind = KIND_METRES;
            failed = ortula_meritrans_array(ctx, r.system_in, r.ref_in, r.strip, 2, x,
                                            sizeof(double), y, sizeof(double), xOut, sizeof(double),
                                            yOut, sizeof(double), status);
            break;
        case CallKind::distance:
            // From the first point (a stride of 0 repeats it) to each point.
            batch.source = RowSource::distanceArray;
            batch.xKind = KIND_METRES;
            failed = ortula_distance_array(ctx, r.ref_in, r.angle_format_in, 2, x, 0, y, 0, &x[0],
                                           sizeof(double), &y[0], sizeof(double), xOut,
                                           sizeof(double), status);
            break;
    }
    for (int k = 0; k < 2; ++k) {
        batch.error = status[k];
        batch.strip = static_cast<unsigned>(failed);
        batch.x = xOut[k];
        batch.y = yOut[k];
        batch.outside = c.kind == CallKind::distance ? outside[0] || outside[k] : outside[k];
        rows.push_back(batch);
    }

    // Why the single call failed, in words.
    if (o.error != 0) {
        const int language = index % 2 ? ORTULA_LANGUAGE_DE : ORTULA_LANGUAGE_EN;
        char text[512];
        std::size_t length = 0;
        switch (c.kind) {
            case CallKind::trans:
                length = ortula_trans_explain(ctx, &r, c.x, c.y, language, text, sizeof text);
                break;
            case CallKind::transArray:  // the second point's failure
                length = ortula_trans_explain(ctx, &r, c.x2, c.y2, language, text, sizeof text);
                break;
            case CallKind::meritrans:
                length = ortula_meritrans_explain(ctx, r.system_in, r.ref_in, r.strip, c.x, c.y,
                                                  language, text, sizeof text);
                break;
            case CallKind::distance:
                length = ortula_distance_explain(ctx, r.ref_in, r.angle_format_in, c.x, c.y, c.x2,
                                                 c.y2, language, text, sizeof text);
                break;
        }
        ApiRow why;
        why.source = RowSource::explain;
        why.call = index;
        why.strip = static_cast<unsigned>(length);
        why.text = text;
        rows.push_back(why);
    }
}

// A catalogue row: a line of text.
inline void addText(std::vector<ApiRow>& rows, const std::string& text, int error = 0) {
    ApiRow row;
    row.error = error;
    row.text = text;
    rows.push_back(row);
}

inline std::string hexBits(double d) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, bitsOf(d));
    return buffer;
}

inline std::string orNull(const char* text) {
    return text ? std::string("\"") + text + "\"" : "NULL";
}

inline void addCatalogueRows(std::vector<ApiRow>& rows) {
    addText(rows, std::string("version ") + ortula_version());
    addText(rows, std::string("rights ") + ortula_rights_notice());

    for (unsigned n = 0; n <= 6; ++n) {
        const ortula_system* s = ortula_system_by_number(static_cast<std::uint16_t>(n));
        std::string line = "system " + std::to_string(n) + " ";
        if (s)
            line += std::to_string(s->number) + " " + orNull(s->name) + " " + orNull(s->title) +
                    " " + std::to_string(s->default_ref) + " " + std::to_string(s->first_strip) +
                    ".." + std::to_string(s->last_strip) + " " + hexBits(s->scale_factor);
        else
            line += "NULL";
        addText(rows, line);
        for (unsigned strip = 0; strip <= 125; ++strip) {
            ortula_strip info;
            const int error = ortula_strip_info(static_cast<std::uint16_t>(n),
                                                static_cast<std::uint16_t>(strip), &info);
            std::string text = "strip " + std::to_string(n) + " " + std::to_string(strip);
            if (error == 0)
                text += " " + hexBits(info.central_meridian) + " " + hexBits(info.false_easting) +
                        " " + hexBits(info.false_northing) + " " + info.name;
            addText(rows, text, error);
        }
    }

    std::vector<std::string> names;  // every name the catalogue gives, for the lookups
    for (unsigned n = 0; n <= 12; ++n) {
        const ortula_datum* d = ortula_datum_by_number(static_cast<std::uint16_t>(n));
        std::string line = "datum " + std::to_string(n) + " ";
        if (d) {
            line += std::to_string(d->number) + " " + orNull(d->name) + " " + orNull(d->title) +
                    " " + orNull(d->ellipsoid) + " " + hexBits(d->a) + " " + hexBits(d->b);
            for (int k = 0; k < 3; ++k) line += " " + hexBits(d->translation[k]);
            for (int k = 0; k < 3; ++k) line += " " + hexBits(d->rotation[k]);
            line += " " + hexBits(d->scale_ppm) + " " + std::to_string(d->epsg) + " " +
                    hexBits(d->west) + " " + hexBits(d->east) + " " + hexBits(d->south) + " " +
                    hexBits(d->north) + " aliases";
            for (const char* const* a = d->aliases; a && *a; ++a) {
                line += " " + orNull(*a);
                names.push_back(*a);
            }
        } else {
            line += "NULL";
        }
        addText(rows, line);
    }

    for (std::size_t i = 0;; ++i) {
        const ortula_epsg* e = ortula_epsg_at(i);
        if (!e) {
            addText(rows, "epsg_at " + std::to_string(i) + " NULL");
            break;
        }
        const ortula_epsg* again = ortula_epsg_by_code(e->code);
        addText(rows, "epsg " + std::to_string(e->code) + " " + orNull(e->name) + " " +
                          std::to_string(e->system) + " " + std::to_string(e->ref) + " " +
                          std::to_string(e->strip) + " " + std::to_string(e->south) + " " +
                          std::to_string(e->axis_order) + " " + std::to_string(e->plain_easting) +
                          " by_code " + (again == e ? "same" : "other") + " code " +
                          std::to_string(ortula_epsg_code(e->system, e->ref, e->strip, e->south)));
        names.push_back("EPSG:" + std::to_string(e->code));
        names.push_back(std::to_string(e->code));
    }
    addText(rows, std::string("epsg_by_code 1 ") + (ortula_epsg_by_code(1) ? "found" : "NULL"));

    for (std::size_t i = 0;; ++i) {
        const int number = ortula_error_at(i);
        addText(rows, "error_at " + std::to_string(i) + " " + std::to_string(number));
        if (number < 0) break;
        addText(rows,
                orNull(ortula_error_text(number)) + " " + orNull(ortula_error_description(number)),
                number);
    }
    addText(rows, orNull(ortula_error_text(60)) + " " + orNull(ortula_error_description(60)));

    // The lookups, of every name above and of names they must refuse.
    static const char* const more[] = {
        "geo",   "Geographic", "gk3",  "UTM",   "gk6",     "bmn",    "M28",     "m31",
        " M34 ", "0",          "3",    "65535", "65536",   "-1",     "",        "epsg",
        "EPSG:", "EPSG:0",     "user", "none",  "default", "wgs-84", "ETRS_89", "x"};
    for (const char* m : more) names.push_back(m);
    for (const std::string& name : names) {
        ortula_crs crs = {77, 77, 77, 77};
        std::uint16_t ref = 77, strip = 77;
        const int e1 = ortula_parse_crs(name.c_str(), &crs);
        const int e2 = ortula_parse_datum(name.c_str(), &ref);
        const int e3 = ortula_parse_strip(name.c_str(), &strip);
        addText(rows, "parse \"" + name + "\" crs " + std::to_string(e1) + " " +
                          std::to_string(crs.system) + " " + std::to_string(crs.ref) + " " +
                          std::to_string(crs.strip) + " " + std::to_string(crs.epsg) + " datum " +
                          std::to_string(e2) + " " + std::to_string(ref) + " strip " +
                          std::to_string(e3) + " " + std::to_string(strip));
    }
    {
        ortula_crs crs = {77, 77, 77, 77};
        std::uint16_t ref = 77, strip = 77;
        addText(rows, "parse NULL " + std::to_string(ortula_parse_crs(nullptr, &crs)) + " " +
                          std::to_string(ortula_parse_datum(nullptr, &ref)) + " " +
                          std::to_string(ortula_parse_strip(nullptr, &strip)) + " " +
                          std::to_string(crs.system + ref + strip));
    }

    // The context calls.
    ortula_ctx* ctx = ortula_ctx_new();
    double values[11] = {};
    std::string line = "ctx new " + std::to_string(ortula_ctx_get_range_check(ctx)) + " " +
                       std::to_string(ortula_ctx_get_plausibility(ctx)) + " " +
                       std::to_string(ortula_ctx_get_user_datum(ctx, values));
    line += " set " + std::to_string(ortula_ctx_set_range_check(ctx, 7)) + " " +
            std::to_string(ortula_ctx_set_plausibility(ctx, 0xFFu)) + " " +
            std::to_string(ortula_ctx_set_user_datum(ctx, ortula_test::kUserDatumB));
    double bad[11];
    std::memcpy(bad, ortula_test::kUserDatumA, sizeof bad);
    bad[8] = 20.5;
    line += " bad " + std::to_string(ortula_ctx_set_user_datum(ctx, bad));
    ortula_ctx* copy = ortula_ctx_clone(ctx);
    ortula_ctx_free(ctx);
    line += " clone " + std::to_string(ortula_ctx_get_range_check(copy)) + " " +
            std::to_string(ortula_ctx_get_plausibility(copy)) + " " +
            std::to_string(ortula_ctx_get_user_datum(copy, values));
    for (double v : values) line += " " + hexBits(v);
    ortula_ctx_free(copy);
    ortula_ctx_free(nullptr);
    addText(rows, line);
}

inline std::vector<ApiRow> makeApiRows() {
    std::vector<ApiRow> rows;
    const std::vector<ortula_test::ApiCall> calls =
        ortula_test::makeMixedCalls(kComparedCalls, kComparedSeed);
    const ComparedContexts contexts;
    for (std::size_t i = 0; i < calls.size(); ++i)
        for (const ortula_ctx* ctx : contexts.ctx)
            addCallRows(calls[i], i, ctx, contexts.ranged, rows);
    addCatalogueRows(rows);
    return rows;
}

inline void writeRow(std::FILE* file, std::size_t index, const ApiRow& row) {
    std::fprintf(file, "%u %d %u %016" PRIx64 " %016" PRIx64 " ", static_cast<unsigned>(index),
                 row.error, row.strip, bitsOf(row.x), bitsOf(row.y));
    if (row.text.empty()) std::fputc('-', file);
    for (unsigned char ch : row.text) std::fprintf(file, "%02x", ch);
    std::fputc('\n', file);
}

// Reads one line written by writeRow into the results of `row`; false at
// the end or on a malformed line.
inline bool readRow(std::FILE* file, std::size_t& index, ApiRow& row) {
    std::string line;
    int ch;
    while ((ch = std::fgetc(file)) != EOF && ch != '\n') line += static_cast<char>(ch);
    if (line.empty()) return false;
    unsigned i, strip;
    int error, used = 0;
    std::uint64_t x, y;
    if (std::sscanf(line.c_str(), "%u %d %u %" SCNx64 " %" SCNx64 " %n", &i, &error, &strip, &x, &y,
                    &used) != 5 ||
        used == 0)
        return false;
    index = i;
    row.error = error;
    row.strip = strip;
    row.x = doubleOf(x);
    row.y = doubleOf(y);
    row.text.clear();
    const char* hex = line.c_str() + used;
    if (std::strcmp(hex, "-") == 0) return true;
    for (; hex[0] && hex[1]; hex += 2) {
        unsigned byte;
        if (std::sscanf(hex, "%2x", &byte) != 1) return false;
        row.text += static_cast<char>(byte);
    }
    return true;
}

}  // namespace ortula_windows
