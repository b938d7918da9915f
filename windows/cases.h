/*
 * cases.h -- the calls that both sides of the cross-platform comparison make.
 *
 * The Linux reference program (reference.c, linked against the native
 * libortula32.so) and the Windows client (client.c, ORTULA32.DLL under Wine)
 * build the same list with build_cases() and run it in the same order on a
 * freshly loaded library, so that the state the calls leave behind (range
 * switch, user datum) is the same on both sides at every step.  fehler() is
 * read after every call, so each call starts with no stored error.
 *
 * The fixed table holds hand-picked calls: the textbook values of the
 * projections, every error number that the exported functions can reach,
 * the limits of transpar and of the range tests, and inputs that no geodesy
 * would produce (NaN, infinities, values beyond the 32-bit range).  Three
 * sweep markers in it expand into generated calls: every pair of coordinate
 * systems over a spread of points and datums, strip changes on every grid,
 * and distances on every ellipsoid.
 */
#ifndef ORTULA_WINDOWS_CASES_H
#define ORTULA_WINDOWS_CASES_H

#include <math.h>
#include <stddef.h>
#include <stdio.h>

#include "ortula32.h"

enum case_operation {
    OP_TRANS,
    OP_MERITRANS,
    OP_DISTANZ,
    OP_TRANSPAR,
    OP_BEREICH,
    /* markers that expand into generated calls */
    OP_SWEEP_TRANS,
    OP_SWEEP_MERITRANS,
    OP_SWEEP_DISTANZ
};

struct ortula_case {
    enum case_operation op;
    const char* note;   /* what the call exercises */
    double value[11];   /* the double arguments, in order */
    unsigned number[7]; /* the 16-bit arguments, in order (see the macros) */
};

/* trans(east, north, csIn, refIn, fmtIn, &x, &y, csOut, refOut, fmtOut, strip) */
#define TRANS(note, e, n, csIn, refIn, fmtIn, csOut, refOut, fmtOut, strip)          \
    {                                                                                \
        OP_TRANS, note, {e, n}, { csIn, refIn, fmtIn, csOut, refOut, fmtOut, strip } \
    }
/* meritrans(east, north, &x, &y, cs, ref, strip) */
#define MERITRANS(note, e, n, cs, ref, strip)          \
    {                                                  \
        OP_MERITRANS, note, {e, n}, { cs, ref, strip } \
    }
/* distanz(lon1, lat1, lon2, lat2, &d, ref, fmt) */
#define DISTANZ(note, l1, b1, l2, b2, ref, fmt)          \
    {                                                    \
        OP_DISTANZ, note, {l1, b1, l2, b2}, { ref, fmt } \
    }
#define TRANSPAR(note, a1, b1, a2, b2, dx, dy, dz, rx, ry, rz, m)             \
    {                                                                         \
        OP_TRANSPAR, note, {a1, b1, a2, b2, dx, dy, dz, rx, ry, rz, m}, { 0 } \
    }
#define BEREICH(note, on)             \
    {                                 \
        OP_BEREICH, note, {0}, { on } \
    }
#define SWEEP(op, note)      \
    {                        \
        op, note, {0}, { 0 } \
    }

/* Ellipsoid axes, to fill the user datum with a built-in transformation. */
#define BESSEL_A 6377397.155
#define BESSEL_B 6356078.9628
#define GRS80_A 6378137.0
#define GRS80_B 6356752.31414

static const struct ortula_case fixed_cases[] = {
    /* --- fresh library: range tests off, no user datum ------------------ */
    TRANS("geo->GK3, both defaults, strip 3 chosen: 3500000 / 5540279.542", 9, 50, 1, 0, 0, 2, 0, 0,
          0),
    TRANS("same point in packed DMS", 90000, 500000, 1, 0, 1, 2, 0, 0, 0),
    TRANS("angle format 2 reads as packed DMS", 90000, 500000, 1, 0, 2, 2, 0, 0, 0),
    TRANS("geo->geo, decimal in, packed out: 93000 / 501500", 9.5, 50.25, 1, 0, 0, 1, 0, 1, 0),
    TRANS("geo->geo, both references 12: no lookup, input returned", 9.5, 50.25, 1, 12, 0, 1, 12, 0,
          0),
    TRANS("geo->geo 1 -> 12: ellipsoid lookup fails, 062", 9.5, 50.25, 1, 1, 0, 1, 12, 0, 0),
    TRANS("99: no datum step, BMN on ellipsoid 5: 450000 / 262298.750", 13.3333333333333, 47.5, 1,
          99, 0, 5, 0, 0, 0),
    TRANS("reference 100 before transpar: 061", 9, 51, 1, 1, 0, 1, 100, 0, 0),
    TRANS("100 in, 99 out before transpar: grid read on 101, 061", 3500000, 5540279.542, 2, 100, 0,
          3, 99, 0, 0),
    TRANS("100 in, 99 out, same grid: strip change on 102, 060", 3500000, 5540279.542, 2, 100, 0, 2,
          99, 0, 0),
    TRANS("99 in, 100 out before transpar: projected on 102, 060", 9, 51, 1, 99, 0, 2, 100, 0, 0),
    TRANS("strip 5 forced: projected onto 15 degrees", 9, 50, 1, 0, 0, 2, 0, 0, 5),
    TRANS("half-way between 9 and 12 degrees: strip 3", 10.5, 50, 1, 0, 0, 2, 0, 0, 0),
    TRANS("just east of half-way: strip 4", 10.5000001, 50, 1, 0, 0, 2, 0, 0, 0),
    TRANS("UTM zone 32 on WGS 84: 32500000 / 5538630.703", 9, 50, 1, 10, 0, 3, 10, 0, 0),
    TRANS("UTM southern hemisphere: negative northing", 9, -30, 1, 10, 0, 3, 10, 0, 0),
    TRANS("west of the zero meridian: easting below 1000000", -4, 50, 1, 0, 0, 2, 0, 0, 0),
    TRANS("GK3 strip change 4 -> 5", 4595060.257, 5819301.806, 2, 0, 0, 2, 0, 0, 5),
    TRANS("GK3 strip change 4 -> 3", 4595060.257, 5819301.806, 2, 0, 0, 2, 0, 0, 3),
    TRANS("GK3 nearest strip is its own: input returned", 4595060.257, 5819301.806, 2, 0, 0, 2, 0,
          0, 0),
    TRANS("GK3 5 -> 4, far from the own strip: computed", 5391360.561, 5819583.910, 2, 0, 0, 2, 0,
          0, 4),
    TRANS("UTM 32 -> nearest zone 33 (series truncation kept)", 32858256.374, 5550619.382, 3, 10, 0,
          3, 10, 0, 0),
    TRANS("GK3 on 1 -> UTM on 10 (full chain)", 3568668.781, 5763222.909, 2, 1, 0, 3, 10, 0, 0),
    TRANS("grid input, angle format ignored", 3500000, 5540279.542, 2, 0, 7, 1, 0, 0, 0),
    TRANS("geo output, strip ignored", 3500000, 5540279.542, 2, 0, 0, 1, 0, 0, 9),
    TRANS("output system 6: 092", 3500000, 5540279.542, 2, 0, 0, 6, 0, 0, 0),
    TRANS("input system 0: 092", 3500000, 5540279.542, 0, 0, 0, 2, 0, 0, 0),
    TRANS("output system 7: 092", 9, 50, 1, 0, 0, 7, 0, 0, 0),
    TRANS("BMN output into strip 6: 041", 13.3, 47.5, 1, 99, 0, 5, 0, 0, 6),
    TRANS("BMN input -> geo", 450000, 262298.75, 5, 0, 0, 1, 0, 0, 0),
    TRANS("BMN easting 0: 001", 0, 262298.75, 5, 0, 0, 1, 0, 0, 0),
    TRANS("BMN easting above 900000: 002", 900000.001, 262298.75, 5, 0, 0, 1, 0, 0, 0),
    TRANS("BMN -> BMN, same datum: strip change only", 450000, 262298.75, 5, 0, 0, 5, 0, 0, 3),
    TRANS("datum 1 -> 4: 8.998956342 / 50.998744329", 9, 51, 1, 1, 0, 1, 4, 0, 0),
    TRANS("datum 1 -> 10", 9, 51, 1, 1, 0, 1, 10, 0, 0),
    TRANS("datum 5 -> 4: 13.999170109 / 47.499503151", 14, 47.5, 1, 5, 0, 1, 4, 0, 0),
    TRANS("datum 4 -> 5: 14.000830004 / 47.500496913", 14, 47.5, 1, 4, 0, 1, 5, 0, 0),
    TRANS("datum 1 -> 4 packed out", 9, 51, 1, 1, 0, 1, 4, 1, 0),
    TRANS("datum 4 -> 10 at longitude 180", 180, 0, 1, 4, 0, 1, 10, 0, 0),
    TRANS("datum 4 -> 10 at longitude -180", -180, 0, 1, 4, 0, 1, 10, 0, 0),
    TRANS("datum 4 -> 10 at the north pole", 0, 90, 1, 4, 0, 1, 10, 0, 0),
    TRANS("datum 4 -> 10 at the south pole", 0, -90, 1, 4, 0, 1, 10, 0, 0),
    TRANS("packing a hair below 1 degree: 5960", 0.9999999999999999, -0.9999999999999999, 1, 0, 0,
          1, 0, 1, 0),
    TRANS("unpacking 60 seconds and 60 minutes", 5960, 6000, 1, 0, 1, 1, 0, 0, 0),
    TRANS("negative packed angles", -123015.5, -3000, 1, 0, 1, 1, 0, 0, 0),
    TRANS("packing far beyond any geographic angle", 1e6, -1e6, 1, 0, 0, 1, 0, 1, 0),
    TRANS("packed input beyond the 32-bit degrees", 3e13, 5e14, 1, 0, 1, 1, 0, 0, 0),
    TRANS("NaN longitude, range tests off", NAN, 50, 1, 0, 0, 2, 0, 0, 0),
    TRANS("infinite latitude, range tests off", 9, INFINITY, 1, 0, 0, 2, 0, 0, 0),
    TRANS("NaN through the datum shift: 031", NAN, 51, 1, 1, 0, 1, 4, 0, 0),
    TRANS("easting with a strip beyond 16 bits", 3e9, 5e6, 2, 0, 0, 1, 0, 0, 0),
    TRANS("easting beyond the 32-bit range", 1e300, 1e300, 2, 0, 0, 2, 0, 0, 0),
    TRANS("negative zero", -0.0, -0.0, 1, 0, 0, 1, 0, 1, 0),
    MERITRANS("GK3 4 -> 5", 4595060.257, 5819301.806, 2, 0, 5),
    MERITRANS("GK3 4 -> nearest: input returned", 4595060.257, 5819301.806, 2, 0, 0),
    MERITRANS("system 0: 082", 4595060.257, 5819301.806, 0, 0, 0),
    MERITRANS("system 6: 082", 4595060.257, 5819301.806, 6, 0, 0),
    MERITRANS("system 1: 071", 4595060.257, 5819301.806, 1, 0, 0),
    MERITRANS("reference 100 before transpar: 061", 4595060.257, 5819301.806, 2, 100, 0),
    MERITRANS("reference 99: 062", 4595060.257, 5819301.806, 2, 99, 0),
    MERITRANS("UTM with default ellipsoid 2", 32858256.374, 5550619.382, 3, 0, 0),
    MERITRANS("BMN strip 2", 150000, 262298.75, 5, 0, 2),
    MERITRANS("BMN strip 0 becomes 1", 450000, 262298.75, 5, 0, 0),
    MERITRANS("BMN strip 5 becomes 3", 450000, 262298.75, 5, 0, 5),
    MERITRANS("BMN strip 6: 041", 450000, 262298.75, 5, 0, 6),
    MERITRANS("BMN easting 0: 001", 0, 262298.75, 5, 0, 2),
    MERITRANS("NaN easting", NAN, 5819301.806, 2, 0, 0),
    DISTANZ("identical points: 0", 10, 50, 10, 50, 1, 0),
    DISTANZ("one degree of meridian on Bessel: b / rho", 10, 50, 10, 51, 1, 0),
    DISTANZ("one degree of equator on GRS 80: a / rho", 0, 0, 1, 0, 4, 0),
    DISTANZ("a third of the equator", 0, 0, 120, 0, 4, 0),
    DISTANZ("reference 0 is 1", 10, 50, 10, 51, 0, 0),
    DISTANZ("packed DMS", 103000, 500000, 110000, 510000, 1, 1),
    DISTANZ("reference 100 before transpar: 061", 10, 50, 11, 51, 100, 0),
    DISTANZ("reference 102 before transpar: 060", 10, 50, 11, 51, 102, 0),
    DISTANZ("reference 12: 062", 10, 50, 11, 51, 12, 0),
    DISTANZ("latitudes beyond the poles, tests off", 10, 95, 20, -100, 1, 0),
    DISTANZ("NaN", NAN, 50, 11, 51, 1, 0),
    SWEEP(OP_SWEEP_TRANS, "sweep: all system pairs, built-in datums"),
    SWEEP(OP_SWEEP_MERITRANS, "sweep: strip changes"),
    SWEEP(OP_SWEEP_DISTANZ, "sweep: distances"),

    /* --- the user datum --------------------------------------------------- */
    TRANSPAR("scale 1.2 alone: 105", BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 582, 105, 414, -1.04,
             -0.35, 3.08, 1.2),
    TRANSPAR("bad semi-axis and bad scale: 102 (first group)", 6329999.999, BESSEL_B, GRS80_A,
             GRS80_B, 582, 105, 414, -1.04, -0.35, 3.08, 1.2),
    TRANSPAR("shift 10000.001: 103", BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 582, 105, 10000.001,
             -1.04, -0.35, 3.08, 1),
    TRANSPAR("rotation -20.001: 104", BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 582, 105, 414, -1.04,
             -20.001, 3.08, 1),
    TRANSPAR("NaN semi-axis: 102", NAN, BESSEL_B, GRS80_A, GRS80_B, 582, 105, 414, -1.04, -0.35,
             3.08, 1),
    TRANS("still no user datum after rejected sets: 061", 9, 51, 1, 100, 0, 1, 0, 0, 0),
    TRANSPAR("all limits are accepted", 6330000, 6400000, 6400000, 6330000, -10000, 10000, -10000,
             -20, 20, 20, 0.9),
    TRANSPAR("upper scale limit accepted", 6330000, 6400000, 6400000, 6330000, 10000, -10000, 10000,
             20, -20, -20, 1.1),
    TRANSPAR("spheres 6330 km and 6400 km, identity shift", 6330000, 6330000, 6400000, 6400000, 0,
             0, 0, 0, 0, 0, 1),
    TRANS("70 km between the spheres: 031", 9, 51, 1, 100, 0, 1, 0, 0, 0),
    TRANSPAR("Bessel -> GRS 80 with the parameters of datum 1", BESSEL_A, BESSEL_B, GRS80_A,
             GRS80_B, 582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0000083),
    TRANS("user datum 100: as 1 -> 4", 9, 51, 1, 100, 0, 1, 0, 0, 0),
    TRANS("datum 1 -> 4 for comparison", 9, 51, 1, 1, 0, 1, 4, 0, 0),
    TRANS("100 on the output side, the 1 ignored", 9, 51, 1, 1, 0, 1, 100, 0, 0),
    TRANS("100 in, 99 out: grid on 101, projection on 102", 3500000, 5540279.542, 2, 100, 0, 3, 99,
          0, 0),
    TRANS("100 in, 99 out, same grid: strip change on 102", 3500000, 5540279.542, 2, 100, 0, 2, 99,
          0, 5),
    TRANS("user datum into UTM", 9, 51, 1, 100, 0, 3, 0, 0, 0),
    TRANSPAR("rejected scale leaves the set in place: 105", BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 0,
             0, 0, 0, 0, 0, 0),
    TRANS("user datum unchanged after the rejected set", 9, 51, 1, 100, 0, 1, 0, 0, 0),
    MERITRANS("user ellipsoid 101", 4595060.257, 5819301.806, 2, 100, 5),
    DISTANZ("reference 100 is 101", 10, 50, 11, 51, 100, 0),
    DISTANZ("reference 101", 10, 50, 11, 51, 101, 0),
    DISTANZ("reference 102", 10, 50, 11, 51, 102, 0),

    /* --- range tests on ---------------------------------------------------- */
    BEREICH("range tests on", 1),
    TRANS("packed longitude with 60 seconds: 505", 95960, 500000, 1, 0, 1, 2, 0, 0, 0),
    TRANS("limits pass: longitude 20, latitude 35", 20, 35, 1, 0, 0, 2, 0, 0, 0),
    TRANS("longitude 20.000001 towards GK3: 502", 20.000001, 35, 1, 0, 0, 2, 0, 0, 0),
    TRANS("first failing limit only: 501", -5, 70, 1, 0, 0, 4, 0, 0, 0),
    TRANS("70 minutes: 505", 1267000, 500000, 1, 0, 1, 1, 0, 0, 0),
    TRANS("digit test before the range: 505", 2577000, 500000, 1, 0, 1, 1, 0, 0, 0),
    TRANS("bad packed latitude: 506", 100000, 506000, 1, 0, 1, 1, 0, 0, 0),
    TRANS("longitude above 180: 508", 180.5, 50, 1, 0, 0, 1, 0, 0, 0),
    TRANS("latitude below -89: 509", 10, -89.5, 1, 0, 0, 1, 0, 0, 0),
    TRANS("fractional seconds pass the digit test", 123059.9, 500000, 1, 0, 1, 1, 0, 0, 0),
    TRANS("GK3 towards BMN, easting 3499999: 511", 3499999, 5300000, 2, 0, 0, 5, 0, 0, 0),
    TRANS("GK3 towards BMN, northing 5550001: 514", 4000000, 5550001, 2, 0, 0, 5, 0, 0, 0),
    TRANS("range test runs before the system test: 092", 3500000, 5540279.542, 2, 0, 0, 6, 0, 0, 0),
    TRANS("NaN never passes the range test", NAN, 50, 1, 0, 0, 2, 0, 0, 0),
    MERITRANS("meritrans with the tests on", 4595060.257, 5819301.806, 2, 0, 5),
    MERITRANS("meritrans outside the box", 9595060.257, 5819301.806, 2, 0, 0),
    DISTANZ("distanz, bad second point", 10, 50, 10, 95, 1, 0),
    DISTANZ("distanz, both points bad: the first one's error", 200, 50, 10, 95, 1, 0),
    BEREICH("65535 also switches on", 65535),
    TRANS("still on", 180.5, 50, 1, 0, 0, 1, 0, 0, 0),
    BEREICH("range tests off", 0),
    TRANS("off again: longitude above 180 accepted", 180.5, 50, 1, 0, 0, 1, 0, 0, 0),
};

/* Points for the sweeps: geographic (decimal degrees) and, per grid, points
 * in or near the grid's own area, a few of them in neighbouring strips. */
static const double sweep_geographic[][2] = {
    {9, 50},       {10, 52},     {13.4, 52.5},   {16.37, 48.21}, {14, 47.5},
    {6.05, 50.78}, {-3.7, 40.4}, {11.57, 48.14}, {0.5, -33.9},   {19.9, 64.9},
};
/* the same kind of points in packed DMS (D*10000 + M*100 + S) */
static const double sweep_packed[][2] = {
    {90000, 500000},  {102030.25, 521545.5}, {132400, 523000},         {162212, 481236},
    {-34200, 402400}, {3000, -335400},       {195959.999, 645959.999},
};
static const double sweep_gk3[][2] = {
    {3500000, 5540279.542},    {3568668.781, 5763222.909}, {4595060.257, 5819301.806},
    {5391360.561, 5819583.91}, {2450000.5, 5600000.25},
};
static const double sweep_utm[][2] = {
    {32500000, 5538630.703}, {32858256.374, 5550619.382}, {33428333.572, 5539109.914},
    {33600000, 5340000},     {31700000, 6100000},
};
static const double sweep_gk6[][2] = {
    {2500000, 5540000},
    {3400000, 5820000},
    {3350000, 5260000},
    {4300000.125, 7200000},
};
static const double sweep_bmn[][2] = {
    {450000, 262298.75},  {150000, 300000},   {750000, 400000},
    {300000.001, 200000}, {599999.5, 150000},
};

/* Pairs of reference numbers for the trans sweep: defaults, each built-in
 * datum in both directions, 99, and the user datum (which fails until the
 * sweep has run and transpar has stored a set; the sweep runs before). */
static const unsigned sweep_references[][2] = {
    {0, 0},  {1, 4}, {4, 1}, {5, 10}, {10, 5},  {2, 3}, {3, 2},   {99, 7},
    {6, 11}, {8, 9}, {9, 8}, {7, 5},  {11, 10}, {1, 1}, {100, 0}, {0, 99},
};

/* Target strips of the grid outputs besides 0 (nearest). */
static inline unsigned sweep_strip(unsigned coordSystem) {
    switch (coordSystem) {
        case 2:
            return 4;
        case 3:
            return 33;
        case 4:
            return 2;
        default:
            return 2;
    }
}

struct case_list {
    struct ortula_case* items;
    size_t count;
    size_t capacity;
};

static inline void add_case(struct case_list* list, struct ortula_case c) {
    if (list->count < list->capacity) list->items[list->count] = c;
    list->count++; /* counted even when full, so the caller sees the need */
}

static inline void grid_points(unsigned coordSystem, const double (**points)[2], size_t* count) {
    switch (coordSystem) {
        case 1:
            *points = sweep_geographic;
            *count = sizeof sweep_geographic / sizeof *sweep_geographic;
            break;
        case 2:
            *points = sweep_gk3;
            *count = sizeof sweep_gk3 / sizeof *sweep_gk3;
            break;
        case 3:
            *points = sweep_utm;
            *count = sizeof sweep_utm / sizeof *sweep_utm;
            break;
        case 4:
            *points = sweep_gk6;
            *count = sizeof sweep_gk6 / sizeof *sweep_gk6;
            break;
        default:
            *points = sweep_bmn;
            *count = sizeof sweep_bmn / sizeof *sweep_bmn;
            break;
    }
}

static inline void sweep_trans(struct case_list* list, const char* note) {
    const size_t pairs = sizeof sweep_references / sizeof *sweep_references;
    for (unsigned csIn = 1; csIn <= 5; ++csIn) {
        const double(*points)[2];
        size_t count;
        grid_points(csIn, &points, &count);
        for (size_t p = 0; p < count; ++p)
            for (unsigned csOut = 1; csOut <= 5; ++csOut)
                for (size_t r = 0; r < pairs; ++r)
                    for (int variant = 0; variant < 2; ++variant) {
                        /* geographic output: decimal, then packed;
                           grid output: nearest strip, then a fixed one */
                        unsigned fmtOut = csOut == 1 ? (unsigned)variant : 0;
                        unsigned strip = csOut != 1 && variant ? sweep_strip(csOut) : 0;
                        struct ortula_case c =
                            TRANS(note, points[p][0], points[p][1], csIn, sweep_references[r][0], 0,
                                  csOut, sweep_references[r][1], fmtOut, strip);
                        add_case(list, c);
                    }
    }
    /* packed DMS input, converted to datum 10 in packed DMS */
    for (size_t p = 0; p < sizeof sweep_packed / sizeof *sweep_packed; ++p)
        for (unsigned csOut = 1; csOut <= 5; ++csOut) {
            struct ortula_case c =
                TRANS(note, sweep_packed[p][0], sweep_packed[p][1], 1, 1, 1, csOut, 10, 1, 0);
            add_case(list, c);
        }
}

static inline void sweep_meritrans(struct case_list* list, const char* note) {
    static const unsigned references[] = {0, 1, 2, 4, 10, 11};
    for (unsigned cs = 2; cs <= 5; ++cs) {
        const double(*points)[2];
        size_t count;
        grid_points(cs, &points, &count);
        for (size_t p = 0; p < count; ++p)
            for (size_t r = 0; r < sizeof references / sizeof *references; ++r)
                for (unsigned s = 0; s <= 7; ++s) {
                    /* strips near the points: 30 to 37 for UTM */
                    unsigned strip = cs == 3 && s > 0 ? 29 + s : s;
                    struct ortula_case c =
                        MERITRANS(note, points[p][0], points[p][1], cs, references[r], strip);
                    add_case(list, c);
                }
    }
}

static inline void sweep_distanz(struct case_list* list, const char* note) {
    const size_t count = sizeof sweep_geographic / sizeof *sweep_geographic;
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j)
            for (unsigned ref = 0; ref <= 11; ++ref) {
                if (i == j && ref > 1) continue;
                struct ortula_case c =
                    DISTANZ(note, sweep_geographic[i][0], sweep_geographic[i][1],
                            sweep_geographic[j][0], sweep_geographic[j][1], ref, 0);
                add_case(list, c);
            }
}

/* Fills `items` (room for `capacity`) and returns the number of cases; when
 * that exceeds `capacity`, call again with more room. */
static inline size_t build_cases(struct ortula_case* items, size_t capacity) {
    struct case_list list = {items, 0, capacity};
    for (size_t i = 0; i < sizeof fixed_cases / sizeof *fixed_cases; ++i) {
        const struct ortula_case* c = &fixed_cases[i];
        switch (c->op) {
            case OP_SWEEP_TRANS:
                sweep_trans(&list, c->note);
                break;
            case OP_SWEEP_MERITRANS:
                sweep_meritrans(&list, c->note);
                break;
            case OP_SWEEP_DISTANZ:
                sweep_distanz(&list, c->note);
                break;
            default:
                add_case(&list, *c);
                break;
        }
    }
    return list.count;
}

#endif /* ORTULA_WINDOWS_CASES_H */
