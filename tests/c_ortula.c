/*
 * The reentrant header compiled as C (together with ortula32.h, whose
 * number macros it repeats) and libortula.so.1 linked from C: every function
 * of ortula.h is called once.  Expected values as in c_interface.c.
 */
#include <ortula32.h>
#include <ortula.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "c_check.h"

int main(void) {
    /* The Bessel-to-GRS 80 parameters of reference system 1 as a user datum. */
    const double datum[11] = {6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582.0,    105.0,
                              414.0,       -1.04,        -0.35,     3.08,          1.0000083};
    const ortula_trans_spec toGk3 = {ORTULA_GEOGRAPHIC, 0, 0, ORTULA_GK3, 0, 0, 0};
    double values[11], x = -1.0, y = -1.0, distance = -1.0;
    double xy[6] = {9.0, 50.0, 12.0, 50.0, 9.0, 50.0};
    /* strip and status start at values no call produces, so the checks at 260 and 269 prove they
       were written. */
    uint16_t strip = 77, status[3] = {9, 9, 9};
    ortula_ctx* ctx = ortula_ctx_new();
    ortula_ctx* copy;

    CHECK(ctx != NULL);
    CHECK(ortula_ctx_get_range_check(ctx) == 0);
    /* A fresh context holds no user datum, so reading it gives 52 instead of 0. */
    CHECK(ortula_ctx_get_user_datum(ctx, values) == 52);

    /* 9 E 50 N into Gauss-Krueger strip 3 on the Bessel ellipsoid. */
    CHECK(ortula_trans(ctx, &toGk3, 9.0, 50.0, &x, &y, &strip) == 0);
    CHECK(x == 3500000.0 && near(y, 5540279.542, 1e-3) && strip == 3);

    /* Interleaved pairs in place; the middle one refused by the range test. */
    CHECK(ortula_ctx_set_range_check(ctx, 5) == 0);
    /* Any nonzero value switches the range check on, and it reads back as 1. */
    CHECK(ortula_ctx_get_range_check(ctx) == 1);
    xy[2] = 25.0;
    /* xy holds interleaved longitude/latitude pairs, read and written in place with a stride of
       two doubles. The 25 E point is refused with NaN outputs and 502 in its status slot, while
       the points on either side are still converted. */
    CHECK(ortula_trans_array(ctx, &toGk3, 3, &xy[0], 2 * sizeof(double), &xy[1], 2 * sizeof(double),
                             &xy[0], 2 * sizeof(double), &xy[1], 2 * sizeof(double), status) == 1);
    CHECK(xy[0] == 3500000.0 && xy[4] == 3500000.0 && isnan(xy[2]) && isnan(xy[3]));
    CHECK(status[0] == 0 && status[1] == 502 && status[2] == 0);

    /* Reference 100 needs the user datum. */
    CHECK(ortula_meritrans(ctx, ORTULA_GK3, ORTULA_REF_USER, 0, 4595060.257, 5819301.806, &x, &y) ==
          61);
    /* The same reference-100 call that failed with 61 succeeds once a datum is set, and every
       value reads back exactly. */
    CHECK(ortula_ctx_set_user_datum(ctx, datum) == 0);
    CHECK(ortula_ctx_get_user_datum(ctx, values) == 0 && values[10] == 1.0000083);
    CHECK(ortula_meritrans(ctx, ORTULA_GK3, ORTULA_REF_USER, 0, 4595060.257, 5819301.806, &x, &y) ==
          0);
    /* A point already in its own strip comes back bit for bit with strip 0. */
    CHECK(x == 4595060.257 && y == 5819301.806);
    values[10] = 1.2;
    /* A scale of 1.2 instead of 1.0000083 is refused with 105, and the context keeps the datum set
       at 274. */
    CHECK(ortula_ctx_set_user_datum(ctx, values) == 105);
    /* A NULL context stores nothing but still runs the tests. */
    CHECK(ortula_ctx_set_user_datum(NULL, values) == 105);
    /* A valid datum passes the tests with no context to store it in. */
    CHECK(ortula_ctx_set_user_datum(NULL, datum) == 0);

    /* One degree along a meridian on the Bessel ellipsoid: b / rho. */
    copy = ortula_ctx_clone(ctx);
    /* The clone carries the range-check setting switched on at 263. */
    CHECK(copy != NULL && ortula_ctx_get_range_check(copy) == 1);
    CHECK(ortula_distance(copy, 0, 0, 10.0, 50.0, 10.0, 51.0, &distance) == 0);
    CHECK(near(distance, 110934.505, 1e-3));
    {
        const double lon1[2] = {10.0, 10.0}, lat1[2] = {50.0, 50.0}, lon2[2] = {10.0, 10.0},
                     lat2[2] = {51.0, 50.0};
        double d[2];
        CHECK(ortula_distance_array(copy, 0, 0, 2, lon1, sizeof(double), lat1, sizeof(double), lon2,
                                    sizeof(double), lat2, sizeof(double), d, sizeof(double),
                                    NULL) == 0);
        /* The array form must give exactly the single call's result. Identical end points give
           exactly 0. */
        CHECK(d[0] == distance && d[1] == 0.0);
    }
    {
        const double e = 4595060.257, n = 5819301.806;
        double eOut, nOut;
        /* Here a stride of 0 and a NULL status are used for one point, moving it from strip 4 to
           strip 5. */
        CHECK(ortula_meritrans_array(NULL, ORTULA_GK3, 0, 5, 1, &e, 0, &n, 0, &eOut, 0, &nOut, 0,
                                     NULL) == 0);
        CHECK(near(eOut, 5391360.561, 1e-3) && near(nOut, 5819583.910, 1e-3));
    }
    {
        /* A stride of 0 repeats value 0 for every point; the values behind it
           differ, so reading value i instead shows. */
        const double lon[3] = {9.0, 12.0, 15.0}, lat[3] = {47.5, 50.0, 53.0};
        double e[3], n[3], e4[3], n4[3], d[3], ex, ey, ed;
        int i;
        CHECK(ortula_trans_array(NULL, &toGk3, 3, lon, 0, lat, sizeof(double), e, sizeof(double), n,
                                 sizeof(double), NULL) == 0);
        CHECK(ortula_meritrans_array(NULL, ORTULA_GK3, 0, 4, 3, e, sizeof(double), n, 0, e4,
                                     sizeof(double), n4, sizeof(double), NULL) == 0);
        CHECK(ortula_distance_array(NULL, 0, 0, 3, lon, 0, lat, 0, lon, sizeof(double), lat,
                                    sizeof(double), d, sizeof(double), NULL) == 0);
        for (i = 0; i < 3; ++i) {
            /* lon has stride 0, so every array point uses lon[0]. For example, e[1] must equal the
               result for 9 E 50 N, not for 12 E. */
            CHECK(ortula_trans(NULL, &toGk3, lon[0], lat[i], &ex, &ey, NULL) == 0 && e[i] == ex &&
                  n[i] == ey);
            /* n has stride 0, so each point pairs e[i] with n[0]. */
            CHECK(ortula_meritrans(NULL, ORTULA_GK3, 0, 4, e[i], n[0], &ex, &ey) == 0 &&
                  e4[i] == ex && n4[i] == ey);
            /* The first point of each pair has stride 0 in both coordinates, so d[i] is the
               distance from 9 E 47.5 N to point i, and d[0] is 0. */
            CHECK(ortula_distance(NULL, 0, 0, lon[0], lat[0], lon[i], lat[i], &ed) == 0 &&
                  d[i] == ed);
        }
    }
    ortula_ctx_free(copy);
    ortula_ctx_free(ctx);
    /* Freeing NULL is accepted. */
    ortula_ctx_free(NULL);

    CHECK(strcmp(ortula_error_text(31),
                 "031>ORTULA.geodatum:Koordinaten ung\xC3\xBCltig (zu gro\xC3\x9F, zu klein)") ==
          0);
    /* A number with no text of its own gets the unknown-error text rather than NULL. */
    CHECK(strcmp(ortula_error_text(60), "999>ORTULA:Unbekannter Fehler") == 0);
    CHECK(strlen(ortula_error_description(502)) > 0);
    CHECK(strcmp(ortula_version(), "4.21") == 0);

    /* The catalogue and the plausibility tests, from C. */
    {
        const ortula_datum* dhdn = ortula_datum_by_number(ORTULA_REF_DHDN);
        const ortula_epsg* gk3 = ortula_epsg_by_code(31467);
        ortula_crs crs;
        ortula_strip strip;
        ortula_ctx* ctx = ortula_ctx_new();
        const ortula_trans_spec gk3ToUtm = {ORTULA_GK3, 0, 0, ORTULA_UTM, ORTULA_REF_ETRS89, 0, 0};
        double x, y;
        char text[320];
        CHECK(dhdn != NULL && strcmp(dhdn->aliases[1], "bessel") == 0 && dhdn->a == 6377397.155);
        /* The EPSG entry for 31467 gives both the strip and the north-first axis order. */
        CHECK(gk3 != NULL && gk3->strip == 3 && gk3->axis_order == ORTULA_AXIS_NORTH_EAST);
        /* The UTM strip is the zone, 32, taken from the EPSG code. */
        CHECK(ortula_parse_crs("EPSG:25832", &crs) == 0 && crs.system == ORTULA_UTM &&
              crs.strip == 32);
        CHECK(ortula_strip_info(ORTULA_BMN, 1, &strip) == 0 && strcmp(strip.name, "M28") == 0);
        CHECK(ortula_ctx_set_plausibility(ctx, ORTULA_CHECK_ALL) == 0);
        /* The coordinates are given in north-east order to a spec that reads east first. With
           every plausibility check on, the latitude test refuses them, and the explanation
           suggests swapped axes. */
        CHECK(ortula_trans(ctx, &gk3ToUtm, 5552756.974, 3477334.396, &x, &y, NULL) ==
              ORTULA_E_OUTSIDE_AREA_LATITUDE);
        CHECK(ortula_trans_explain(ctx, &gk3ToUtm, 5552756.974, 3477334.396, ORTULA_LANGUAGE_EN,
                                   text, sizeof text) > 0 &&
              strstr(text, "swapped?") != NULL);
        ortula_ctx_free(ctx);
    }

    /* The exit status is 1 when any check failed, with no summary line. */
    if (failures != 0) return 1;
    printf("ortula %s: all checks passed\n", ortula_version());
    return 0;
}
