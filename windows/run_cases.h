/*
 * run_cases.h -- runs the shared cases of cases.h through a table of the
 * eight functions and writes or reads one result line per case.
 *
 * The Linux reference program fills the table with the functions of
 * libortula32.so, the Windows client with the addresses it got from
 * GetProcAddress; everything else is the same code on both sides.
 *
 * Result line: index, logical result, the two outputs as the hexadecimal bit
 * patterns of the doubles, and the text of fehler() after the call in hex:
 *   17 1 414ab3f500000000 41552161e2b020c5 3030303e4f5254554c41...
 */
#ifndef ORTULA_WINDOWS_RUN_CASES_H
#define ORTULA_WINDOWS_RUN_CASES_H

#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "cases.h"
#include "last_bit.h"

struct ortula_api {
    ortula_logical(ORTULA_CALL* trans)(double, double, ortula_number, ortula_number, ortula_number,
                                       double*, double*, ortula_number, ortula_number,
                                       ortula_number, ortula_number);
    ortula_logical(ORTULA_CALL* meritrans)(double, double, double*, double*, ortula_number,
                                           ortula_number, ortula_number);
    ortula_logical(ORTULA_CALL* distanz)(double, double, double, double, double*, ortula_number,
                                         ortula_number);
    ortula_logical(ORTULA_CALL* transpar)(double, double, double, double, double, double, double,
                                          double, double, double, double);
    const char*(ORTULA_CALL* fehler)(void);
    ortula_logical(ORTULA_CALL* bereich)(ortula_number);
    const char*(ORTULA_CALL* version)(void);
    const char*(ORTULA_CALL* urheber)(void);
};

/* What the outputs hold before the call; a failed call must leave it. */
#define CASE_UNTOUCHED (-7777777.25)

#define CASE_TEXT_MAX 128

struct case_result {
    int32_t ok;               /* the logical result, all 32 bits */
    double out[2];            /* the outputs, CASE_UNTOUCHED when not written */
    char text[CASE_TEXT_MAX]; /* fehler() right after the call */
};

static inline enum output_kind case_output_kind(const struct ortula_case* c, int which) {
    switch (c->op) {
        case OP_TRANS:
            if (c->number[3] != 1) return KIND_METRES;
            return c->number[5] ? KIND_PACKED : KIND_DEGREES;
        case OP_MERITRANS:
            return KIND_METRES;
        case OP_DISTANZ:
            return which == 0 ? KIND_METRES : KIND_NONE;
        default:
            return KIND_NONE;
    }
}

static inline void run_case(const struct ortula_api* api, const struct ortula_case* c,
                            struct case_result* r) {
    const double* v = c->value;
    const unsigned* n = c->number;
    r->out[0] = CASE_UNTOUCHED;
    r->out[1] = CASE_UNTOUCHED;
    switch (c->op) {
        case OP_TRANS:
            r->ok = api->trans(v[0], v[1], (ortula_number)n[0], (ortula_number)n[1],
                               (ortula_number)n[2], &r->out[0], &r->out[1], (ortula_number)n[3],
                               (ortula_number)n[4], (ortula_number)n[5], (ortula_number)n[6]);
            break;
        case OP_MERITRANS:
            r->ok = api->meritrans(v[0], v[1], &r->out[0], &r->out[1], (ortula_number)n[0],
                                   (ortula_number)n[1], (ortula_number)n[2]);
            break;
        case OP_DISTANZ:
            r->ok = api->distanz(v[0], v[1], v[2], v[3], &r->out[0], (ortula_number)n[0],
                                 (ortula_number)n[1]);
            break;
        case OP_TRANSPAR:
            r->ok =
                api->transpar(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
            break;
        case OP_BEREICH:
            r->ok = api->bereich((ortula_number)n[0]);
            break;
        default:
            r->ok = -1;
            break;
    }
    const char* text = api->fehler();
    strncpy(r->text, text ? text : "(null)", CASE_TEXT_MAX - 1);
    r->text[CASE_TEXT_MAX - 1] = '\0';
}

static inline uint64_t double_bits(double d) {
    uint64_t bits;
    memcpy(&bits, &d, sizeof bits);
    return bits;
}

static inline double bits_double(uint64_t bits) {
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

static inline void write_result(FILE* file, size_t index, const struct case_result* r) {
    fprintf(file, "%u %" PRId32 " %016" PRIx64 " %016" PRIx64 " ", (unsigned)index, r->ok,
            double_bits(r->out[0]), double_bits(r->out[1]));
    for (const unsigned char* p = (const unsigned char*)r->text; *p; ++p) fprintf(file, "%02x", *p);
    fputc('\n', file);
}

/* Reads one line written by write_result; returns 1 on success. */
static inline int read_result(FILE* file, size_t* index, struct case_result* r) {
    char line[64 + 2 * CASE_TEXT_MAX];
    char hex[2 * CASE_TEXT_MAX + 1];
    unsigned i;
    uint64_t x, y;
    if (!fgets(line, sizeof line, file)) return 0;
    if (sscanf(line, "%u %" SCNd32 " %" SCNx64 " %" SCNx64 " %256s", &i, &r->ok, &x, &y, hex) != 5)
        return 0;
    *index = i;
    r->out[0] = bits_double(x);
    r->out[1] = bits_double(y);
    size_t len = strlen(hex) / 2;
    if (len >= CASE_TEXT_MAX) len = CASE_TEXT_MAX - 1;
    for (size_t k = 0; k < len; ++k) {
        unsigned byte;
        sscanf(hex + 2 * k, "%2x", &byte);
        r->text[k] = (char)byte;
    }
    r->text[len] = '\0';
    return 1;
}

#endif /* ORTULA_WINDOWS_RUN_CASES_H */
