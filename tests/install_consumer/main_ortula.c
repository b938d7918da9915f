/* Uses the installed reentrant header and libortula: converts two points,
 * 9 E 50 N and 12 E 50 N, into Gauss-Krueger strips with one batch call and
 * prints the version. */
#include <ortula.h>

#include <math.h>
#include <stdio.h>

int main(void) {
    /* Designated initialisers (C99), as the README writes them: the fields
       not named are 0, the default datums, decimal degrees, nearest strip. */
    const ortula_trans_spec request = {.system_in = ORTULA_GEOGRAPHIC, .system_out = ORTULA_GK3};
    const double lon[2] = {9.0, 12.0}, lat[2] = {50.0, 50.0};
    double east[2], north[2];
    uint16_t status[2];
    ortula_ctx* ctx = ortula_ctx_new();
    size_t failed;
    if (ctx == NULL) return 1;
    failed = ortula_trans_array(ctx, &request, 2, lon, sizeof(double), lat, sizeof(double), east,
                                sizeof(double), north, sizeof(double), status);
    ortula_ctx_free(ctx);
    if (failed != 0 || status[0] != 0 || east[0] != 3500000.0 ||
        fabs(north[0] - 5540279.542) > 1e-3 || east[1] != 4500000.0) {
        fprintf(stderr, "unexpected result %.3f %.3f %.3f\n", east[0], north[0], east[1]);
        return 1;
    }
    printf("ortula %s: %.3f %.3f\n", ortula_version(), east[0], north[0]);
    return 0;
}
