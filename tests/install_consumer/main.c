/* Uses the installed header and library: converts 9 E 50 N into
 * Gauss-Krueger strip 3 and prints the version. */
#include <ortula32.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    double east = 0.0, north = 0.0;
    if (trans(9.0, 50.0, ORTULA_GEOGRAPHIC, 0, 0, &east, &north, ORTULA_GK3, 0, 0,
              ORTULA_NEAREST_STRIP) != ORTULA_TRUE) {
        fprintf(stderr, "trans failed: %s\n", fehler());
        return 1;
    }
    if (east != 3500000.0 || fabs(north - 5540279.542) > 1e-3 || strcmp(version(), "4.21") != 0) {
        fprintf(stderr, "unexpected result %.3f %.3f %s\n", east, north, version());
        return 1;
    }
    printf("ortula %s: %.3f %.3f\n", version(), east, north);
    return 0;
}
