/*
 * linked -- a caller that links ORTULA32.DLL or ORTULA64.DLL through its
 * import library (build-win32/libORTULA32.dll.a, build-win64/
 * libORTULA64.dll.a) and ortula32.h, as a C program would ship, instead of
 * binding the names at run time.  It checks that each of the eight
 * declarations reaches its export, with the right convention.
 *
 * Expected values: the Gauss-Krueger textbook point (9 E, 50 N in strip 3:
 * 3500000.000 / 5540279.542), one degree of meridian on Bessel 1841
 * (b / rho = 110934.505 m), and the Bessel -> GRS 80 parameters of
 * reference system 1, which make the user datum 100 compute 1 -> 4.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "ortula32.h"

static int failures;

static void check(int ok, const char* what) {
    if (!ok) {
        printf("FAIL: %s\n", what);
        ++failures;
    }
}

int main(void) {
    double east = 0, north = 0, x = 0, y = 0, distance = 0;

    check(strcmp(fehler(), "000>ORTULA:Kein Fehler") == 0, "fehler() after loading");
    check(strcmp(version(), "4.21") == 0, "version()");
    check(strstr(urheber(), "\r\n") != NULL, "urheber()");

    check(trans(9.0, 50.0, ORTULA_GEOGRAPHIC, ORTULA_REF_DEFAULT, ORTULA_DECIMAL_DEGREES, &east,
                &north, ORTULA_GK3, ORTULA_REF_DEFAULT, ORTULA_DECIMAL_DEGREES,
                ORTULA_NEAREST_STRIP) == ORTULA_TRUE &&
              fabs(east - 3500000.000) < 5e-4 && fabs(north - 5540279.542) < 5e-4,
          "trans 9 E 50 N -> GK3");
    check(meritrans(east, north, &x, &y, ORTULA_GK3, ORTULA_REF_DEFAULT, 4) == ORTULA_TRUE &&
              x > 4000000 && x < 5000000,
          "meritrans into strip 4");
    check(distanz(10, 50, 10, 51, &distance, ORTULA_REF_BESSEL_DE, ORTULA_DECIMAL_DEGREES) ==
                  ORTULA_TRUE &&
              fabs(distance - 110934.505) < 5e-4,
          "distanz of one degree of meridian");

    check(bereich(1) == ORTULA_TRUE, "bereich(1)");
    check(
        trans(200, 50, ORTULA_GEOGRAPHIC, 0, 0, &x, &y, ORTULA_GEOGRAPHIC, 0, 0, 0) == ORTULA_FALSE,
        "range tests switched on");
    check(strncmp(fehler(), "508>", 4) == 0, "fehler() after longitude 200");
    check(bereich(0) == ORTULA_TRUE, "bereich(0)");

    check(transpar(6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582.0, 105.0, 414.0, -1.04,
                   -0.35, 3.08, 1.0000083) == ORTULA_TRUE,
          "transpar");
    double ux = 0, uy = 0, bx = 1, by = 1;
    trans(9, 51, ORTULA_GEOGRAPHIC, ORTULA_REF_USER, 0, &ux, &uy, ORTULA_GEOGRAPHIC, 0, 0, 0);
    trans(9, 51, ORTULA_GEOGRAPHIC, ORTULA_REF_BESSEL_DE, 0, &bx, &by, ORTULA_GEOGRAPHIC,
          ORTULA_REF_GRS80, 0, 0);
    check(ux == bx && uy == by, "user datum 100 computes 1 -> 4");

    printf("linked: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
