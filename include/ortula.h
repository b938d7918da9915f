/*
 * ortula.h -- reentrant interface of the ortula geodetic coordinate library,
 * version 4.21 (libortula.so.1, ortula.dll).
 *
 * The library converts points between geographic coordinates and four
 * transverse-Mercator grids (Gauss-Krueger 3 and 6 degree strips, UTM, the
 * Austrian BMN grid), between eleven built-in geodetic datums and one user
 * datum, and approximates distances (see ortula_distance).  This interface computes
 * exactly what the eight functions of ortula32.h compute, bit for bit, but
 * keeps no state of its own: the settings live in a context the caller
 * owns, errors are returned, and many points go through one call.  It also
 * says what it knows (the catalogue: systems, strips, datums with their
 * areas of use, EPSG codes, names) and can refuse the common mistakes of
 * input (the plausibility tests, off unless a context switches them on).
 *
 * Contexts and threads
 * --------------------
 * A context (ortula_ctx) holds settings only: the range switch, the
 * plausibility tests and the user datum.  Create it with ortula_ctx_new(), change it with the
 * ortula_ctx_set_... calls, free it with ortula_ctx_free().  Every
 * conversion takes it as const and changes nothing anywhere, so
 *  - any number of threads may share one context, as long as no thread
 *    changes it at the same time (set it up first, then share it);
 *  - each thread may just as well have a context of its own;
 *  - a NULL context stands for the settings of a new one (range and
 *    plausibility tests off, no user datum) wherever a context is read; the set calls given NULL
 *    change nothing (ortula_ctx_set_user_datum still reports its tests).
 * The library starts no threads, takes no locks and allocates nothing but
 * the contexts.  It never touches the error number that fehler() of
 * ortula32.h reports, nor the settings of bereich() and transpar().
 *
 * Results and errors
 * ------------------
 * Every call that can fail returns 0 (ORTULA_OK) on success or the
 * three-digit error number of the failure (ORTULA_E_..., below: the numbers
 * of ortula32.h, and 601 and above for the plausibility tests and the name
 * lookups).  ortula_error_text() gives the catalogue text,
 * ortula_error_description() an English sentence, and ortula_trans_explain()
 * and its kin a sentence about the failing point itself.  A single-point
 * call writes its outputs only on success.  The catalogue calls never fail
 * but by returning NULL or an error number, and never allocate.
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
 * refused up front (501 to 514); NaN never passes them.  The plausibility
 * tests refuse NaN where they test a coordinate (601, 604, 608, 609).
 */
#ifndef ORTULA_H
#define ORTULA_H

#include <stddef.h>
#include <stdint.h>

/* The version of this header; ortula_version() gives the library's. */
#define ORTULA_VERSION_MAJOR 4
#define ORTULA_VERSION_MINOR 21
#define ORTULA_VERSION_STRING "4.21"

/*
 * How the functions are declared.  On Windows they live in ortula.dll:
 * callers import them (__declspec(dllimport), through libortula.dll.a or
 * ortula.def), the build of the DLL defines ORTULA_BUILDING_DLL and exports
 * them, and a program linked with the static library defines ORTULA_STATIC.
 * Elsewhere the shared library makes exactly these names visible.  Every
 * function uses the C calling convention (cdecl on 32-bit Windows).
 */
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(ORTULA_STATIC)
#define ORTULA_EXPORT
#elif defined(ORTULA_BUILDING_DLL)
#define ORTULA_EXPORT __declspec(dllexport)
#else
#define ORTULA_EXPORT __declspec(dllimport)
#endif
#elif defined(__GNUC__)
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

/* The same datums under the names surveyors use for them. */
#define ORTULA_REF_DHDN 1    /* Deutsches Hauptdreiecksnetz, Bessel 1841 */
#define ORTULA_REF_ED50 2    /* European Datum 1950, International 1924 */
#define ORTULA_REF_PULKOVO 3 /* Pulkovo 1942(83), Krassowsky 1940 */
#define ORTULA_REF_ETRS89 4  /* ETRS89, GRS 80 */
#define ORTULA_REF_MGI 5     /* Militaergeographisches Institut, Bessel 1841 */

/* Angle formats of geographic coordinates. */
#define ORTULA_DECIMAL_DEGREES 0
#define ORTULA_PACKED_DMS 1

/* Strip 0 asks for the strip whose central meridian is nearest. */
#define ORTULA_NEAREST_STRIP 0

/*
 * Error numbers.  Every number a call of this library can return, named for
 * what went wrong.  ortula_error_text() gives each its German catalogue
 * text, ortula_error_description() an English sentence.  001 to 514 are the
 * numbers of ortula32.h; 601 and above come only from this interface.
 */
#define ORTULA_OK 0
/* The BMN grid (bmntogk, gktobmn) */
#define ORTULA_E_BMN_EASTING_LOW 1    /* BMN easting zero, negative or NaN */
#define ORTULA_E_BMN_EASTING_HIGH 2   /* BMN easting above 900000 m */
#define ORTULA_E_DATUM_IMPLAUSIBLE 31 /* the datum shift left the ellipsoid */
#define ORTULA_E_BMN_STRIP 41         /* a BMN result strip above 5 */
/* The tables (konstbezsys, konstellipsoid, konstkoordsys) */
#define ORTULA_E_REF_SPECIAL 50       /* a reference number of 99 or above, not the user's */
#define ORTULA_E_REF_UNKNOWN 51       /* a reference number that is no built-in datum */
#define ORTULA_E_NO_USER_DATUM 52     /* reference 100 without a user datum */
#define ORTULA_E_NO_USER_TARGET 60    /* user ellipsoid 102 without a user datum */
#define ORTULA_E_NO_USER_SOURCE 61    /* user ellipsoid 101 without a user datum */
#define ORTULA_E_ELLIPSOID_UNKNOWN 62 /* an ellipsoid number not 1 to 11, 101, 102 */
#define ORTULA_E_NOT_A_GRID 71        /* a strip change asked of a system without strips */
#define ORTULA_E_STRIP_SYSTEM 82      /* meritrans: a system not 1 to 5 */
#define ORTULA_E_SYSTEM 92            /* trans: a system not 1 to 5 */
/* The user datum (transpar, ortula_ctx_set_user_datum) */
#define ORTULA_E_USER_AXIS 102     /* a semi-axis outside 6330000 to 6400000 m */
#define ORTULA_E_USER_SHIFT 103    /* a translation outside -10000 to 10000 m */
#define ORTULA_E_USER_ROTATION 104 /* a rotation outside -20 to 20 arc seconds */
#define ORTULA_E_USER_SCALE 105    /* the scale factor outside 0.9 to 1.1 */
/* The range tests (ortula_ctx_set_range_check, bereich) */
#define ORTULA_E_GK_WEST 501       /* west of the Gauss-Krueger area */
#define ORTULA_E_GK_EAST 502       /* east of it */
#define ORTULA_E_GK_SOUTH 503      /* south of it */
#define ORTULA_E_GK_NORTH 504      /* north of it */
#define ORTULA_E_DMS_LONGITUDE 505 /* packed longitude with minutes or seconds >= 60 */
#define ORTULA_E_DMS_LATITUDE 506  /* packed latitude with minutes or seconds >= 60 */
#define ORTULA_E_GLOBE_WEST 507    /* longitude (UTM easting) below its range */
#define ORTULA_E_GLOBE_EAST 508    /* above it */
#define ORTULA_E_GLOBE_SOUTH 509   /* latitude (UTM northing) below its range */
#define ORTULA_E_GLOBE_NORTH 510   /* above it */
#define ORTULA_E_BMN_WEST 511      /* west of the BMN area */
#define ORTULA_E_BMN_EAST 512      /* east of it */
#define ORTULA_E_BMN_SOUTH 513     /* south of it */
#define ORTULA_E_BMN_NORTH 514     /* north of it */
/* The plausibility tests (ortula_ctx_set_plausibility) */
#define ORTULA_E_LATITUDE_RANGE 601    /* a latitude beyond +-90 degrees */
#define ORTULA_E_LONGITUDE_RANGE 602   /* a longitude beyond +-360 degrees */
#define ORTULA_E_DMS_DIGITS 603        /* a packed angle with minutes or seconds >= 60 */
#define ORTULA_E_STRIP_DIGITS 604      /* an easting whose millions name no strip of its grid */
#define ORTULA_E_FAR_FROM_MERIDIAN 605 /* a GK 3-degree easting > 400 km off its meridian */
#define ORTULA_E_NO_SUCH_STRIP 606     /* a requested strip the grid does not have */
#define ORTULA_E_LEAVES_STRIP 607      /* a result in a forced strip reads as another strip */
#define ORTULA_E_OUTSIDE_AREA_LONGITUDE 608 /* a longitude outside a datum's area of use */
#define ORTULA_E_OUTSIDE_AREA_LATITUDE 609  /* a latitude outside a datum's area of use */
/* The name lookups (ortula_parse_crs, ortula_parse_datum, ortula_parse_strip) */
#define ORTULA_E_UNKNOWN_CRS 701   /* no system name, number or EPSG code of the catalogue */
#define ORTULA_E_UNKNOWN_DATUM 702 /* no datum name or number */
#define ORTULA_E_UNKNOWN_STRIP 703 /* no strip number, M28, M31 or M34 */
#define ORTULA_E_UNKNOWN 999       /* the text of any number without one of its own */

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
 * The plausibility tests: the tests that catch the common mistakes of
 * input (columns swapped, latitude first, a point number read as an
 * easting, a strip that cannot be) before they come back as plausible
 * wrong coordinates.  `checks` is a set of the bits below; 0 (the setting
 * of a new context) makes no test, so that results are those of the eight
 * functions of ortula32.h.  Unknown bits are ignored.  Returns 0.
 *
 * ORTULA_CHECK_COORDINATES, for every geographic input (ortula_trans,
 * ortula_distance):
 *   601  a latitude beyond +-90 degrees;
 *   602  a longitude beyond +-360 degrees;
 *   603  a packed DMS angle whose minutes or seconds are 60 or more.
 *   (Packed angles are judged by their degrees: 1234567 is 123 degrees.)
 * ORTULA_CHECK_STRIPS, for grid input and output (ortula_trans,
 * ortula_meritrans):
 *   604  a Gauss-Krueger or UTM easting whose millions name a strip its grid
 *        does not have (gk3 0 to 119, utm and gk6 1 to 60), negative and
 *        NaN eastings included;
 *   605  a Gauss-Krueger 3-degree easting more than 400 km from the
 *        central meridian of its strip (a point number, or a northing,
 *        read as the easting);
 *   606  a requested strip (other than 0, the nearest) that the output
 *        grid does not have: BMN has only 1 to 3 here, although the
 *        conversions take 4 and 5 for M34;
 *   607  a result in a requested strip so far from its meridian (500 km or
 *        more) that its millions would read as another strip.
 * ORTULA_CHECK_AREA, for ortula_trans and ortula_meritrans:
 *   608, 609  the point, as longitude and latitude on its input datum, lies
 *        outside the area of use of the input or the output datum, by more
 *        than ORTULA_AREA_MARGIN degrees: DHDN in Germany, MGI in Austria,
 *        Pulkovo 1942(83) in Central and Eastern Europe, ED50 and ETRS89
 *        in Europe (see ortula_datum_by_number() for each area).  WGS 84,
 *        WGS 72, datums 6 to 9 and the user datum have no area.  A grid
 *        point is tested after its inverse projection.
 * The tests run before the range tests, in the order above, except the
 * area and result tests, which need the converted point.  Distances get
 * only the coordinate tests.  ortula_trans_explain() says in words why a
 * point failed.
 */
#define ORTULA_CHECK_COORDINATES 1u
#define ORTULA_CHECK_STRIPS 2u
#define ORTULA_CHECK_AREA 4u
#define ORTULA_CHECK_ALL 7u

/* Degrees by which a point may lie outside a datum's published area. */
#define ORTULA_AREA_MARGIN 1.0

ORTULA_EXPORT int ortula_ctx_set_plausibility(ortula_ctx* ctx, unsigned checks);

/* The plausibility tests of `ctx` (0 for NULL). */
ORTULA_EXPORT unsigned ortula_ctx_get_plausibility(const ortula_ctx* ctx);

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
 * value for every point.  Any stride will do: records packed without
 * padding put doubles at odd addresses, and they are read and written byte
 * by byte where needed.  Interleaved x,y pairs, converted in place:
 *
 *     double xy[2 * N];                       (x0, y0, x1, y1, ...)
 *     size_t failed = ortula_trans_array(ctx, &request, N,
 *                                        &xy[0], 2 * sizeof(double),
 *                                        &xy[1], 2 * sizeof(double),
 *                                        &xy[0], 2 * sizeof(double),
 *                                        &xy[1], 2 * sizeof(double), NULL);
 *
 * An output may be the same memory as the input of the same quantity (in
 * place), and the distances of ortula_distance_array may be written over
 * any one of its four inputs; point i's inputs are all read before its
 * outputs are written.  The outputs must not otherwise overlap the inputs.  A failing point gets NaN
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
 * Why a point failed, in words
 *
 * Each call converts the point as its conversion call would and, when that
 * fails, writes one sentence that names the value, what was expected and
 * the likely mistake, for example
 *   latitude 8.68 is outside the area of use of ETRS89 (latitude 32.88 to
 *   84.73, with 1 degree of margin); are longitude and latitude swapped?
 * A failure without a sentence of its own gets its English description
 * (ORTULA_LANGUAGE_EN) or its German catalogue text (ORTULA_LANGUAGE_DE).
 * Like snprintf: at most `size` bytes are written, the last one a NUL;
 * `buffer` may be NULL when `size` is 0.  Returns the length of the whole
 * sentence without its NUL, or 0 (and an empty text) when the point
 * converts.  UTF-8.
 */
#define ORTULA_LANGUAGE_EN 0
#define ORTULA_LANGUAGE_DE 1

ORTULA_EXPORT size_t ortula_trans_explain(const ortula_ctx* ctx, const ortula_trans_spec* request,
                                          double x, double y, int language, char* buffer,
                                          size_t size);
ORTULA_EXPORT size_t ortula_meritrans_explain(const ortula_ctx* ctx, uint16_t system, uint16_t ref,
                                              uint16_t strip, double x, double y, int language,
                                              char* buffer, size_t size);
ORTULA_EXPORT size_t ortula_distance_explain(const ortula_ctx* ctx, uint16_t ref,
                                             uint16_t angle_format, double lon1, double lat1,
                                             double lon2, double lat2, int language, char* buffer,
                                             size_t size);

/* ------------------------------------------------------------------------
 * The catalogue: what the library knows about its systems, datums and EPSG
 * codes.  Every pointer points into static storage: never free or change
 * it.  Texts are UTF-8.  The records may grow at their end in later
 * versions; never allocate one yourself.
 */

/* A coordinate system, 1 to 5. */
typedef struct {
    uint16_t number;
    const char* name;     /* "geo", "gk3", "utm", "gk6", "bmn" */
    const char* title;    /* "Gauss-Krueger, 3-degree strips" */
    uint16_t default_ref; /* the datum a reference number 0 stands for */
    uint16_t first_strip; /* the strips that exist (0 and 0 for geo) */
    uint16_t last_strip;
    double scale_factor; /* on the central meridian (1 for geo) */
} ortula_system;

/* System `number`, or NULL outside 1 to 5. */
ORTULA_EXPORT const ortula_system* ortula_system_by_number(uint16_t number);

/* One strip of a grid, as the library computes and writes it. */
typedef struct {
    double central_meridian; /* degrees east, as the projection uses it */
    double false_easting;    /* metres: strip*1000000 + 500000; BMN 150000, 450000, 750000 */
    double false_northing;   /* metres: 0; BMN -5000000 */
    char name[8];            /* "3", or "M28", "M31", "M34" for BMN */
} ortula_strip;

/*
 * Strip `strip` of grid `system` into *out: 0, or ORTULA_E_NOT_A_GRID for
 * the geographic system and any other number, ORTULA_E_NO_SUCH_STRIP for a
 * strip the grid does not have; nothing is written on failure.
 */
ORTULA_EXPORT int ortula_strip_info(uint16_t system, uint16_t strip, ortula_strip* out);

/* A built-in datum (reference system) 1 to 11, on ellipsoid 1 to 11. */
typedef struct {
    uint16_t number;
    const char* name;           /* short name: "dhdn"; "datum7" where none is known */
    const char* const* aliases; /* every name ortula_parse_datum() takes, NULL-terminated */
    const char* title;          /* "DHDN", "ED50", "datum 7" */
    const char* ellipsoid;      /* "Bessel 1841" */
    double a, b;                /* semi-axes, metres */
    /* The seven parameters into the common frame of ETRS89 and WGS 84:
       translations in metres, rotations in arc seconds in the
       coordinate-frame convention (EPSG method 9607; position-vector
       parameters, method 9606, have the opposite rotation signs), and the
       scale correction in ppm (the factor is 1 + ppm * 1e-6). */
    double translation[3];
    double rotation[3];
    double scale_ppm;
    int epsg; /* EPSG code of the geographic system on this datum, or 0 */
    /* Area of use, degrees, as EPSG publishes it; the whole globe
       (-180, 180, -90, 90) where the datum has none. */
    double west, east, south, north;
} ortula_datum;

/* Datum `number`, or NULL outside 1 to 11. */
ORTULA_EXPORT const ortula_datum* ortula_datum_by_number(uint16_t number);

/* The axis order of an EPSG code, as EPSG defines it. */
#define ORTULA_AXIS_EAST_NORTH 0 /* easting (longitude) first */
#define ORTULA_AXIS_NORTH_EAST 1 /* northing (latitude) first */

/* An EPSG code that maps exactly onto a system, a datum and a strip. */
typedef struct {
    int code;
    const char* name; /* "DHDN / 3-degree Gauss-Kruger zone 3" */
    uint16_t system;
    uint16_t ref;
    uint16_t strip;    /* 0 for geographic codes */
    int south;         /* 1 for a southern UTM zone */
    int axis_order;    /* ORTULA_AXIS_... */
    int plain_easting; /* 1: EPSG writes the easting without the strip
                            (UTM: 500000 on the meridian, the zone apart,
                            10000000 m false northing in the south); 0: as
                            the library writes it (Gauss-Krueger with the
                            strip in the millions, BMN) */
} ortula_epsg;

/* The code, or NULL when the catalogue does not have it. */
ORTULA_EXPORT const ortula_epsg* ortula_epsg_by_code(int code);

/* Entry `index` (0, 1, ...) in ascending order of codes; NULL past the end. */
ORTULA_EXPORT const ortula_epsg* ortula_epsg_at(size_t index);

/*
 * The code of grid `system` on datum `ref` in strip `strip` (0 and the
 * geographic system for the geographic codes; `south` selects the southern
 * UTM zones), or 0 when there is none.  Reference 0 stands for the
 * system's default.
 */
ORTULA_EXPORT int ortula_epsg_code(uint16_t system, uint16_t ref, uint16_t strip, int south);

/* A system as a user names it: what ortula_parse_crs() finds. */
typedef struct {
    uint16_t system;
    uint16_t ref;   /* 0 unless an EPSG code fixes the datum */
    uint16_t strip; /* 0 unless an EPSG code fixes the strip */
    int epsg;       /* the code, or 0 */
} ortula_crs;

/*
 * Names to numbers, as the converter and the Python package take them.
 * Case, blanks, '-' and '_' do not matter.
 *  - ortula_parse_crs: "geo" (or "geographic"), "gk3", "utm", "gk6", "bmn";
 *    "EPSG:31467" (also "epsg31467"); a bare number that is an EPSG code of
 *    the catalogue; any other number up to 65535 as a system number (which
 *    the conversions refuse unless it is 1 to 5).
 *  - ortula_parse_datum: the names and aliases of ortula_datum, "default"
 *    (0), "none" (99), "user" (100), or a number up to 65535.
 *  - ortula_parse_strip: a number up to 65535, or M28, M31, M34 (BMN
 *    strips 1 to 3).
 * Each returns 0, or ORTULA_E_UNKNOWN_CRS, _DATUM or _STRIP and then writes
 * nothing.  NULL texts are unknown.
 */
ORTULA_EXPORT int ortula_parse_crs(const char* text, ortula_crs* out);
ORTULA_EXPORT int ortula_parse_datum(const char* text, uint16_t* ref);
ORTULA_EXPORT int ortula_parse_strip(const char* text, uint16_t* strip);

/* Error number `index` (0, 1, ...) of the catalogue in ascending order,
   ORTULA_OK and ORTULA_E_UNKNOWN included; -1 past the end. */
ORTULA_EXPORT int ortula_error_at(size_t index);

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

/* The version, "4.21" (ORTULA_VERSION_STRING of the header it was built with). */
ORTULA_EXPORT const char* ortula_version(void);

/* The rights notice of urheber() in UTF-8, its lines ended by '\n'. */
ORTULA_EXPORT const char* ortula_rights_notice(void);

#ifdef __cplusplus
}
#endif

#endif /* ORTULA_H */
