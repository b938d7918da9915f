/*
 * reference -- runs the shared cases (cases.h) against the native Linux
 * library and writes one result line per case, the doubles as bit patterns,
 * for the Windows client to compare the DLL with.
 *
 *   reference [output-file]     (default: standard output)
 */
#include <stdio.h>
#include <stdlib.h>

#include "ortula32.h"
#include "run_cases.h"

int main(int argc, char** argv) {
    const struct ortula_api api = {trans,  meritrans, distanz, transpar,
                                   fehler, bereich,   version, urheber};
    size_t count = build_cases(NULL, 0);
    struct ortula_case* cases = calloc(count, sizeof *cases);
    if (!cases) return 2;
    build_cases(cases, count);

    FILE* out = argc > 1 ? fopen(argv[1], "w") : stdout;
    if (!out) {
        perror(argv[1]);
        return 2;
    }
    for (size_t i = 0; i < count; ++i) {
        struct case_result result;
        run_case(&api, &cases[i], &result);
        write_result(out, i, &result);
    }
    if (out != stdout && fclose(out) != 0) {
        perror(argv[1]);
        return 2;
    }
    fprintf(stderr, "reference: %u cases\n", (unsigned)count);
    free(cases);
    return 0;
}
