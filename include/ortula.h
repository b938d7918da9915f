/*
 * ortula.h -- reentrant interface of the ortula geodetic coordinate library,
 * version 4.21 (libortula.so.1).
 *
 * The library converts points between geographic coordinates and four
 * transverse-Mercator grids (Gauss-Krueger 3 and 6 degree strips, UTM, the
 * Austrian BMN grid), between eleven built-in geodetic datums and one user
 * datum, and approximates distances (see ortula_distance).  This interface computes
 * exactly what the eight functions of ortula32.h compute, bit for bit, but
 * keeps no state of its own: the settings live in a context the caller
 * owns, errors are returned, and many points go through one call.
 *
 * Contexts and threads
 * --------------------
 * A context (ortula_ctx) holds settings only: the range switch and the user
 * datum.  Create it with ortula_ctx_new(), change it with the
 * ortula_ctx_set_... calls, free it with ortula_ctx_free().  Every
 * conversion takes it as const and changes nothing anywhere, so
 *  - any number of threads may share one context, as long as no thread
 *    changes it at the same time (set it up first, then share it);
 *  - each thread may just as well have a context of its own;
 *  - a NULL context stands for the settings of a new one (range tests off,
 *    no user datum) wherever a context is read; the set calls given NULL
 *    change nothing (ortula_ctx_set_user_datum still reports its tests).
 * The library starts no threads, takes no locks and allocates nothing but
 * the contexts.  It never touches the error number that fehler() of
 * ortula32.h reports, nor the settings of bereich() and transpar().
 *
 * Results and errors
 * ------------------
 * Every call that can fail returns 0 on success or the three-digit error
 * number of the failure (the numbers of ortula32.h; ortula_error_text()
 * gives the catalogue text, ortula_error_description() an English
 * sentence).  A single-point call writes its outputs only on success.
 *
 * Numbers, units and formats
 * --------------------------
 *  - A point is (longitude, latitude) for the geographic system and
 *    (easting, northing) for the grids.  Longitudes east and latitudes north
 *    are positive; grid values are metres.
 *  - Angles are decimal degrees (format 0) or packed DMS (any other format):
 *    one signed double holding degrees*10000 + minutes*100 + seconds (with
 *    fraction), every part carrying the sign.  12d 30' 15.5" is 123015.5.
 *  - Gauss-Krueger and UTM eastings carry the strip (zone) number in their
 *    millions: easting = strip*1000000 + 500000 + m0*y.  There is no false
 *    northing.  BMN eastings and northings are plain metres.
 *  - Coordinate systems 1 to 5, reference systems 1 to 11 and the special
 *    numbers 0 (default of the system), 99 (no datum step) and 100 (the
 *    context's user datum) are those of ortula32.h; the macros below are
 *    the same.
 *
 * Odd input
 * ---------
 * Every call returns, whatever doubles it is given.  With the range tests
 * off, out-of-area points are converted as far as the formulas carry them,
 * and NaN or infinite coordinates come back as NaN or infinite results
 * except where a step tests them (BMN eastings: 001/002; the plausibility
 * test of the datum shift: 031).  With the range tests on, such points are
 * refused up front (501 to 514); NaN never passes them.
 */
#ifndef ORTULA_H
#define ORTULA_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) && !defined(_WIN32)
#define ORTULA_EXPORT __attribute__((visibility("default")))
#else
#define ORTULA_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Coordinate systems (the same macros as in ortula32.h). */
#define ORTULA_GEOGRAPHIC 1
#define ORTULA_GK3 2
#define ORTULA_UTM 3
#define ORTULA_GK6 4
#define ORTULA_BMN 5

/* Reference systems (datums); reference system k lies on ellipsoid k. */
#define ORTULA_REF_DEFAULT 0
#define ORTULA_REF_BESSEL_DE 1
#define ORTULA_REF_HAYFORD 2
#define ORTULA_REF_KRASSOWSKY 3
#define ORTULA_REF_GRS80 4
#define ORTULA_REF_BESSEL_AT 5
#define ORTULA_REF_CLARKE 6
#define ORTULA_REF_BESSEL_7 7
#define ORTULA_REF_BESSEL_8 8
#define ORTULA_REF_BESSEL_9 9
#define ORTULA_REF_WGS84 10
#define ORTULA_REF_WGS72 11
#define ORTULA_REF_NONE 99
#define ORTULA_REF_USER 100

/* Angle formats of geographic coordinates. */
#define ORTULA_DECIMAL_DEGREES 0
#define ORTULA_PACKED_DMS 1

/* Strip 0 asks for the strip whose central meridian is nearest. */
#define ORTULA_NEAREST_STRIP 0

/* ------------------------------------------------------------------------
 * Contexts
 */

typedef struct ortula_ctx ortula_ctx;

/*
 * A new context: range tests off, no user datum, so that reference system
 * 100 fails (061 or 060) until ortula_ctx_set_user_datum() succeeds.
 * Returns NULL only when out of memory.  Free it with ortula_ctx_free().
 */
ORTULA_EXPORT ortula_ctx* ortula_ctx_new(void);

/*
 * A new context with the settings of `ctx` (of a new context for NULL),
 * independent of it from then on.  NULL only when out of memory.
 */
ORTULA_EXPORT ortula_ctx* ortula_ctx_clone(const ortula_ctx* ctx);

/* Frees a context.  ortula_ctx_free(NULL) does nothing. */
ORTULA_EXPORT void ortula_ctx_free(ortula_ctx* ctx);

/*
 * Switches the range tests on (any nonzero `on`) or off (0).  While on,
 * every conversion first tests its input point against the box of its
 * coordinate systems and refuses it with 501 to 514, as bereich() does for
 * the legacy functions.  Returns 0.
 */
ORTULA_EXPORT int ortula_ctx_set_range_check(ortula_ctx* ctx, int on);

/* 1 when the range tests of `ctx` are on, 0 when off. */
ORTULA_EXPORT int ortula_ctx_get_range_check(const ortula_ctx* ctx);

/*
 * Stores the user datum, reference system 100, with the tests of transpar():
 *   values[0], values[1]   a and b of user ellipsoid 101, metres
 *   values[2], values[3]   a and b of user ellipsoid 102, metres
 *                          each 6330000 to 6400000 (else 102)
 *   values[4..6]           translations X, Y, Z, metres, -10000 to 10000
 *                          (else 103)
 *   values[7..9]           rotations X, Y, Z, arc seconds, coordinate-frame
 *                          convention, -20 to 20 (else 104)
 *   values[10]             scale factor, 0.9 to 1.1 (else 105)
 * Limits are inclusive, NaN fails its group, the first failing group is
 * reported.  Returns 0 when all eleven were stored; on failure the old
 * datum (or none) stays.  The array is read, not kept.
 */
ORTULA_EXPORT int ortula_ctx_set_user_datum(ortula_ctx* ctx, const double values[11]);

/*
 * Copies the user datum of `ctx` into values[0..10], in the order above, and
 * returns 0; returns 52 and writes nothing when it has none.
 */
ORTULA_EXPORT int ortula_ctx_get_user_datum(const ortula_ctx* ctx, double values[11]);

/* ------------------------------------------------------------------------
 * Conversions of one point
 */

/* What ortula_trans converts from and into; the arguments of trans(). */
typedef struct {
    uint16_t system_in, ref_in, angle_format_in;
    uint16_t system_out, ref_out, angle_format_out;
    uint16_t strip; /* 0 = nearest */
} ortula_trans_spec;

/*
 * ortula_trans -- one point between coordinate systems and datums, as trans().
 *
 *   request     systems 1 to 5 on each side; references 0 (default of the
 *               system), 1 to 11, 99 (no datum step) or 100 (the user datum
 *               of ctx: ellipsoid 101 in, 102 out); angle formats for a
 *               geographic side; the strip (zone) of a grid result, 0 for
 *               the nearest.  A BMN result lands in BMN strip 1 to 3: strip
 *               4 or 5 means strip 3, 0 takes the nearest BMN strip, 6 and
 *               above fail with 041.
 *   x, y        the point
 *   x_out, y_out      receive the result (may be the variables of x, y)
 *   strip_out   may be NULL; receives the strip of a grid result (the BMN
 *               strip 1 to 3 for BMN), 0 for a geographic result
 *
 * Returns 0, or the error number; nothing is written on failure.
 */
ORTULA_EXPORT int ortula_trans(const ortula_ctx* ctx, const ortula_trans_spec* request, double x,
                               double y, double* x_out, double* y_out, uint16_t* strip_out);

/*
 * ortula_meritrans -- a grid point into another strip of the same grid and
 * ellipsoid, as meritrans().  `system` 2 to 5, `ref` selects the ellipsoid
 * (0 = default of the system, 100 = user ellipsoid 101), `strip` is the
 * target (0 = nearest; for BMN as in ortula_trans).  A point that stays in
 * its strip comes back exactly as given.  Returns 0 or the error number;
 * nothing is written on failure.
 */
ORTULA_EXPORT int ortula_meritrans(const ortula_ctx* ctx, uint16_t system, uint16_t ref,
                                   uint16_t strip, double x, double y, double* x_out,
                                   double* y_out);

/*
 * ortula_distance -- the distance in metres between two geographic points, as
 * distanz(): the great-circle angle times a radius between the semi-axes of
 * ellipsoid `ref` (1 to 11, 101, 102; 0 = 1, 100 = 101), weighted by the
 * direction of the line at the first point.  An approximation, not the
 * geodesic: 0.1 to 0.4 percent short on lines up to 1000 km in Central
 * Europe.  Returns 0 or the error number; nothing is written on failure.
 */
ORTULA_EXPORT int ortula_distance(const ortula_ctx* ctx, uint16_t ref, uint16_t angle_format,
                                  double lon1, double lat1, double lon2, double lat2,
                                  double* distance);

/* ------------------------------------------------------------------------
 * Conversions of many points
 *
 * The array calls convert point i = 0 .. n-1 exactly as the single-point
 * call would, bit for bit, but look the constants up once per call.  (A NaN
 * result is a NaN in both, but its sign and payload, which IEEE 754 leaves
 * open for arithmetic, may differ: where an infinite input makes two NaNs
 * meet, the compiler's order of the operands picks the one that comes out.)
 *
 * Strides are in bytes, as in PROJ's proj_trans_generic: value i of an
 * array is read from (or written to) (char *)base + i * stride.  For plain
 * double arrays the stride is sizeof(double); a stride of 0 repeats one
 * value for every point.  Interleaved x,y pairs, converted in place:
 *
 *     double xy[2 * N];                       (x0, y0, x1, y1, ...)
 *     size_t failed = ortula_trans_array(ctx, &request, N,
 *                                        &xy[0], 2 * sizeof(double),
 *                                        &xy[1], 2 * sizeof(double),
 *                                        &xy[0], 2 * sizeof(double),
 *                                        &xy[1], 2 * sizeof(double), NULL);
 *
 * An output may be the same memory as the input of the same quantity (in
 * place); point i's inputs are read before its outputs are written.  The
 * outputs must not otherwise overlap the inputs.  A failing point gets NaN
 * in its outputs and its error number in status[i]; a converted point gets
 * its results and status[i] = 0.  `status` (stride sizeof(uint16_t)) may be
 * NULL.  Every call returns the number of failing points; n = 0 touches
 * nothing and returns 0.
 */

ORTULA_EXPORT size_t ortula_trans_array(const ortula_ctx* ctx, const ortula_trans_spec* request,
                                        size_t n, const double* x, size_t x_stride, const double* y,
                                        size_t y_stride, double* x_out, size_t x_out_stride,
                                        double* y_out, size_t y_out_stride, uint16_t* status);

ORTULA_EXPORT size_t ortula_meritrans_array(const ortula_ctx* ctx, uint16_t system, uint16_t ref,
                                            uint16_t strip, size_t n, const double* x,
                                            size_t x_stride, const double* y, size_t y_stride,
                                            double* x_out, size_t x_out_stride, double* y_out,
                                            size_t y_out_stride, uint16_t* status);

ORTULA_EXPORT size_t ortula_distance_array(const ortula_ctx* ctx, uint16_t ref,
                                           uint16_t angle_format, size_t n, const double* lon1,
                                           size_t lon1_stride, const double* lat1,
                                           size_t lat1_stride, const double* lon2,
                                           size_t lon2_stride, const double* lat2,
                                           size_t lat2_stride, double* distance,
                                           size_t distance_stride, uint16_t* status);

/* ------------------------------------------------------------------------
 * Texts (static storage: never free or change them)
 */

/*
 * The catalogue text of an error number in UTF-8, as fehler() gives it in
 * Windows-1252: "031>ORTULA.geodatum:Koordinaten ungültig (zu groß, zu
 * klein)".  0 gives "000>ORTULA:Kein Fehler"; a number without a text of its
 * own (050, 060, any other) gives "999>ORTULA:Unbekannter Fehler".
 */
ORTULA_EXPORT const char* ortula_error_text(int number);

/* One English sentence describing an error number ("No error." for 0). */
ORTULA_EXPORT const char* ortula_error_description(int number);

/* The version, "4.21". */
ORTULA_EXPORT const char* ortula_version(void);

#ifdef __cplusplus
}
#endif

#endif /* ORTULA_H */
