/*
 * The public header compiled as C and the shared library linked from C:
 * every one of the eight functions is called in a freshly loaded process.
 */
#include <ortula32.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "c_check.h"

int main(void) {
    double east = -1.0, north = -1.0, distance = -1.0;
    const char* notice;
    const char* p;
    int lineBreaks = 0;

    /* Right after loading: no error stored, range tests off. */
    CHECK(strcmp(fehler(), "000>ORTULA:Kein Fehler") == 0);
    CHECK(trans(50.0, 20.0, ORTULA_GEOGRAPHIC, ORTULA_REF_DEFAULT, ORTULA_DECIMAL_DEGREES, &east,
                &north, ORTULA_GK3, ORTULA_REF_DEFAULT, ORTULA_DECIMAL_DEGREES,
                ORTULA_NEAREST_STRIP) == ORTULA_TRUE);

    /* trans: 9 E 50 N into Gauss-Krueger strip 3 on the Bessel ellipsoid. */
    CHECK(trans(9.0, 50.0, ORTULA_GEOGRAPHIC, ORTULA_REF_DEFAULT, ORTULA_DECIMAL_DEGREES, &east,
                &north, ORTULA_GK3, ORTULA_REF_DEFAULT, ORTULA_DECIMAL_DEGREES,
                ORTULA_NEAREST_STRIP) == ORTULA_TRUE);
    CHECK(east == 3500000.0);
    CHECK(near(north, 5540279.542, 1e-3));

    /* A failure leaves the outputs alone and is reported once. */
    east = north = -7777.25;
    CHECK(trans(9.0, 50.0, ORTULA_GEOGRAPHIC, 0, 0, &east, &north, 7, 0, 0, 0) == ORTULA_FALSE);
    CHECK(east == -7777.25 && north == -7777.25);
    CHECK(strcmp(fehler(),
                 "092>ORTULA.TRANS:Nummer eines Koordinatensystems "
                 "ung\xFCltig") == 0);
    CHECK(strcmp(fehler(), "000>ORTULA:Kein Fehler") == 0);

    /* meritrans: a point in its own strip comes back exactly. */
    CHECK(meritrans(4595060.257, 5819301.806, &east, &north, ORTULA_GK3, 0, 0) == ORTULA_TRUE);
    CHECK(east == 4595060.257 && north == 5819301.806);
    CHECK(meritrans(4595060.257, 5819301.806, &east, &north, ORTULA_GK3, 0, 5) == ORTULA_TRUE);
    CHECK(near(east, 5391360.561, 1e-3) && near(north, 5819583.910, 1e-3));

    /* distanz: one degree along a meridian on the Bessel ellipsoid. */
    CHECK(distanz(10.0, 50.0, 10.0, 51.0, &distance, 0, 0) == ORTULA_TRUE);
    CHECK(near(distance, 110934.505, 1e-3));

    /* transpar: the user datum is then reference system 100. */
    CHECK(transpar(6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582.0, 105.0, 414.0, -1.04,
                   -0.35, 3.08, 1.2) == ORTULA_FALSE);
    CHECK(strncmp(fehler(), "105>", 4) == 0);
    CHECK(transpar(6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582.0, 105.0, 414.0, -1.04,
                   -0.35, 3.08, 1.0000083) == ORTULA_TRUE);
    CHECK(trans(9.0, 51.0, ORTULA_GEOGRAPHIC, ORTULA_REF_USER, 0, &east, &north, ORTULA_GEOGRAPHIC,
                0, 0, 0) == ORTULA_TRUE);
    CHECK(near(east, 8.998956342, 1e-9) && near(north, 50.998744329, 1e-9));

    /* bereich: the range tests refuse 25 E towards Gauss-Krueger. */
    CHECK(bereich(1) == ORTULA_TRUE);
    CHECK(trans(25.0, 50.0, ORTULA_GEOGRAPHIC, 0, 0, &east, &north, ORTULA_GK3, 0, 0, 0) ==
          ORTULA_FALSE);
    CHECK(strncmp(fehler(), "502>", 4) == 0);
    CHECK(bereich(0) == ORTULA_TRUE);

    /* version and urheber. */
    CHECK(strcmp(version(), "4.21") == 0);
    notice = urheber();
    CHECK(notice != NULL);
    for (p = notice; p != NULL && *p != '\0'; ++p) {
        if (p[0] == '\r' && p[1] == '\n') ++lineBreaks;
    }
    CHECK(lineBreaks == 3);
    CHECK(notice != NULL && strlen(notice) > 0 && notice[strlen(notice) - 1] != '\n');

    if (failures != 0) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    puts("c_interface: all checks passed");
    return 0;
}
