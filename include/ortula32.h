/*
 * ortula32.h -- public interface of the ortula geodetic coordinate library,
 * version 4.21 (ORTULA32.DLL on 32-bit Windows, ORTULA64.DLL on 64-bit
 * Windows, libortula32.so elsewhere).
 *
 * The library converts points between geographic coordinates and four
 * transverse-Mercator grids (Gauss-Krueger 3 and 6 degree strips, UTM, the
 * Austrian BMN grid), between eleven built-in geodetic datums and one user
 * datum, and approximates distances.  Eight functions make up the whole
 * interface.  They keep a little state between calls (the last
 * error number, the range switch and the user datum); there is no
 * initialisation or termination call, and any function may be called first.
 *
 * Conventions shared by all functions
 * -----------------------------------
 *  - A point is (longitude, latitude) for the geographic system and
 *    (easting, northing) for the grids.  Longitudes east and latitudes north
 *    are positive; grid values are metres.
 *  - Angles are decimal degrees or "packed DMS": one signed double holding
 *    degrees*10000 + minutes*100 + seconds (with fraction), every part
 *    carrying the sign.  12d 30' 15.5" is 123015.5; -0d 30' is -3000.
 *  - Gauss-Krueger and UTM eastings carry the strip (zone) number in their
 *    millions: easting = strip*1000000 + 500000 + m0*y.  There is no false
 *    northing, so points south of the equator have negative northings.
 *    BMN eastings and northings are plain metres.
 *  - Functions that can fail return ORTULA_TRUE (1) on success and
 *    ORTULA_FALSE (0) on failure.  Results are written through the caller's
 *    pointers only on success; on failure every output keeps what it held,
 *    and the failure's three-digit number is stored for fehler().  A success
 *    never clears a stored number.  Pointers are not checked: pass valid,
 *    writable ones.  The same variables may serve as input and output.
 *  - Texts are NUL-terminated, Windows-1252, owned by the library; never
 *    free or change them.
 *  - The state is shared by the whole process without locking: make one call
 *    at a time, and keep a failing call and the fehler() that reads its
 *    number together.
 *
 * Odd input
 * ---------
 * Every call returns, whatever doubles it is given.  While the range switch
 * is off (the default) the inputs are not tested: out-of-area points are
 * converted as far as the formulas carry them, and NaN or infinite
 * coordinates come back as NaN or infinite results rather than as errors,
 * except where a step tests them (the BMN easting bands, the plausibility
 * test of the datum shift, which refuses NaN with error 031).  Switch the
 * range tests on with bereich(1) to refuse such points up front; NaN never
 * passes them.
 *  - Integer parts (whole degrees and minutes of packed DMS, the strip read
 *    from an easting) are taken exactly as whole numbers of any size, so
 *    values beyond the 32-bit range do not wrap.
 *  - A strip number chosen from a longitude is reduced to its low 16 bits;
 *    a NaN or infinite longitude chooses strip 0.
 *  - A datum shift's latitude iteration stops after 1000 rounds with error
 *    031.  No input reaches that cap: every point that passes the
 *    plausibility test settles within 6 rounds, on every pair of ellipsoids
 *    transpar accepts, and every other point fails that test with 031
 *    before the iteration starts.  The cap is a guard only.
 *
 * Accuracy
 * --------
 * The arithmetic is a fixed legacy one, kept bit for bit; measured against
 * exact references (README, "Accuracy"; bench/accuracy/run) between 45 and
 * 56 degrees north:
 *  - Grids: a 5th-order Gauss-Krueger series.  Geographic to grid holds to
 *    0.05 mm within 1.5 degrees of the central meridian and to 0.6 mm within
 *    3 degrees; grid to geographic to 0.17 mm and 4.5 mm.  Farther out the
 *    error grows with about the sixth power of the distance: 34 mm forward
 *    and 0.3 m back at 6 degrees.
 *  - Datums: fixed seven-parameter shifts, from PROJ's EPSG operations
 *    anywhere between identical (MGI, EPSG:1619) and metres apart (DHDN:
 *    1.2 m rms and 2.5 m at most from the official BeTA2007 grid; Pulkovo
 *    0.3 m).  The way back uses the negated parameters, so a point taken
 *    there and back moves by up to 12 mm in Central Europe.
 *  - Distances: see distanz; an approximation to about 0.2 to 0.3 percent.
 *
 * Calling convention
 * ------------------
 * On 32-bit Windows (ORTULA32.DLL) every function is __stdcall and exported
 * under its plain lower-case name; the callee removes its arguments.  A
 * 16-bit argument occupies a 4-byte slot of which only the low 16 bits are
 * read.  The logical result is EAX; texts are 4-byte pointers.
 *
 * On 64-bit Windows (ORTULA64.DLL) the functions carry the same plain
 * names.  x64 has one calling convention, Microsoft's (__stdcall and
 * __cdecl mean nothing there, so ORTULA_CALL is empty): the first four
 * arguments travel in registers by position (RCX, RDX, R8, R9 for numbers
 * and pointers, XMM0 to XMM3 for doubles), the rest in 8-byte stack slots,
 * and the caller removes them.
 *  - A 16-bit argument fills a whole register or 8-byte slot, of which only
 *    the low 16 bits are read; the rest may hold anything.  So a caller may
 *    pass it as any wider integer: a C int, a VBA Integer (-1 for 65535).
 *  - The logical result is the 32-bit EAX, the low half of RAX; the upper
 *    half is undefined.  Declare it as a 32-bit integer (int32_t, VBA
 *    Long), never as a 64-bit one.
 *  - Texts are 8-byte pointers (VBA LongPtr) to static storage in the DLL:
 *    the same bytes as on 32-bit Windows, valid while the DLL is loaded.
 *
 * Elsewhere the functions have plain C linkage and the platform's own
 * convention.
 */
#ifndef ORTULA32_H
#define ORTULA32_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define ORTULA_CALL __stdcall
#else
#define ORTULA_CALL
#endif

#if defined(_WIN32)
#define ORTULA_API
#elif defined(__GNUC__)
#define ORTULA_API __attribute__((visibility("default")))
#else
#define ORTULA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A system number, angle-format switch, strip number or switch: 16 bits. */
typedef uint16_t ortula_number;
/* Result of every function that can fail: 1 = success, 0 = failure. */
typedef int32_t ortula_logical;

#define ORTULA_TRUE 1
#define ORTULA_FALSE 0

/* Coordinate systems. */
#define ORTULA_GEOGRAPHIC 1 /* longitude, latitude in degrees              */
#define ORTULA_GK3 2        /* Gauss-Krueger, 3 degree strips, m0 = 1      */
#define ORTULA_UTM 3        /* UTM, 6 degree zones, m0 = 0.9996            */
#define ORTULA_GK6 4        /* Gauss-Krueger, 6 degree strips, m0 = 1      */
#define ORTULA_BMN 5        /* Austrian BMN grid (strips M28, M31, M34)    */

/* Reference systems (datums); reference system k lies on ellipsoid k. */
#define ORTULA_REF_DEFAULT 0    /* the default of the coordinate system   */
#define ORTULA_REF_BESSEL_DE 1  /* Bessel 1841, German DHDN                */
#define ORTULA_REF_HAYFORD 2    /* International 1924 (Hayford)            */
#define ORTULA_REF_KRASSOWSKY 3 /* Krassowsky 1940                        */
#define ORTULA_REF_GRS80 4      /* GRS 80 (ETRS 89)                        */
#define ORTULA_REF_BESSEL_AT 5  /* Bessel 1841, Austrian MGI               */
#define ORTULA_REF_CLARKE 6     /* Clarke 1880                             */
#define ORTULA_REF_BESSEL_7 7   /* Bessel 1841 datums 7 to 9               */
#define ORTULA_REF_BESSEL_8 8
#define ORTULA_REF_BESSEL_9 9
#define ORTULA_REF_WGS84 10 /* WGS 84                                  */
#define ORTULA_REF_WGS72 11 /* WGS 72                                  */
#define ORTULA_REF_NONE 99  /* trans only: make no datum step          */
#define ORTULA_REF_USER 100 /* the user datum stored by transpar       */

/* Angle formats of geographic coordinates. */
#define ORTULA_DECIMAL_DEGREES 0
#define ORTULA_PACKED_DMS 1 /* any nonzero value reads as packed DMS  */

/* Strip 0 asks for the strip whose central meridian is nearest. */
#define ORTULA_NEAREST_STRIP 0

/*
 * trans -- convert one point between coordinate systems and datums.
 *
 *   eastIn, northIn   the point: (longitude, latitude) for system 1,
 *                     (easting, northing) in metres for systems 2 to 5
 *   coordSystemIn     1 to 5, see ORTULA_GEOGRAPHIC ... ORTULA_BMN
 *   refSystemIn       1 to 11, 0 = default of the system (1 for systems 1
 *                     and 2, 2 for UTM, 3 for 6 degree strips, 5 for BMN),
 *                     99 = no datum step, 100 = user datum (transpar)
 *   angleFormatIn     system 1 only: 0 = decimal degrees, else packed DMS
 *   eastOut, northOut receive the result, in the order above
 *   coordSystemOut, refSystemOut, angleFormatOut   as for the input
 *   strip             strip (zone) of a grid result; 0 = nearest.  The
 *                     strip used shows in the millions of the easting.  A
 *                     BMN result lands in BMN strip 1 to 3: 4 and 5 mean
 *                     strip 3, reached directly; 0 takes the nearest strip
 *                     and moves a point nearest to strip 0 or 4 into 1 or 3.
 *
 * 100 on either side computes from user ellipsoid 101 to 102 with the
 * parameters of transpar; 99 on either side drops the datum step, each side
 * then using its system's default ellipsoid.  Equal reference numbers make
 * no datum step.  Errors: 092 (coordinate system not 1 to 5), 001/002 (BMN
 * easting), 031 (datum shift implausible), 041 (strip above 5 for BMN),
 * 060/061/062 (ellipsoid), 501 to 514 (range tests, when switched on).
 */
ORTULA_API ortula_logical ORTULA_CALL trans(double eastIn, double northIn,
                                            ortula_number coordSystemIn, ortula_number refSystemIn,
                                            ortula_number angleFormatIn, double* eastOut,
                                            double* northOut, ortula_number coordSystemOut,
                                            ortula_number refSystemOut,
                                            ortula_number angleFormatOut, ortula_number strip);

/*
 * meritrans -- move a grid point into another strip of the same grid and
 * ellipsoid.
 *
 *   eastIn, northIn   easting (strip in the millions; plain for BMN) and
 *                     northing in metres
 *   eastOut, northOut receive the point in the target strip
 *   coordSystem       2 to 5
 *   refSystem         selects the ellipsoid: 1 to 11, 0 = default of the
 *                     system, 100 = user ellipsoid 101
 *   strip             target strip, 0 = nearest.  BMN results always land
 *                     in BMN strips 1 to 3: 4 and 5 mean strip 3, reached
 *                     directly; a nearest strip 0 or 4 is moved into 1 or 3.
 *
 * A point that stays in its own strip comes back exactly as given.
 * Errors: 082 (system 0 or above 5), 071 (system 1), 001/002, 041,
 * 060/061/062, 501 to 514.
 */
ORTULA_API ortula_logical ORTULA_CALL meritrans(double eastIn, double northIn, double* eastOut,
                                                double* northOut, ortula_number coordSystem,
                                                ortula_number refSystem, ortula_number strip);

/*
 * distanz -- distance in metres between two geographic points.
 *
 *   longitude1, latitude1, longitude2, latitude2   the two points
 *   distance          receives the distance in metres
 *   refSystem         ellipsoid 1 to 11, 101, 102; 0 = 1, 100 = 101
 *   angleFormatIn     0 = decimal degrees, else packed DMS
 *
 * An approximation, not the geodesic on the ellipsoid: the great-circle
 * angle between the two points times a radius between the semi-axes,
 * weighted by the direction of the line at the first point (semi-minor axis
 * along a meridian, semi-major axis due east or west).  From 45 to 55
 * degrees north it comes out 0.12 to 0.35 percent short on lines up to
 * 100 km (0.23 percent rms; 12 to 35 m on 10 km) and up to 0.41 percent
 * short on lines up to 1000 km.  Use a geodesic where that matters.  Two
 * identical points give 0.  The cosine of the central angle limits short lines: below a few
 * metres the result carries rounding noise of some centimetres.
 * Errors: 060/061/062, 505 to 510 (range tests, first point first).
 */
ORTULA_API ortula_logical ORTULA_CALL distanz(double longitude1, double latitude1,
                                              double longitude2, double latitude2, double* distance,
                                              ortula_number refSystem, ortula_number angleFormatIn);

/*
 * transpar -- store the user datum, offered as reference system 100.
 *
 *   semiMajorAxis1, semiMinorAxis1   user ellipsoid 101, metres
 *   semiMajorAxis2, semiMinorAxis2   user ellipsoid 102, metres
 *                                    each 6330000 to 6400000 (else 102)
 *   shiftX, shiftY, shiftZ           metres, -10000 to 10000 (else 103)
 *   rotationX, rotationY, rotationZ  arc seconds, coordinate-frame
 *                                    convention, -20 to 20 (else 104)
 *   scale                            factor, 0.9 to 1.1 (else 105)
 *
 * Limits are inclusive; NaN fails its group.  All eleven values are stored
 * together, and only when every one passes; a rejected call keeps the
 * previous set.
 */
ORTULA_API ortula_logical ORTULA_CALL transpar(double semiMajorAxis1, double semiMinorAxis1,
                                               double semiMajorAxis2, double semiMinorAxis2,
                                               double shiftX, double shiftY, double shiftZ,
                                               double rotationX, double rotationY, double rotationZ,
                                               double scale);

/*
 * fehler -- text of the last failure, then forget the failure.
 *
 * Returns "NNN>ORTULA...:text" for the stored number, "000>ORTULA:Kein
 * Fehler" when none is stored, and "999>ORTULA:Unbekannter Fehler" for a
 * number without a text of its own (050, 060).  The stored number is reset
 * to 0, so a second call returns the 000 text.
 */
ORTULA_API const char* ORTULA_CALL fehler(void);

/*
 * bereich -- switch the range tests of trans, meritrans and distanz on
 * (onOff > 0) or off (0).  Off after loading.  Always returns 1; leaves the
 * stored error number alone.
 */
ORTULA_API ortula_logical ORTULA_CALL bereich(ortula_number onOff);

/* version -- the version text, "4.21". */
ORTULA_API const char* ORTULA_CALL version(void);

/*
 * urheber -- the rights notice: four lines separated by CR LF, with no line
 * end after the last one.
 */
ORTULA_API const char* ORTULA_CALL urheber(void);

#ifdef __cplusplus
}
#endif

#endif /* ORTULA32_H */
