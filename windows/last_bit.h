/*
 * last_bit.h -- the rule by which a Windows DLL's results count as those of
 * the Linux build: bit for bit, or within the last bits that the two C
 * runtimes may round differently.  Shared by the test clients of
 * ORTULA32.DLL, ORTULA64.DLL (client.c) and ortula.dll (api_client.cpp).
 */
#ifndef ORTULA_WINDOWS_LAST_BIT_H
#define ORTULA_WINDOWS_LAST_BIT_H

#include <math.h>
#include <string.h>

/* How an output is compared across platforms. */
enum output_kind { KIND_NONE, KIND_METRES, KIND_DEGREES, KIND_PACKED };

/* Outputs agree when they differ by at most 1e-9 m or 1e-12 degrees.  Above
 * about 8000 km one unit in the last place (ulp) of a double is already
 * more than 1e-9 m, and every grid value passes through a northing of up to
 * 10000 km or an easting of up to 61000 km on its way (a BMN northing is
 * one less 5000 km), so metres also agree within MAX_ULPS ulps of the value
 * or of 10000 km, whichever is larger; degrees within MAX_ULPS ulps.  The
 * two builds share every formula and every rounding; what differs is the C
 * runtime's sine, cosine, arc tangent and power (glibc on Linux, mingw-w64
 * and msvcrt on Windows), which may round the last bit differently. */
#define METRES_TOLERANCE 1e-9
#define DEGREES_TOLERANCE 1e-12
#define MAX_ULPS 4
#define GRID_SCALE 1e7

/* Packed DMS back to degrees, so that 5960 and 10000 compare as equal. */
static inline double unpack(double packed) {
    double degrees = trunc(packed / 10000);
    double minutes = fmod(trunc(packed / 100), 100);
    double seconds = fmod(packed, 100);
    return degrees + (minutes * 60 + seconds) / 3600;
}

static inline double ulp(double value) {
    value = fabs(value);
    return nextafter(value, INFINITY) - value;
}

/* From worst to best, so that the worst of two outputs is the smaller. */
enum agreement { DIFFERENT, NON_FINITE, ROUNDING, TOLERATED, IDENTICAL };

static inline enum agreement compare_output(enum output_kind kind, double dll, double native,
                                            double* deviation, double* ulps) {
    *deviation = 0;
    *ulps = 0;
    if (memcmp(&dll, &native, sizeof dll) == 0) return IDENTICAL;
    if (kind == KIND_NONE) return DIFFERENT;
    /* Inputs no geodesy produces (NaN, infinities, 1e300 m) may end as NaN
     * on one side and as an infinity on the other: the arithmetic fault is
     * the runtime's.  Both must still give no number. */
    if (!isfinite(dll) && !isfinite(native)) return NON_FINITE;
    if (kind == KIND_PACKED) {
        dll = unpack(dll);
        native = unpack(native);
    }
    double scale = fmax(fabs(dll), fabs(native));
    if (kind == KIND_METRES) scale = fmax(scale, GRID_SCALE);
    *deviation = fabs(dll - native);
    *ulps = *deviation / ulp(scale);
    double tolerance = kind == KIND_METRES ? METRES_TOLERANCE : DEGREES_TOLERANCE;
    if (*deviation <= tolerance) return TOLERATED;
    return *ulps <= MAX_ULPS ? ROUNDING : DIFFERENT;
}

#endif /* ORTULA_WINDOWS_LAST_BIT_H */
