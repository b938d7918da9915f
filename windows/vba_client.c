/*
 * vba_client -- calls ORTULA32.DLL or ORTULA64.DLL the way the VBA module
 * windows/vba/Ortula.bas does, run under Wine by windows/test.
 *
 *   vba_client.exe <folder of the DLL>
 *
 * The declarations come from vba_declares.h, which check_declares.py writes
 * from the module's Declare statements: the same argument list, ByVal
 * Integer as a 16-bit value sign-extended into a whole argument slot (so
 * 65535 travels as -1), ByVal Double, ByRef Double as a pointer, Long and
 * LongPtr results.  Like the module it
 *   1. loads the DLL from its folder with LoadLibraryA (OrtulaUseDll) and
 *      then binds every Declare by the bare DLL name, as VBA does;
 *   2. copies the texts with lstrlenA and RtlMoveMemory (OrtulaText);
 *   3. makes the calls of the wrappers and worksheet functions.
 * Every call of the shared cases (cases.h) goes both through the
 * declarations and through the prototypes of ortula32.h, and the two must
 * agree bit for bit, texts byte for byte.  Exit status 1 when any check
 * failed.
 */
#include <windows.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ortula32.h"
#include "run_cases.h"
#include "vba_declares.h"

static unsigned checksRun;
static unsigned checksFailed;

static void check(int ok, const char* what) {
    ++checksRun;
    if (ok) return;
    ++checksFailed;
    printf("FAIL: %s\n", what);
}

static struct vba_api vba;

/* Word16 of the module: the Integer holding the low 16 bits of n, passed
 * as VBA passes an Integer ByVal. */
static vba_integer word16(unsigned long n) { return (vba_integer)(int16_t)(uint16_t)(n & 0xFFFF); }

/* OrtulaText: lstrlenA, then RtlMoveMemory into a buffer. */
static void copyText(intptr_t p, char* out, size_t size) {
    out[0] = '\0';
    if (p == 0) return;
    int32_t n = vba.lstrlenA(p);
    if (n <= 0 || (size_t)n >= size) return;
    vba.RtlMoveMemory(out, p, n);
    out[n] = '\0';
}

/* Declare binding: Lib "NAME" is found by LoadLibrary of the bare name. */
static FARPROC resolve(const char* lib, const char* entry) {
    HMODULE module = LoadLibraryA(lib);
    if (!module) {
        printf("FAIL: Lib \"%s\" not found\n", lib);
        return NULL;
    }
    FARPROC fn = GetProcAddress(module, entry);
    if (!fn) printf("FAIL: \"%s\" is not in %s\n", entry, lib);
    return fn;
}

/* One shared case through the declarations, as the wrappers make it. */
static void runDeclaredCase(const struct ortula_case* c, struct case_result* r) {
    const double* v = c->value;
    const unsigned* n = c->number;
    r->out[0] = CASE_UNTOUCHED;
    r->out[1] = CASE_UNTOUCHED;
    switch (c->op) {
        case OP_TRANS:
            r->ok =
                vba.dllTrans(v[0], v[1], word16(n[0]), word16(n[1]), word16(n[2]), &r->out[0],
                             &r->out[1], word16(n[3]), word16(n[4]), word16(n[5]), word16(n[6]));
            break;
        case OP_MERITRANS:
            r->ok = vba.dllMeritrans(v[0], v[1], &r->out[0], &r->out[1], word16(n[0]), word16(n[1]),
                                     word16(n[2]));
            break;
        case OP_DISTANZ:
            r->ok = vba.dllDistanz(v[0], v[1], v[2], v[3], &r->out[0], word16(n[0]), word16(n[1]));
            break;
        case OP_TRANSPAR:
            r->ok =
                vba.dllTranspar(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
            break;
        case OP_BEREICH:
            r->ok = vba.dllBereich(word16(n[0]));
            break;
        default:
            r->ok = -1;
            break;
    }
    copyText(vba.dllFehler(), r->text, sizeof r->text);
}

/* The worksheet functions' trans: {x, y} or {#VALUE!, text}. */
struct CellPair {
    int error;
    double x, y;
    char text[CASE_TEXT_MAX];
};

static struct CellPair cellTrans(double e, double n, unsigned csIn, unsigned refIn, unsigned csOut,
                                 unsigned refOut, unsigned strip) {
    struct CellPair pair = {0, 0, 0, ""};
    if (vba.dllTrans(e, n, word16(csIn), word16(refIn), 0, &pair.x, &pair.y, word16(csOut),
                     word16(refOut), 0, word16(strip)) == 0) {
        pair.error = 1;
        copyText(vba.dllFehler(), pair.text, sizeof pair.text);
    }
    return pair;
}

static void checkModuleCalls(void) {
    char text[CASE_TEXT_MAX];
    copyText(vba.dllFehler(), text, sizeof text);
    check(strcmp(text, "000>ORTULA:Kein Fehler") == 0, "OrtulaLastError after loading");
    copyText(vba.dllVersion(), text, sizeof text);
    check(strcmp(text, "4.21") == 0, "OrtulaVersion");
    char notice[1024];
    copyText(vba.dllUrheber(), notice, sizeof notice);
    check(strlen(notice) > 10 && strstr(notice, "\r\n") != NULL, "OrtulaCopyright");

    /* =ORTULA_GK(9; 50): the textbook point 3500000 / 5540279.542 */
    struct CellPair gk = cellTrans(9, 50, 1, 0, 2, 0, 0);
    check(!gk.error && fabs(gk.x - 3500000.000) < 5e-4 && fabs(gk.y - 5540279.542) < 5e-4,
          "ORTULA_GK(9; 50)");
    /* =ORTULA_GEO of that point: back to 9 E, 50 N within the series' 1e-8
     * degrees (a millimetre) */
    struct CellPair geo = cellTrans(gk.x, gk.y, 2, 0, 1, 0, 0);
    check(!geo.error && fabs(geo.x - 9) < 1e-8 && fabs(geo.y - 50) < 1e-8, "ORTULA_GEO back");
    /* =ORTULA_UTM(9; 50; 0; 10; 10): zone 32 on WGS 84, 32500000 / 5538630.703 */
    struct CellPair utm = cellTrans(9, 50, 1, 10, 3, 10, 0);
    check(!utm.error && fabs(utm.x - 32500000.000) < 5e-4 && fabs(utm.y - 5538630.703) < 5e-4,
          "ORTULA_UTM(9; 50; 0; 10; 10)");
    /* a failing cell: system 7 gives #VALUE! and the text of 092 */
    struct CellPair bad = cellTrans(3500000, 5540279.542, 7, 0, 1, 0, 0);
    check(bad.error && strcmp(bad.text,
                              "092>ORTULA.TRANS:Nummer eines Koordinatensystems "
                              "ung\xFC"
                              "ltig") == 0,
          "ORTULA_GEO with system 7: #VALUE! and the 092 text");
    /* the 031 text (a NaN point refused by the datum shift) keeps its
     * 0xFC and 0xDF through lstrlenA / RtlMoveMemory */
    struct CellPair nanPoint = cellTrans(NAN, 50, 1, 1, 1, 4, 0);
    check(nanPoint.error && strcmp(nanPoint.text,
                                   "031>ORTULA.geodatum:Koordinaten ung\xFC"
                                   "ltig (zu gro\xDF, zu klein)") == 0,
          "a NaN point through the datum shift: #VALUE! and the 031 text");

    /* OrtulaRangeCheck, and an Integer of -1 is 65535: switches on */
    check(vba.dllBereich(word16(65535)) == 1, "dllBereich(-1) returns 1");
    double x = 1.25, y = 2.5;
    check(vba.dllTrans(200, 50, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 0 && x == 1.25 && y == 2.5,
          "range tests on after dllBereich(-1), outputs untouched");
    copyText(vba.dllFehler(), text, sizeof text);
    check(strncmp(text, "508>", 4) == 0, "508 after longitude 200");
    check(vba.dllBereich(0) == 1, "dllBereich(0)");

    /* OrtulaDistance: one degree of meridian on Bessel, 110934.505 m */
    double d = 0;
    check(vba.dllDistanz(10, 50, 10, 51, &d, 1, 0) == 1 && fabs(d - 110934.505) < 5e-4,
          "OrtulaDistance over one degree of meridian");
    /* OrtulaMeritrans: strip 4 -> 5, 5391360.561 / 5819583.910 */
    check(vba.dllMeritrans(4595060.257, 5819301.806, &x, &y, 2, 0, 5) == 1 &&
              fabs(x - 5391360.561) < 5e-4 && fabs(y - 5819583.910) < 5e-4,
          "OrtulaMeritrans strip 4 -> 5");
    copyText(vba.dllFehler(), text, sizeof text);
}

int main(int argc, char** argv) {
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc != 2) {
        printf("usage: vba_client <folder of %s>\n", VBA_DLL);
        return 2;
    }
    /* OrtulaUseDll: the DLL is not on the search path until loaded from
     * its folder (windows/test runs this program from elsewhere). */
    HMODULE kernel32 = GetModuleHandleA("kernel32");
    vba_LoadLibraryA_fn loadLibrary =
        (vba_LoadLibraryA_fn)(void (*)(void))GetProcAddress(kernel32, "LoadLibraryA");
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", argv[1], VBA_DLL);
    if (GetModuleHandleA(VBA_DLL) != NULL || LoadLibraryA(VBA_DLL) != NULL)
        printf("note: %s is found without OrtulaUseDll\n", VBA_DLL);
    check(loadLibrary(path) != 0, "OrtulaUseDll: LoadLibraryA of the DLL in its folder");
    if (!vba_bind(&vba, resolve)) {
        printf("FAIL: the Declares do not bind\nFAILED\n");
        return 1;
    }
    printf("vba_client: %s, %u declarations bound\n", path,
           (unsigned)(sizeof vba / sizeof(void (*)(void))));

    checkModuleCalls();

    /* The shared cases, through the declarations and through ortula32.h's
     * prototypes, one after the other on the same state. */
    struct ortula_api api;
    HMODULE dll = GetModuleHandleA(VBA_DLL);
    const char* const names[8] = {"trans",  "meritrans", "distanz", "transpar",
                                  "fehler", "bereich",   "version", "urheber"};
    void (*fn[8])(void);
    for (int k = 0; k < 8; ++k) fn[k] = (void (*)(void))GetProcAddress(dll, names[k]);
    memcpy(&api.trans, &fn[0], sizeof fn[0]);
    memcpy(&api.meritrans, &fn[1], sizeof fn[1]);
    memcpy(&api.distanz, &fn[2], sizeof fn[2]);
    memcpy(&api.transpar, &fn[3], sizeof fn[3]);
    memcpy(&api.fehler, &fn[4], sizeof fn[4]);
    memcpy(&api.bereich, &fn[5], sizeof fn[5]);
    memcpy(&api.version, &fn[6], sizeof fn[6]);
    memcpy(&api.urheber, &fn[7], sizeof fn[7]);

    size_t count = build_cases(NULL, 0);
    struct ortula_case* cases = calloc(count, sizeof *cases);
    build_cases(cases, count);
    unsigned same = 0, reported = 0;
    for (size_t i = 0; i < count; ++i) {
        struct case_result throughVba, throughC;
        runDeclaredCase(&cases[i], &throughVba);
        run_case(&api, &cases[i], &throughC);
        int agree = throughVba.ok == throughC.ok &&
                    double_bits(throughVba.out[0]) == double_bits(throughC.out[0]) &&
                    double_bits(throughVba.out[1]) == double_bits(throughC.out[1]) &&
                    strcmp(throughVba.text, throughC.text) == 0;
        same += agree;
        ++checksRun;
        if (!agree) {
            ++checksFailed;
            if (reported++ < 10)
                printf(
                    "FAIL: case %u [%s]: declared %d (%.17g, %.17g) \"%s\", "
                    "prototype %d (%.17g, %.17g) \"%s\"\n",
                    (unsigned)i, cases[i].note, (int)throughVba.ok, throughVba.out[0],
                    throughVba.out[1], throughVba.text, (int)throughC.ok, throughC.out[0],
                    throughC.out[1], throughC.text);
        }
    }
    free(cases);
    printf("shared cases through the declarations: %u of %u identical to the prototypes' calls\n",
           same, (unsigned)count);
    printf("%u checks, %u failed\n%s\n", checksRun, checksFailed,
           checksFailed ? "FAILED" : "PASSED");
    return checksFailed ? 1 : 0;
}
