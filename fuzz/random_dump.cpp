// Prints the results of a long, fixed stream of random calls, one line per
// call, with every double as its bit pattern and every status and error
// number, so that two versions of the library can be shown to compute the
// same bits for the same calls: build this file at the old and at the new
// commit, run both, and diff the outputs.  Unlike table_dump.cpp, which
// walks a fixed table of sensible points, this one draws its calls from a
// fixed-seed generator (splitmix64, with integer arithmetic only, so every
// compiler and library draws the same stream) and mixes sensible input with
// odd input:
//  - trans, meritrans and distanz with systems 0 to 6 (now and then any
//    16-bit number), references 0 to 12 and 99 to 102 (now and then any),
//    angle formats 0 and 1 (now and then any), strips 0 to 6, 31 to 34 and
//    119 to 121 (now and then any); points from Germany and Austria, as
//    geographic coordinates (decimal or packed), as GK3, GK6, UTM and BMN
//    grid coordinates, also with easting and northing swapped, and odd
//    doubles (NaN, infinities, signed zeros, +-1e300, subnormals, eastings
//    whose strip overflows every integer type, raw bit patterns).  bereich
//    and transpar (valid and invalid user datums) come between them every
//    few hundred calls, and fehler's number is read after most calls (not
//    after all, so that a stored number also meets later calls);
//  - the reentrant interface: ortula_trans, ortula_meritrans and
//    ortula_distance, and the three array calls on batches of 0 to 20
//    points (plain strides, now and then in place, now and then without a
//    status array), on a context whose range switch and user datum change
//    now and then (and now and then on a clone, or on NULL).
// The outputs of every call start from a fixed sentinel and are printed
// whatever the call returned, so a call that writes on failure shows too.
// The header lines give the texts (version, rights notice, the catalogue
// text and description of every number 0 to 1000).
//
// Use: compile this same file against the sources of each commit (take it
// from one commit for both, so both sides make the same calls), with the
// project's floating-point flags, run both and compare.  At the old commit:
//
//   git show OLD:fuzz/random_dump.cpp > /tmp/random_dump.cpp
//   g++ -std=c++17 -O2 -ffp-contract=off -fno-fast-math -I include -I src
//       /tmp/random_dump.cpp $(find src -name '*.cpp' | sort) -o /tmp/old_dump
//   /tmp/old_dump > /tmp/old.txt
//
// then the same in a checkout of the new commit (git worktree add /tmp/new
// NEW; cd /tmp/new) with -o /tmp/new_dump, and
//
//   /tmp/new_dump > /tmp/new.txt
//   cmp /tmp/old.txt /tmp/new.txt || diff /tmp/old.txt /tmp/new.txt | head
//
// Arguments: [N] [--nan-agnostic].  N is the number of calls (default
// 1200000); the first N calls do not depend on N.  --nan-agnostic prints
// every NaN as "nan" instead of its bits, for a comparison in which a NaN
// of another sign or payload counts as the same result.  The file uses
// only the parts of ortula32.h and ortula.h that version 4.21 implements
// (contexts, range switch, user datum, the single-point and array
// conversions, error texts, version), so it builds at every commit since.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "ortula.h"
#include "ortula32.h"

namespace {

bool nanAgnostic = false;
std::FILE* out = stdout;

// ---------------------------------------------------------------------------
// The generator: splitmix64, and draws made from it by integer arithmetic
// and exact scaling only.  Every draw stands in a statement, initialiser or
// braced list of its own, so that the order of draws is fixed.

std::uint64_t state = 0x0F7A1A5EEDC0FFEEull;

std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 0 .. n-1 (n > 0).
std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }

bool chance(std::uint32_t percent) { return below(100) < percent; }

// [0, 1) with 53 random bits.
double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }

double fromBits(std::uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

std::uint64_t bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

std::uint16_t any16() { return static_cast<std::uint16_t>(next()); }

// ---------------------------------------------------------------------------
// Printing.

void putDouble(double d) {
    if (nanAgnostic && std::isnan(d))
        std::fputs(" nan", out);
    else
        std::fprintf(out, " %016" PRIx64, bits(d));
}

// A text with every byte outside printable ASCII as \xNN.
void putText(const char* text) {
    std::fputc(' ', out);
    std::fputc('"', out);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p >= 0x20 && *p < 0x7f && *p != '\\' && *p != '"')
            std::fputc(*p, out);
        else
            std::fprintf(out, "\\x%02x", *p);
    }
    std::fputc('"', out);
}

// The stored error number of the legacy exports, read (and cleared) through
// fehler; the first time a number shows, its whole text follows.
std::set<std::string> fehlerTextsShown;
void putFehler() {
    const char* text = fehler();
    std::fprintf(out, " E%.3s", text);
    if (fehlerTextsShown.insert(text).second) putText(text);
}

// Most legacy calls read fehler afterwards; the others leave a stored
// number for later calls to keep (successes) or replace (failures).
void maybeFehler() {
    if (below(8) != 0)
        putFehler();
    else
        std::fputs(" E-", out);
}

// ---------------------------------------------------------------------------
// Numbers of systems, references, angle formats, strips.

std::uint16_t drawSystem() {
    const std::uint32_t r = below(100);
    if (r < 95) return static_cast<std::uint16_t>(1 + below(5));
    if (r < 98) return static_cast<std::uint16_t>(below(2) == 0 ? 0 : 6);
    if (r < 99) return 65535;
    return any16();
}

std::uint16_t drawRef() {
    const std::uint32_t r = below(100);
    if (r < 80) return static_cast<std::uint16_t>(below(12));  // 0 .. 11
    if (r < 82) return 12;
    if (r < 96) return static_cast<std::uint16_t>(99 + below(4));
    if (r < 97) return 65535;
    return any16();
}

std::uint16_t drawAngleFormat() {
    const std::uint32_t r = below(100);
    if (r < 55) return 0;
    if (r < 92) return 1;
    if (r < 95) return static_cast<std::uint16_t>(2 + below(10));
    return any16();
}

std::uint16_t drawStrip() {
    static constexpr std::uint16_t kSpecial[] = {31, 32, 33, 34, 119, 120, 121};
    const std::uint32_t r = below(100);
    if (r < 70) return static_cast<std::uint16_t>(below(7));  // 0 .. 6
    if (r < 88) return kSpecial[below(7)];
    if (r < 92) return 65535;
    return any16();
}

// ---------------------------------------------------------------------------
// Doubles.

double oddDouble() {
    static const double kOdd[] = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        fromBits(0x7ff0000000000001ull),  // signalling NaN
        fromBits(0x7ff8dead0000beefull),  // NaN with a payload
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        0.0,
        -0.0,
        1e300,
        -1e300,
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        fromBits(0x000fffffffffffffull),  // largest subnormal
        std::numeric_limits<double>::min(),
        1e-300,
        65536.0 * 1e6 + 500000.0,     // strip 65536: beyond 16 bits
        2147483648.0 * 1e6,           // strip beyond 32 bits
        9.3e18,                       // beyond int64
        1.8446744073709552e19 * 1e6,  // beyond uint64 strips
        1e15,
        -1e15,
        4503599627370496.5,  // 2^52 + 0.5 rounds: the largest halves
        9007199254740993.0,
        -9007199254740993.0,
        1e7,
        -1e7,
        90.0,
        -90.0,
        180.0,
        -180.0,
        360.0,
        900000.0,
        900000.0000000001,
        123060.0,  // packed angle with 60 minutes... of seconds
        125960.0,  // packed 12d 59' 60"
        -3000.0,
        1e-10,
    };
    constexpr std::uint32_t n = sizeof kOdd / sizeof kOdd[0];
    return kOdd[below(n)];
}

// Packed DMS of decimal degrees: degrees*10000 + minutes*100 + seconds,
// every part carrying the sign; now and then with minutes or seconds of 60
// and more.
double packed(double degrees) {
    const double sign = degrees < 0 ? -1.0 : 1.0;
    const double a = std::fabs(degrees);
    const double d = std::floor(a);
    const double minutesAll = (a - d) * 60.0;
    double m = std::floor(minutesAll);
    double s = (minutesAll - m) * 60.0;
    const std::uint32_t r = below(100);
    if (r < 30)
        s = std::floor(s * 10000.0) / 10000.0;  // seconds to 0.1 mm or so
    else if (r < 35)
        s = std::floor(s);
    else if (r < 38)
        m = 60.0 + below(40);
    else if (r < 41)
        s = 60.0 + uniform(0.0, 40.0);
    return sign * (d * 10000.0 + m * 100.0 + s);
}

struct Point {
    double x, y;
};

// A geographic point in decimal degrees from one of the areas.
Point geographic() {
    const std::uint32_t r = below(100);
    if (r < 45) return {uniform(5.5, 15.5), uniform(47.0, 55.5)};    // Germany
    if (r < 75) return {uniform(9.3, 17.3), uniform(46.3, 49.1)};    // Austria
    if (r < 90) return {uniform(-10.0, 40.0), uniform(35.0, 72.0)};  // Europe
    return {uniform(-180.0, 180.0), uniform(-90.0, 90.0)};
}

// A grid point in the library's form (strip in the millions of the
// easting; BMN plain metres, northing less 5000000).
Point grid(std::uint16_t system) {
    switch (system) {
        case 2: {  // GK3, strips 2 to 6
            const double strip = chance(90) ? 2 + below(5) : below(121);
            return {strip * 1e6 + 500000.0 + uniform(-250000.0, 250000.0),
                    chance(90) ? uniform(5.15e6, 6.15e6) : uniform(-1e7, 1e7)};
        }
        case 3: {  // UTM zones 31 to 34
            const double zone = chance(90) ? 31 + below(4) : below(62);
            return {zone * 1e6 + 500000.0 + 0.9996 * uniform(-350000.0, 350000.0),
                    chance(90) ? uniform(5.15e6, 6.15e6) : uniform(-1e7, 1e7)};
        }
        case 4: {  // GK6, strips 2 to 4
            const double strip = chance(90) ? 2 + below(3) : below(62);
            return {strip * 1e6 + 500000.0 + uniform(-350000.0, 350000.0),
                    chance(90) ? uniform(5.15e6, 6.15e6) : uniform(-1e7, 1e7)};
        }
        case 5: {  // BMN, M28, M31, M34
            static constexpr double kFalseEasting[] = {150000.0, 450000.0, 750000.0};
            const double falseEasting = kFalseEasting[below(3)];
            return {falseEasting + uniform(-160000.0, 160000.0),
                    chance(90) ? uniform(120000.0, 440000.0) : uniform(-1e6, 1e6)};
        }
        default:
            return geographic();
    }
}

// A point for input in `system` with `angleFormat`.
Point pointFor(std::uint16_t system, std::uint16_t angleFormat) {
    const std::uint16_t own = (system >= 1 && system <= 5) ? system : 1 + below(5);
    const std::uint32_t r = below(100);
    Point p;
    if (r < 70)
        p = own == 1 ? geographic() : grid(own);
    else if (r < 80)
        p = grid(static_cast<std::uint16_t>(1 + below(5)));  // any system's point
    else if (r < 88) {
        const Point q = own == 1 ? geographic() : grid(own);
        p = {q.y, q.x};  // swapped
    } else if (r < 96) {
        p = own == 1 ? geographic() : grid(own);
        const std::uint32_t which = below(3);
        if (which != 1) p.x = oddDouble();
        if (which != 0) p.y = oddDouble();
    } else if (r < 98) {
        p = {fromBits(next()), fromBits(next())};
    } else {
        p = {uniform(-1e7, 1e7), uniform(-1e7, 1e7)};
    }
    // Geographic points in packed form (most of the time) where the format
    // asks for it.
    if (own == 1 && system == 1 && angleFormat != 0 && r < 88 && chance(90)) {
        p.x = packed(p.x);
        p.y = packed(p.y);
    }
    return p;
}

// Two geographic points for a distance: near, far, or odd.
void distancePoints(std::uint16_t angleFormat, double v[4]) {
    const std::uint32_t r = below(100);
    Point a = geographic(), b;
    if (r < 45)
        b = {a.x + uniform(-1.0, 1.0), a.y + uniform(-1.0, 1.0)};
    else if (r < 60)
        b = {a.x + uniform(-1e-4, 1e-4), a.y + uniform(-1e-4, 1e-4)};
    else if (r < 63)
        b = a;
    else
        b = geographic();
    v[0] = a.x;
    v[1] = a.y;
    v[2] = b.x;
    v[3] = b.y;
    if (angleFormat != 0 && chance(90))
        for (int i = 0; i < 4; ++i) v[i] = packed(v[i]);
    // (The index is drawn before the value, in statements of their own.)
    if (chance(8)) {
        const std::uint32_t i = below(4);
        v[i] = oddDouble();
    }
    if (chance(3)) {
        const std::uint32_t i = below(4);
        v[i] = fromBits(next());
    }
    if (chance(3)) std::swap(v[0], v[1]);
}

// ---------------------------------------------------------------------------
// User datums.

void drawUserDatum(double v[11]) {
    static constexpr double kAxes[][2] = {
        {6377397.155, 6356078.962818},  // Bessel 1841
        {6378388.0, 6356911.946128},    // International 1924
        {6378245.0, 6356863.018773},    // Krassowsky 1940
        {6378137.0, 6356752.314140},    // GRS 80
        {6378249.145, 6356514.869550},  // Clarke 1880
    };
    const auto& e1 = kAxes[below(5)];
    const auto& e2 = kAxes[below(5)];
    v[0] = e1[0];
    v[1] = e1[1];
    v[2] = e2[0];
    v[3] = e2[1];
    if (chance(20)) {
        const std::uint32_t i = below(4);
        v[i] = uniform(6330000.0, 6400000.0);
    }
    for (int i = 4; i < 7; ++i) v[i] = chance(80) ? uniform(-1000.0, 1000.0) : uniform(-1e4, 1e4);
    for (int i = 7; i < 10; ++i) v[i] = chance(80) ? uniform(-10.0, 10.0) : uniform(-20.0, 20.0);
    v[10] = chance(80) ? 1.0 + uniform(-30e-6, 30e-6) : uniform(0.9, 1.1);

    // Now and then limits exactly, or a value beyond them.
    const std::uint32_t r = below(100);
    if (r < 10) {
        static constexpr double kEdges[][2] = {
            {6330000.0, 6400000.0}, {-10000.0, 10000.0}, {-20.0, 20.0}, {0.9, 1.1}};
        const int group = static_cast<int>(below(4));
        const double edge = kEdges[group][below(2)];
        const int index = group == 0   ? below(4)
                          : group == 1 ? 4 + below(3)
                          : group == 2 ? 7 + below(3)
                                       : 10;
        v[index] = edge;
    } else if (r < 35) {
        const int index = static_cast<int>(below(11));
        const std::uint32_t how = below(4);
        if (how == 0)
            v[index] = oddDouble();
        else if (how == 1)
            v[index] = std::nextafter(index < 4    ? 6400000.0
                                      : index < 7  ? 10000.0
                                      : index < 10 ? 20.0
                                                   : 1.1,
                                      1e300);
        else if (how == 2)
            v[index] = std::nextafter(index < 4    ? 6330000.0
                                      : index < 7  ? -10000.0
                                      : index < 10 ? -20.0
                                                   : 0.9,
                                      -1e300);
        else
            v[index] = fromBits(next());
    }
}

void putValues(const double* v, int n) {
    for (int i = 0; i < n; ++i) putDouble(v[i]);
}

// ---------------------------------------------------------------------------
// The calls.

constexpr double kSentinel = -7777.0;  // what an output holds before a call

void callTrans(std::size_t line) {
    const std::uint16_t sIn = drawSystem(), rIn = drawRef(), aIn = drawAngleFormat();
    const std::uint16_t sOut = drawSystem(), rOut = drawRef(), aOut = drawAngleFormat();
    const std::uint16_t strip = drawStrip();
    const Point p = pointFor(sIn, aIn);
    double e = kSentinel, n = kSentinel;
    const bool inPlace = below(16) == 0;
    if (inPlace) e = p.x, n = p.y;
    const ortula_logical ok = inPlace
                                  ? trans(e, n, sIn, rIn, aIn, &e, &n, sOut, rOut, aOut, strip)
                                  : trans(p.x, p.y, sIn, rIn, aIn, &e, &n, sOut, rOut, aOut, strip);
    std::fprintf(out, "%07zu trans %u/%u/%u>%u/%u/%u s%u%s", line, sIn, rIn, aIn, sOut, rOut, aOut,
                 strip, inPlace ? " inplace" : "");
    putDouble(p.x);
    putDouble(p.y);
    std::fprintf(out, " -> %d", ok);
    putDouble(e);
    putDouble(n);
    maybeFehler();
    std::fputc('\n', out);
}

void callMeritrans(std::size_t line) {
    const std::uint16_t system = chance(90) ? 2 + below(4) : drawSystem();
    const std::uint16_t ref = drawRef(), strip = drawStrip();
    const Point p = pointFor(system, 0);
    double e = kSentinel, n = kSentinel;
    const ortula_logical ok = meritrans(p.x, p.y, &e, &n, system, ref, strip);
    std::fprintf(out, "%07zu meritrans %u/%u s%u", line, system, ref, strip);
    putDouble(p.x);
    putDouble(p.y);
    std::fprintf(out, " -> %d", ok);
    putDouble(e);
    putDouble(n);
    maybeFehler();
    std::fputc('\n', out);
}

void callDistanz(std::size_t line) {
    const std::uint16_t ref = drawRef(), format = drawAngleFormat();
    double v[4];
    distancePoints(format, v);
    double d = kSentinel;
    const ortula_logical ok = distanz(v[0], v[1], v[2], v[3], &d, ref, format);
    std::fprintf(out, "%07zu distanz %u/%u", line, ref, format);
    putValues(v, 4);
    std::fprintf(out, " -> %d", ok);
    putDouble(d);
    maybeFehler();
    std::fputc('\n', out);
}

void callBereich(std::size_t line) {
    const std::uint16_t onOff = chance(90) ? (chance(60) ? 0 : 1) : any16();
    const ortula_logical ok = bereich(onOff);
    std::fprintf(out, "%07zu bereich %u -> %d", line, onOff, ok);
    maybeFehler();
    std::fputc('\n', out);
}

void callTranspar(std::size_t line) {
    double v[11];
    drawUserDatum(v);
    const ortula_logical ok =
        transpar(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    std::fprintf(out, "%07zu transpar", line);
    putValues(v, 11);
    std::fprintf(out, " -> %d", ok);
    maybeFehler();
    std::fputc('\n', out);
}

// The reentrant interface's context; now and then NULL is passed instead.
ortula_ctx* ctx = nullptr;

const ortula_ctx* someContext() { return below(50) == 0 ? nullptr : ctx; }

void changeContext(std::size_t line) {
    const std::uint32_t r = below(100);
    if (r < 35) {
        const int on = chance(90) ? (chance(60) ? 0 : 1) : static_cast<int>(next());
        const int status = ortula_ctx_set_range_check(ctx, on);
        std::fprintf(out, "%07zu ctx_set_range_check %d -> %d get %d\n", line, on, status,
                     ortula_ctx_get_range_check(ctx));
    } else if (r < 85) {
        double v[11], back[11];
        drawUserDatum(v);
        for (double& b : back) b = kSentinel;
        const int status = ortula_ctx_set_user_datum(ctx, v);
        const int got = ortula_ctx_get_user_datum(ctx, back);
        std::fprintf(out, "%07zu ctx_set_user_datum", line);
        putValues(v, 11);
        std::fprintf(out, " -> %d get %d", status, got);
        putValues(back, 11);
        std::fputc('\n', out);
    } else if (r < 95) {
        // Carry on with a clone; the original goes.
        ortula_ctx* copy = ortula_ctx_clone(ctx);
        ortula_ctx_free(ctx);
        ctx = copy;
        double back[11];
        for (double& b : back) b = kSentinel;
        const int got = ortula_ctx_get_user_datum(ctx, back);
        std::fprintf(out, "%07zu ctx_clone range %d datum %d", line,
                     ortula_ctx_get_range_check(ctx), got);
        putValues(back, 11);
        std::fputc('\n', out);
    } else {
        // Start again from a new context: range tests off, no user datum.
        ortula_ctx_free(ctx);
        ctx = ortula_ctx_new();
        double back[11];
        for (double& b : back) b = kSentinel;
        const int got = ortula_ctx_get_user_datum(ctx, back);
        std::fprintf(out, "%07zu ctx_new range %d datum %d", line, ortula_ctx_get_range_check(ctx),
                     got);
        putValues(back, 11);
        std::fputc('\n', out);
    }
}

ortula_trans_spec drawSpec() {
    ortula_trans_spec s;
    s.system_in = drawSystem();
    s.ref_in = drawRef();
    s.angle_format_in = drawAngleFormat();
    s.system_out = drawSystem();
    s.ref_out = drawRef();
    s.angle_format_out = drawAngleFormat();
    s.strip = drawStrip();
    return s;
}

void putSpec(const ortula_trans_spec& s) {
    std::fprintf(out, " %u/%u/%u>%u/%u/%u s%u", s.system_in, s.ref_in, s.angle_format_in,
                 s.system_out, s.ref_out, s.angle_format_out, s.strip);
}

void callOrtulaTrans(std::size_t line) {
    const ortula_trans_spec s = drawSpec();
    const Point p = pointFor(s.system_in, s.angle_format_in);
    const ortula_ctx* c = someContext();
    double x = kSentinel, y = kSentinel;
    std::uint16_t strip = 0xBEEF;
    const bool noStrip = below(8) == 0;
    const int status = ortula_trans(c, &s, p.x, p.y, &x, &y, noStrip ? nullptr : &strip);
    std::fprintf(out, "%07zu ortula_trans%s", line, c == nullptr ? " null" : "");
    putSpec(s);
    putDouble(p.x);
    putDouble(p.y);
    std::fprintf(out, " -> %d", status);
    putDouble(x);
    putDouble(y);
    if (noStrip)
        std::fputs(" strip -", out);
    else
        std::fprintf(out, " strip %u", strip);
    std::fputc('\n', out);
}

void callOrtulaMeritrans(std::size_t line) {
    const std::uint16_t system = chance(90) ? 2 + below(4) : drawSystem();
    const std::uint16_t ref = drawRef(), strip = drawStrip();
    const Point p = pointFor(system, 0);
    const ortula_ctx* c = someContext();
    double x = kSentinel, y = kSentinel;
    const int status = ortula_meritrans(c, system, ref, strip, p.x, p.y, &x, &y);
    std::fprintf(out, "%07zu ortula_meritrans%s %u/%u s%u", line, c == nullptr ? " null" : "",
                 system, ref, strip);
    putDouble(p.x);
    putDouble(p.y);
    std::fprintf(out, " -> %d", status);
    putDouble(x);
    putDouble(y);
    std::fputc('\n', out);
}

void callOrtulaDistance(std::size_t line) {
    const std::uint16_t ref = drawRef(), format = drawAngleFormat();
    double v[4];
    distancePoints(format, v);
    const ortula_ctx* c = someContext();
    double d = kSentinel;
    const int status = ortula_distance(c, ref, format, v[0], v[1], v[2], v[3], &d);
    std::fprintf(out, "%07zu ortula_distance%s %u/%u", line, c == nullptr ? " null" : "", ref,
                 format);
    putValues(v, 4);
    std::fprintf(out, " -> %d", status);
    putDouble(d);
    std::fputc('\n', out);
}

constexpr std::size_t kMaxBatch = 20;

std::size_t drawBatch() { return below(8) == 0 ? 0 : 1 + below(kMaxBatch); }

// The results of one batch: per point the outputs and the status.
void putBatch(std::size_t n, std::size_t failed, const double* a, const double* b,
              const std::uint16_t* status) {
    std::fprintf(out, " -> %zu |", failed);
    for (std::size_t i = 0; i < n; ++i) {
        putDouble(a[i]);
        if (b != nullptr) putDouble(b[i]);
        if (status != nullptr)
            std::fprintf(out, " %u", status[i]);
        else
            std::fputs(" -", out);
        std::fputs(" |", out);
    }
}

void callTransArray(std::size_t line) {
    const ortula_trans_spec s = drawSpec();
    const std::size_t n = drawBatch();
    double x[kMaxBatch], y[kMaxBatch], xo[kMaxBatch], yo[kMaxBatch];
    std::uint16_t status[kMaxBatch];
    for (std::size_t i = 0; i < kMaxBatch; ++i) {
        const Point p = i < n ? pointFor(s.system_in, s.angle_format_in) : Point{0.0, 0.0};
        x[i] = p.x;
        y[i] = p.y;
        xo[i] = yo[i] = kSentinel;
        status[i] = 0xBEEF;
    }
    const bool inPlace = below(4) == 0, noStatus = below(8) == 0;
    const ortula_ctx* c = someContext();
    std::fprintf(out, "%07zu ortula_trans_array%s%s%s n%zu", line, c == nullptr ? " null" : "",
                 inPlace ? " inplace" : "", noStatus ? " nostatus" : "", n);
    putSpec(s);
    for (std::size_t i = 0; i < n; ++i) {
        putDouble(x[i]);
        putDouble(y[i]);
    }
    double* xOut = inPlace ? x : xo;
    double* yOut = inPlace ? y : yo;
    const std::size_t failed =
        ortula_trans_array(c, &s, n, x, sizeof(double), y, sizeof(double), xOut, sizeof(double),
                           yOut, sizeof(double), noStatus ? nullptr : status);
    putBatch(n == 0 ? 1 : n, failed, xOut, yOut, noStatus ? nullptr : status);
    std::fputc('\n', out);
}

void callMeritransArray(std::size_t line) {
    const std::uint16_t system = chance(90) ? 2 + below(4) : drawSystem();
    const std::uint16_t ref = drawRef(), strip = drawStrip();
    const std::size_t n = drawBatch();
    double x[kMaxBatch], y[kMaxBatch], xo[kMaxBatch], yo[kMaxBatch];
    std::uint16_t status[kMaxBatch];
    for (std::size_t i = 0; i < kMaxBatch; ++i) {
        const Point p = i < n ? pointFor(system, 0) : Point{0.0, 0.0};
        x[i] = p.x;
        y[i] = p.y;
        xo[i] = yo[i] = kSentinel;
        status[i] = 0xBEEF;
    }
    const bool inPlace = below(4) == 0, noStatus = below(8) == 0;
    const ortula_ctx* c = someContext();
    std::fprintf(out, "%07zu ortula_meritrans_array%s%s%s n%zu %u/%u s%u", line,
                 c == nullptr ? " null" : "", inPlace ? " inplace" : "",
                 noStatus ? " nostatus" : "", n, system, ref, strip);
    for (std::size_t i = 0; i < n; ++i) {
        putDouble(x[i]);
        putDouble(y[i]);
    }
    double* xOut = inPlace ? x : xo;
    double* yOut = inPlace ? y : yo;
    const std::size_t failed =
        ortula_meritrans_array(c, system, ref, strip, n, x, sizeof(double), y, sizeof(double), xOut,
                               sizeof(double), yOut, sizeof(double), noStatus ? nullptr : status);
    putBatch(n == 0 ? 1 : n, failed, xOut, yOut, noStatus ? nullptr : status);
    std::fputc('\n', out);
}

void callDistanceArray(std::size_t line) {
    const std::uint16_t ref = drawRef(), format = drawAngleFormat();
    const std::size_t n = drawBatch();
    double lon1[kMaxBatch], lat1[kMaxBatch], lon2[kMaxBatch], lat2[kMaxBatch], d[kMaxBatch];
    std::uint16_t status[kMaxBatch];
    for (std::size_t i = 0; i < kMaxBatch; ++i) {
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        if (i < n) distancePoints(format, v);
        lon1[i] = v[0];
        lat1[i] = v[1];
        lon2[i] = v[2];
        lat2[i] = v[3];
        d[i] = kSentinel;
        status[i] = 0xBEEF;
    }
    const bool noStatus = below(8) == 0;
    const ortula_ctx* c = someContext();
    std::fprintf(out, "%07zu ortula_distance_array%s%s n%zu %u/%u", line,
                 c == nullptr ? " null" : "", noStatus ? " nostatus" : "", n, ref, format);
    for (std::size_t i = 0; i < n; ++i) {
        putDouble(lon1[i]);
        putDouble(lat1[i]);
        putDouble(lon2[i]);
        putDouble(lat2[i]);
    }
    const std::size_t failed = ortula_distance_array(
        c, ref, format, n, lon1, sizeof(double), lat1, sizeof(double), lon2, sizeof(double), lat2,
        sizeof(double), d, sizeof(double), noStatus ? nullptr : status);
    putBatch(n == 0 ? 1 : n, failed, d, nullptr, noStatus ? nullptr : status);
    std::fputc('\n', out);
}

// The texts that take no random input.
void header() {
    std::fputs("version", out);
    putText(version());
    std::fputs("\nurheber", out);
    putText(urheber());
    std::fputs("\nortula_version", out);
    putText(ortula_version());
    std::fputs("\nfehler", out);
    putText(fehler());
    std::fputc('\n', out);
    for (int number = -1; number <= 1000; ++number) {
        std::fprintf(out, "error %d", number);
        putText(ortula_error_text(number));
        putText(ortula_error_description(number));
        std::fputc('\n', out);
    }
    for (int number :
         {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 65535, 65536 + 31}) {
        std::fprintf(out, "error %d", number);
        putText(ortula_error_text(number));
        putText(ortula_error_description(number));
        std::fputc('\n', out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t calls = 1200000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--nan-agnostic") == 0) {
            nanAgnostic = true;
        } else {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(argv[i], &end, 10);
            if (end == argv[i] || *end != 0) {
                std::fprintf(stderr, "usage: %s [N] [--nan-agnostic]\n", argv[0]);
                return 2;
            }
            calls = static_cast<std::size_t>(n);
        }
    }
    static char buffer[1 << 20];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);

    header();
    ctx = ortula_ctx_new();
    if (ctx == nullptr) return 1;

    // The legacy settings and the context change after a few hundred calls
    // each, independently.
    std::size_t nextBereich = 150 + below(400), nextTranspar = 50 + below(400);
    std::size_t nextContext = 100 + below(400);
    for (std::size_t line = 1; line <= calls; ++line) {
        if (line == nextBereich) {
            callBereich(line);
            nextBereich += 100 + below(500);
            continue;
        }
        if (line == nextTranspar) {
            callTranspar(line);
            nextTranspar += 100 + below(500);
            continue;
        }
        if (line == nextContext) {
            changeContext(line);
            nextContext += 100 + below(500);
            continue;
        }
        const std::uint32_t r = below(100);
        if (r < 30)
            callTrans(line);
        else if (r < 40)
            callMeritrans(line);
        else if (r < 50)
            callDistanz(line);
        else if (r < 68)
            callOrtulaTrans(line);
        else if (r < 76)
            callOrtulaMeritrans(line);
        else if (r < 84)
            callOrtulaDistance(line);
        else if (r < 90)
            callTransArray(line);
        else if (r < 95)
            callMeritransArray(line);
        else
            callDistanceArray(line);
    }
    ortula_ctx_free(ctx);
    return std::fflush(out) == 0 ? 0 : 1;
}
