/*
 * The checks of the tests written in C: CHECK reports a false condition
 * with its place and counts it in `failures`, which main turns into the
 * exit status.  Included by one source file per program.
 */
#ifndef ORTULA_TESTS_C_CHECK_H
#define ORTULA_TESTS_C_CHECK_H

#include <math.h>
#include <stdio.h>

static int failures = 0;

#define CHECK(cond)                                                                  \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                              \
        }                                                                            \
    } while (0)

static int near(double value, double expected, double tolerance) {
    return fabs(value - expected) <= tolerance;
}

#endif
