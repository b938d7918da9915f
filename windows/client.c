/*
 * client -- Windows test client of ORTULA32.DLL and ORTULA64.DLL, run under
 * Wine by windows/test.  The same source builds the 32-bit client (for
 * ORTULA32.DLL) and the 64-bit one (for ORTULA64.DLL).
 *
 *   client.exe <path of the DLL> <result file of the Linux reference>
 *
 * It binds the DLL the way the old callers do, by name at run time, and
 * checks
 *   1. the binary interface: exactly eight undecorated exports for the
 *      client's machine; the calling convention (32-bit: stdcall, each
 *      function removing exactly its argument bytes, any stack alignment
 *      accepted; x64: registers and home space, the stack left to the
 *      caller); callee-saved registers, the x87 stack and the floating-point
 *      control words preserved; logical results that are 0 or 1 in all 32
 *      bits; 16-bit numbers read from the low half of their slot only;
 *   2. the module state: fehler() texts and their clearing, range switch,
 *      user datum, and a fresh state after the DLL is unloaded and loaded
 *      again;
 *   3. the results of the shared cases (cases.h) against the Linux build:
 *      same logical results and error texts, outputs within 1e-9 m and
 *      1e-12 degrees, and how many agree bit for bit.
 * Every failed check is printed; the exit status is 1 when any failed.
 */
#include <windows.h>

#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ortula32.h"
#include "last_bit.h"
#include "run_cases.h"

#include "../tests/expected_catalogue.h"

/* ------------------------------------------------------------------------ */
/* Checks                                                                   */

static unsigned checks_run;
static unsigned checks_failed;

static void check(int ok, const char* format, ...) {
    ++checks_run;
    if (ok) return;
    ++checks_failed;
    va_list args;
    va_start(args, format);
    printf("FAIL: ");
    vprintf(format, args);
    printf("\n");
    va_end(args);
}

static int same_bits(double a, double b) { return double_bits(a) == double_bits(b); }

/* The text as C source, so that non-ASCII bytes show up as \xNN. */
static const char* quoted(const char* text) {
    static char buffer[4][4 * CASE_TEXT_MAX + 3];
    static int next;
    char* out = buffer[next++ & 3];
    char* p = out;
    *p++ = '"';
    for (const unsigned char* s = (const unsigned char*)text; *s && p < out + 4 * CASE_TEXT_MAX;
         ++s) {
        if (*s >= 32 && *s < 127 && *s != '"' && *s != '\\')
            *p++ = (char)*s;
        else
            p += sprintf(p, "\\x%02X", *s);
    }
    *p++ = '"';
    *p = '\0';
    return out;
}

/* ------------------------------------------------------------------------ */
/* The error catalogue, byte for byte in Windows-1252                       */

/* The text fehler() must give for a stored number. */
static const char* catalogue_text(unsigned number) {
    const size_t rows = EXPECTED_CATALOGUE_ROWS;
    for (size_t i = 0; i < rows; ++i)
        if (expected_catalogue[i].number == number) return expected_catalogue[i].text;
    return expected_catalogue[rows - 1].text;
}

static unsigned text_number(const char* text) {
    if (strlen(text) < 4 || text[3] != '>') return 1000;
    return (unsigned)(text[0] - '0') * 100 + (unsigned)(text[1] - '0') * 10 +
           (unsigned)(text[2] - '0');
}

/* ------------------------------------------------------------------------ */
/* Raw calls, slot by slot                                                  */

/*
 * raw_call(frame) calls frame->fn with the argument slots frame->slots[0 ..
 * count-1] laid out as the calling convention of the DLL has them, after
 * loading the marks into the registers the callee must preserve, and fills
 * frame->report.
 *
 * 32-bit (stdcall): `pad` zero dwords first (to move the stack alignment
 * through all four positions mod 16), then the 4-byte slots pushed right to
 * left; a double takes two slots, low half first.  Preserved: ebx, esi, edi.
 *
 * x64: every argument takes one 8-byte slot.  The first four go in rcx,
 * rdx, r8 and r9 and, with the same bits, in xmm0 to xmm3 (the callee reads
 * the one its parameter's type names); the rest lie on the stack above the
 * 32 bytes of home space, first argument lowest.  The stack is 16-byte
 * aligned at the call, as the convention demands; `pad` moves it by 16 bytes
 * at a time.  Preserved: rbx, rsi, rdi, r12 to r15 and xmm6 to xmm15 (their
 * low halves carry the marks).
 */
#if defined(_WIN64)
#define CALLEE_REMOVES(bytes) (0 * (bytes)) /* the caller owns the stack */
#define ALIGNMENTS 2
#define SAVED_REGISTERS 17
static const char* const saved_names[SAVED_REGISTERS] = {
    "rbx",  "rsi",  "rdi",   "r12",   "r13",   "r14",   "r15",   "xmm6", "xmm7",
    "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15"};
#else
#define CALLEE_REMOVES(bytes) (bytes)
#define ALIGNMENTS 4
#define SAVED_REGISTERS 3
static const char* const saved_names[SAVED_REGISTERS] = {"ebx", "esi", "edi"};
#endif

/* One argument slot: a machine word. */
typedef uintptr_t slot_t;

enum {
    REPORT_RESULT,  /* eax / rax */
    REPORT_REMOVED, /* bytes the callee took off the stack */
    REPORT_X87_CW,  /* x87 control word after the call */
    REPORT_MXCSR,   /* SSE control and status after the call */
    REPORT_X87_TAG, /* x87 tag word: 0xFFFF is an empty stack */
    REPORT_SAVED,   /* the preserved registers, in the order of saved_names */
    REPORT_SIZE = REPORT_SAVED + SAVED_REGISTERS
};

struct raw_frame {
    const void* fn;
    const slot_t* slots; /* at least four, zero beyond count */
    slot_t count;
    slot_t pad;
    const slot_t* marks; /* SAVED_REGISTERS values */
    slot_t report[REPORT_SIZE];
};

void raw_call(struct raw_frame* frame);

#if defined(_WIN64)
/* Field offsets: fn 0, slots 8, count 16, pad 24, marks 32, report 40. */
__asm__(
    ".text\n"
    ".globl raw_call\n"
    "raw_call:\n"
    "  pushq %rbp\n"
    "  movq  %rsp, %rbp\n"
    "  pushq %rbx\n"
    "  pushq %rsi\n"
    "  pushq %rdi\n"
    "  pushq %r12\n"
    "  pushq %r13\n"
    "  pushq %r14\n"
    "  pushq %r15\n"
    "  subq  $184, %rsp\n" /* -240(%rbp)..-81: xmm6-15; -64 frame; -72 rsp; -80 fn */
    "  movdqu %xmm6, -240(%rbp)\n"
    "  movdqu %xmm7, -224(%rbp)\n"
    "  movdqu %xmm8, -208(%rbp)\n"
    "  movdqu %xmm9, -192(%rbp)\n"
    "  movdqu %xmm10, -176(%rbp)\n"
    "  movdqu %xmm11, -160(%rbp)\n"
    "  movdqu %xmm12, -144(%rbp)\n"
    "  movdqu %xmm13, -128(%rbp)\n"
    "  movdqu %xmm14, -112(%rbp)\n"
    "  movdqu %xmm15, -96(%rbp)\n"
    "  andq  $-16, %rsp\n"
    "  movq  %rcx, -64(%rbp)\n"
    "  movq  0(%rcx), %rax\n"
    "  movq  %rax, -80(%rbp)\n"
    "  movq  24(%rcx), %rax\n" /* pad */
    "1:\n"
    "  testq %rax, %rax\n"
    "  jz    2f\n"
    "  pushq $0\n"
    "  pushq $0\n"
    "  decq  %rax\n"
    "  jmp   1b\n"
    "2:\n"
    "  movq  16(%rcx), %rax\n" /* count */
    "  movq  8(%rcx), %rdx\n"  /* slots */
    "  cmpq  $4, %rax\n"
    "  jbe   4f\n"
    "  testq $1, %rax\n" /* an odd number of stack slots: keep the alignment */
    "  jz    3f\n"
    "  pushq $0\n"
    "3:\n"
    "  cmpq  $4, %rax\n"
    "  jbe   4f\n"
    "  decq  %rax\n"
    "  pushq (%rdx,%rax,8)\n"
    "  jmp   3b\n"
    "4:\n"
    "  subq  $32, %rsp\n" /* home space of the four register arguments */
    "  movq  %rsp, -72(%rbp)\n"
    "  movq  8(%rcx), %r10\n"
    "  movq  32(%rcx), %r11\n"
    "  movq  0(%r10), %xmm0\n"
    "  movq  8(%r10), %xmm1\n"
    "  movq  16(%r10), %xmm2\n"
    "  movq  24(%r10), %xmm3\n"
    "  movq  0(%r11), %rbx\n"
    "  movq  8(%r11), %rsi\n"
    "  movq  16(%r11), %rdi\n"
    "  movq  24(%r11), %r12\n"
    "  movq  32(%r11), %r13\n"
    "  movq  40(%r11), %r14\n"
    "  movq  48(%r11), %r15\n"
    "  movq  56(%r11), %xmm6\n"
    "  movq  64(%r11), %xmm7\n"
    "  movq  72(%r11), %xmm8\n"
    "  movq  80(%r11), %xmm9\n"
    "  movq  88(%r11), %xmm10\n"
    "  movq  96(%r11), %xmm11\n"
    "  movq  104(%r11), %xmm12\n"
    "  movq  112(%r11), %xmm13\n"
    "  movq  120(%r11), %xmm14\n"
    "  movq  128(%r11), %xmm15\n"
    "  movq  0(%r10), %rcx\n"
    "  movq  8(%r10), %rdx\n"
    "  movq  16(%r10), %r8\n"
    "  movq  24(%r10), %r9\n"
    "  call  *-80(%rbp)\n"
    "  movq  -64(%rbp), %rcx\n"
    "  movq  %rax, 40(%rcx)\n"
    "  movq  %rsp, %rdx\n"
    "  subq  -72(%rbp), %rdx\n"
    "  movq  %rdx, 48(%rcx)\n"
    "  fnstcw 56(%rcx)\n"
    "  stmxcsr 64(%rcx)\n"
    "  subq  $32, %rsp\n"
    "  fnstenv (%rsp)\n"
    "  movl  8(%rsp), %edx\n"
    "  fldenv (%rsp)\n"
    "  addq  $32, %rsp\n"
    "  andl  $0xffff, %edx\n"
    "  movq  %rdx, 72(%rcx)\n"
    "  movq  %rbx, 80(%rcx)\n"
    "  movq  %rsi, 88(%rcx)\n"
    "  movq  %rdi, 96(%rcx)\n"
    "  movq  %r12, 104(%rcx)\n"
    "  movq  %r13, 112(%rcx)\n"
    "  movq  %r14, 120(%rcx)\n"
    "  movq  %r15, 128(%rcx)\n"
    "  movq  %xmm6, 136(%rcx)\n"
    "  movq  %xmm7, 144(%rcx)\n"
    "  movq  %xmm8, 152(%rcx)\n"
    "  movq  %xmm9, 160(%rcx)\n"
    "  movq  %xmm10, 168(%rcx)\n"
    "  movq  %xmm11, 176(%rcx)\n"
    "  movq  %xmm12, 184(%rcx)\n"
    "  movq  %xmm13, 192(%rcx)\n"
    "  movq  %xmm14, 200(%rcx)\n"
    "  movq  %xmm15, 208(%rcx)\n"
    "  movdqu -240(%rbp), %xmm6\n"
    "  movdqu -224(%rbp), %xmm7\n"
    "  movdqu -208(%rbp), %xmm8\n"
    "  movdqu -192(%rbp), %xmm9\n"
    "  movdqu -176(%rbp), %xmm10\n"
    "  movdqu -160(%rbp), %xmm11\n"
    "  movdqu -144(%rbp), %xmm12\n"
    "  movdqu -128(%rbp), %xmm13\n"
    "  movdqu -112(%rbp), %xmm14\n"
    "  movdqu -96(%rbp), %xmm15\n"
    "  leaq  -56(%rbp), %rsp\n"
    "  popq  %r15\n"
    "  popq  %r14\n"
    "  popq  %r13\n"
    "  popq  %r12\n"
    "  popq  %rdi\n"
    "  popq  %rsi\n"
    "  popq  %rbx\n"
    "  popq  %rbp\n"
    "  ret\n");

static const slot_t saved_marks[SAVED_REGISTERS] = {
    0x5EB05EB05EB05EB0u, 0x5151515151515151u, 0xD1D1D1D1D1D1D1D1u, 0x1212121212121212u,
    0x1313131313131313u, 0x1414141414141414u, 0x1515151515151515u, 0x6666666666666666u,
    0x7777777777777777u, 0x8888888888888888u, 0x9999999999999999u, 0xAAAAAAAAAAAAAAAAu,
    0xBBBBBBBBBBBBBBBBu, 0xCCCCCCCCCCCCCCCCu, 0xDDDDDDDDDDDDDDDDu, 0xEEEEEEEEEEEEEEEEu,
    0xFFFFFFFFFFFFFFF0u};
/* Garbage above the 16 bits of a number's slot. */
#define HIGH_GARBAGE 0xA5A5A5A5A5A50000u
#else
/* Field offsets: fn 0, slots 4, count 8, pad 12, marks 16, report 20. */
__asm__(
    ".text\n"
    ".globl _raw_call\n"
    "_raw_call:\n"
    "  pushl %ebp\n"
    "  movl  %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  subl  $4, %esp\n"       /* -16(%ebp): stack pointer at the call */
    "  movl  8(%ebp), %eax\n"  /* frame */
    "  movl  12(%eax), %ecx\n" /* pad */
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz    2f\n"
    "  pushl $0\n"
    "  decl  %ecx\n"
    "  jmp   1b\n"
    "2:\n"
    "  movl  8(%eax), %ecx\n" /* count */
    "  movl  4(%eax), %edx\n" /* slots */
    "3:\n"
    "  testl %ecx, %ecx\n"
    "  jz    4f\n"
    "  decl  %ecx\n"
    "  pushl (%edx,%ecx,4)\n"
    "  jmp   3b\n"
    "4:\n"
    "  movl  %esp, -16(%ebp)\n"
    "  movl  16(%eax), %edx\n" /* marks */
    "  movl  0(%edx), %ebx\n"
    "  movl  4(%edx), %esi\n"
    "  movl  8(%edx), %edi\n"
    "  movl  0(%eax), %eax\n"
    "  call  *%eax\n"
    "  movl  8(%ebp), %ecx\n"
    "  movl  %eax, 20(%ecx)\n"
    "  movl  %esp, %edx\n"
    "  subl  -16(%ebp), %edx\n"
    "  movl  %edx, 24(%ecx)\n"
    "  fnstcw 28(%ecx)\n"
    "  stmxcsr 32(%ecx)\n"
    "  subl  $28, %esp\n"
    "  fnstenv (%esp)\n"
    "  movl  8(%esp), %edx\n"
    "  fldenv (%esp)\n"
    "  andl  $0xffff, %edx\n"
    "  movl  %edx, 36(%ecx)\n"
    "  movl  %ebx, 40(%ecx)\n"
    "  movl  %esi, 44(%ecx)\n"
    "  movl  %edi, 48(%ecx)\n"
    "  leal  -12(%ebp), %esp\n"
    "  popl  %edi\n"
    "  popl  %esi\n"
    "  popl  %ebx\n"
    "  popl  %ebp\n"
    "  ret\n");

static const slot_t saved_marks[SAVED_REGISTERS] = {0x5EB05EB0u, 0x51515151u, 0xD1D1D1D1u};
#define HIGH_GARBAGE 0xA5A50000u
#endif

static uint16_t x87_control(void) {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

static uint32_t sse_control(void) {
    uint32_t csr;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));
    return csr;
}

/* Argument slots as a caller of the DLL lays them out. */
struct slots {
    slot_t slot[32];
    slot_t count;
};

static void put_double(struct slots* s, double d) {
    uint64_t bits = double_bits(d);
#if defined(_WIN64)
    s->slot[s->count++] = bits;
#else
    s->slot[s->count++] = (uint32_t)bits; /* low half first */
    s->slot[s->count++] = (uint32_t)(bits >> 32);
#endif
}

/* A 16-bit number with garbage in the rest of its slot. */
static void put_number(struct slots* s, unsigned n) { s->slot[s->count++] = HIGH_GARBAGE | n; }
static void put_pointer(struct slots* s, void* p) { s->slot[s->count++] = (slot_t)p; }

/* The slots of trans(9, 50, 1, 0, 0, eastOut, northOut, coordSystemOut, 0, 0, 0):
 * 52 bytes, garbage in the high halves of all six number slots. */
static void put_trans_9_50(struct slots* s, double* eastOut, double* northOut,
                           unsigned coordSystemOut) {
    memset(s, 0, sizeof *s);
    put_double(s, 9);
    put_double(s, 50);
    put_number(s, 1);
    put_number(s, 0);
    put_number(s, 0);
    put_pointer(s, eastOut);
    put_pointer(s, northOut);
    put_number(s, coordSystemOut);
    put_number(s, 0);
    put_number(s, 0);
    put_number(s, 0);
}

/* Calls through raw_call at every alignment; checks the convention and
 * returns the result register of the last call.  `stack_bytes` is what a
 * stdcall callee removes. */
static slot_t raw_checked(const char* name, const void* fn, const struct slots* s,
                          unsigned stack_bytes, void (*before_each)(void)) {
    slot_t result = 0;
    for (unsigned pad = 0; pad < ALIGNMENTS; ++pad) {
        struct raw_frame frame;
        memset(&frame, 0, sizeof frame);
        frame.fn = fn;
        frame.slots = s->slot;
        frame.count = s->count;
        frame.pad = pad;
        frame.marks = saved_marks;
        if (before_each) before_each();
        const uint16_t cw = x87_control();
        const uint32_t csr = sse_control();
        raw_call(&frame);
        const slot_t* report = frame.report;
        check(report[REPORT_REMOVED] == CALLEE_REMOVES(stack_bytes),
              "%s (stack shifted, pad %u) removed %u bytes, expected %u", name, pad,
              (unsigned)report[REPORT_REMOVED], (unsigned)CALLEE_REMOVES(stack_bytes));
        for (int k = 0; k < SAVED_REGISTERS; ++k)
            check(report[REPORT_SAVED + k] == saved_marks[k], "%s does not preserve %s", name,
                  saved_names[k]);
        check((uint16_t)report[REPORT_X87_CW] == cw, "%s changed the x87 control word %04x -> %04x",
              name, cw, (unsigned)report[REPORT_X87_CW]);
        check((uint32_t)report[REPORT_MXCSR] == csr, "%s changed MXCSR %08x -> %08x", name, csr,
              (unsigned)report[REPORT_MXCSR]);
        check(report[REPORT_X87_TAG] == 0xFFFF, "%s left values on the x87 stack (tag word %04x)",
              name, (unsigned)report[REPORT_X87_TAG]);
        if (pad > 0)
            check(report[REPORT_RESULT] == result || strcmp(name, "urheber") == 0,
                  "%s: result changes with the stack alignment", name);
        result = report[REPORT_RESULT];
    }
    return result;
}

/* ------------------------------------------------------------------------ */
/* Binding                                                                  */

static const char* const export_names[8] = {"trans",  "meritrans", "distanz", "transpar",
                                            "fehler", "bereich",   "version", "urheber"};

static void check_export_directory(HMODULE module) {
    const unsigned char* base = (const unsigned char*)module;
    const IMAGE_DOS_HEADER* dos = (const IMAGE_DOS_HEADER*)base;
    const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY* entry =
        &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
#if defined(_WIN64)
    check(nt->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64, "DLL is not for x86-64 (%04x)",
          nt->FileHeader.Machine);
#else
    check(nt->FileHeader.Machine == IMAGE_FILE_MACHINE_I386, "DLL is not for i386 (%04x)",
          nt->FileHeader.Machine);
#endif
    if (entry->VirtualAddress == 0) {
        check(0, "DLL has no export directory");
        return;
    }
    const IMAGE_EXPORT_DIRECTORY* exports =
        (const IMAGE_EXPORT_DIRECTORY*)(base + entry->VirtualAddress);
    const DWORD* names = (const DWORD*)(base + exports->AddressOfNames);
    check(exports->NumberOfNames == 8 && exports->NumberOfFunctions == 8,
          "DLL exports %lu names and %lu functions, expected 8 and 8",
          (unsigned long)exports->NumberOfNames, (unsigned long)exports->NumberOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* name = (const char*)(base + names[i]);
        int known = 0;
        for (int k = 0; k < 8; ++k) known |= strcmp(name, export_names[k]) == 0;
        check(known, "unexpected export \"%s\"", name);
    }
}

static HMODULE load(const char* path, struct ortula_api* api) {
    HMODULE module = LoadLibraryA(path);
    if (!module) {
        printf("FAIL: LoadLibrary(%s) failed, error %lu\n", path, (unsigned long)GetLastError());
        exit(1);
    }
    FARPROC fn[8];
    for (int k = 0; k < 8; ++k) {
        fn[k] = GetProcAddress(module, export_names[k]);
        if (!fn[k]) {
            printf("FAIL: GetProcAddress(\"%s\") failed\n", export_names[k]);
            exit(1);
        }
    }
    /* Plain names only, in the case given: no decorated or upper-case twins. */
    check(!GetProcAddress(module, "trans@52") && !GetProcAddress(module, "_trans@52") &&
              !GetProcAddress(module, "TRANS") && !GetProcAddress(module, "_fehler@0"),
          "decorated or upper-case names are exported as well");
    memcpy(&api->trans, &fn[0], sizeof fn[0]);
    memcpy(&api->meritrans, &fn[1], sizeof fn[1]);
    memcpy(&api->distanz, &fn[2], sizeof fn[2]);
    memcpy(&api->transpar, &fn[3], sizeof fn[3]);
    memcpy(&api->fehler, &fn[4], sizeof fn[4]);
    memcpy(&api->bereich, &fn[5], sizeof fn[5]);
    memcpy(&api->version, &fn[6], sizeof fn[6]);
    memcpy(&api->urheber, &fn[7], sizeof fn[7]);
    return module;
}

/* ------------------------------------------------------------------------ */
/* 1. The binary interface                                                  */

static const struct ortula_api* current;

static void switch_range_tests_off(void) { current->bereich(0); }

/* The point (9, 50) in GK3 strip 3 and the related values used below come
 * from the textbook cases of the projection: 3500000 / 5540279.542. */
static void check_calling_convention(const struct ortula_api* api) {
    double x, y, rx, ry;
    struct slots s;
    uint32_t eax; /* a logical result: 32 bits, the rest of rax is undefined */
    slot_t text;
    current = api;

    /* trans: 52 bytes; garbage in the high halves of all six number slots */
    api->trans(9, 50, 1, 0, 0, &x, &y, 2, 0, 0, 0);
    put_trans_9_50(&s, &rx, &ry, 2);
    eax = (uint32_t)raw_checked("trans", (const void*)api->trans, &s, 52, NULL);
    check(eax == 1 && same_bits(rx, x) && same_bits(ry, y),
          "trans through raw slots: result %u (%.17g, %.17g), typed call (%.17g, %.17g)", eax, rx,
          ry, x, y);

    /* failing trans: the logical result is 0 in all 32 bits */
    put_trans_9_50(&s, &rx, &ry, 7);
    eax = (uint32_t)raw_checked("trans", (const void*)api->trans, &s, 52, NULL);
    check(eax == 0, "failing trans returned %08x, expected 0", eax);
    check(text_number(api->fehler()) == 92, "failing raw trans did not store 092");

    /* meritrans: 36 bytes */
    api->meritrans(4595060.257, 5819301.806, &x, &y, 2, 0, 5);
    memset(&s, 0, sizeof s);
    put_double(&s, 4595060.257);
    put_double(&s, 5819301.806);
    put_pointer(&s, &rx);
    put_pointer(&s, &ry);
    put_number(&s, 2);
    put_number(&s, 0);
    put_number(&s, 5);
    eax = (uint32_t)raw_checked("meritrans", (const void*)api->meritrans, &s, 36, NULL);
    check(eax == 1 && same_bits(rx, x) && same_bits(ry, y),
          "meritrans through raw slots differs from the typed call");

    /* distanz: 44 bytes */
    api->distanz(10, 50, 10, 51, &x, 1, 0);
    memset(&s, 0, sizeof s);
    put_double(&s, 10);
    put_double(&s, 50);
    put_double(&s, 10);
    put_double(&s, 51);
    put_pointer(&s, &rx);
    put_number(&s, 1);
    put_number(&s, 0);
    eax = (uint32_t)raw_checked("distanz", (const void*)api->distanz, &s, 44, NULL);
    check(eax == 1 && same_bits(rx, x), "distanz through raw slots differs from the typed call");

    /* transpar: 88 bytes; rejected (scale 1.2), so the user datum stays absent */
    {
        static const double rejected[11] = {BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 582, 105,
                                            414,      -1.04,    -0.35,   3.08,    1.2};
        memset(&s, 0, sizeof s);
        for (int k = 0; k < 11; ++k) put_double(&s, rejected[k]);
        eax = (uint32_t)raw_checked("transpar", (const void*)api->transpar, &s, 88, NULL);
        check(eax == 0, "transpar with scale 1.2 returned %08x", eax);
        check(text_number(api->fehler()) == 105, "raw transpar did not store 105");
    }

    /* fehler, version, urheber: no arguments */
    memset(&s, 0, sizeof s);
    text = raw_checked("fehler", (const void*)api->fehler, &s, 0, NULL);
    check(strcmp((const char*)text, catalogue_text(0)) == 0, "raw fehler: %s",
          quoted((const char*)text));
    text = raw_checked("version", (const void*)api->version, &s, 0, NULL);
    check(strcmp((const char*)text, "4.21") == 0, "raw version: %s", quoted((const char*)text));
    text = raw_checked("urheber", (const void*)api->urheber, &s, 0, NULL);
    check(text != 0 && strcmp((const char*)text, api->urheber()) == 0,
          "raw urheber differs from the typed call");

    /* bereich: 4 bytes; slot 0xA5A50000 holds 0 (off), 0xA5A50001 holds 1 */
    api->bereich(1);
    memset(&s, 0, sizeof s);
    put_number(&s, 0);
    eax = (uint32_t)raw_checked("bereich", (const void*)api->bereich, &s, 4, NULL);
    check(eax == 1, "bereich returned %08x", eax);
    x = y = -1;
    check(api->trans(180.5, 50, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 1,
          "bereich(0xA5A50000) did not switch the range tests off");
    memset(&s, 0, sizeof s);
    put_number(&s, 1);
    eax =
        (uint32_t)raw_checked("bereich", (const void*)api->bereich, &s, 4, switch_range_tests_off);
    check(eax == 1, "bereich returned %08x", eax);
    check(api->trans(180.5, 50, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 0 &&
              text_number(api->fehler()) == 508,
          "bereich(0xA5A50001) did not switch the range tests on");
    api->bereich(0);
}

/* 16-bit numbers in whole slots: callers declare them as wider values (VB
 * Long, a C int; on x64 any register or 8-byte stack slot); only the low 16
 * bits count, so 65538 is 2.  On x64 the upper half of each slot carries
 * garbage as well. */
#if defined(_WIN64)
#define WIDE(v) ((slot_t)(v) | 0x5A5A5A5A00000000u)
#else
#define WIDE(v) ((slot_t)(v))
#endif
typedef ortula_logical(ORTULA_CALL* trans_slots)(double, double, slot_t, slot_t, slot_t, double*,
                                                 double*, slot_t, slot_t, slot_t, slot_t);
typedef ortula_logical(ORTULA_CALL* meritrans_slots)(double, double, double*, double*, slot_t,
                                                     slot_t, slot_t);
typedef ortula_logical(ORTULA_CALL* distanz_slots)(double, double, double, double, double*, slot_t,
                                                   slot_t);
typedef ortula_logical(ORTULA_CALL* bereich_slots)(slot_t);

static void check_slot_rule(const struct ortula_api* api) {
    trans_slots wide_trans;
    meritrans_slots wide_meritrans;
    distanz_slots wide_distanz;
    bereich_slots wide_bereich;
    memcpy(&wide_trans, &api->trans, sizeof wide_trans);
    memcpy(&wide_meritrans, &api->meritrans, sizeof wide_meritrans);
    memcpy(&wide_distanz, &api->distanz, sizeof wide_distanz);
    memcpy(&wide_bereich, &api->bereich, sizeof wide_bereich);
    double x, y, rx, ry;

    api->trans(9, 50, 1, 0, 0, &x, &y, 2, 0, 0, 0);
    check(wide_trans(9, 50, WIDE(65537), WIDE(65536), WIDE(65536), &rx, &ry, WIDE(65538),
                     WIDE(65536), WIDE(65536), WIDE(65536)) == 1 &&
              same_bits(rx, x) && same_bits(ry, y),
          "trans with coordSystemOut slot 65538 is not read as 2");
    check(wide_trans(9, 50, WIDE(1), WIDE(0), WIDE(0), &rx, &ry, WIDE(65536 + 6), WIDE(0), WIDE(0),
                     WIDE(0)) == 0 &&
              text_number(api->fehler()) == 92,
          "trans with coordSystemOut slot 65542 is not read as 6 (092)");
    api->trans(9.5, 50.25, 1, 0, 0, &x, &y, 1, 0, 1, 0);
    check(wide_trans(9.5, 50.25, WIDE(1), WIDE(0), WIDE(0x10000), &rx, &ry, WIDE(1), WIDE(0),
                     WIDE(0x20001), WIDE(0)) == 1 &&
              same_bits(rx, x) && same_bits(ry, y),
          "trans angle-format slots: high halves are read");

    api->meritrans(4595060.257, 5819301.806, &x, &y, 2, 0, 5);
    check(wide_meritrans(4595060.257, 5819301.806, &rx, &ry, WIDE(65538), WIDE(0xFFFF0000u),
                         WIDE(65541)) == 1 &&
              same_bits(rx, x) && same_bits(ry, y),
          "meritrans with slots 65538 / 0xFFFF0000 / 65541 is not read as 2 / 0 / 5");

    api->distanz(10, 50, 11, 51, &x, 4, 0);
    check(wide_distanz(10, 50, 11, 51, &rx, WIDE(65540), WIDE(65536)) == 1 && same_bits(rx, x),
          "distanz with slots 65540 / 65536 is not read as 4 / 0");

    api->bereich(1);
    check(wide_bereich(WIDE(65536)) == 1, "bereich(65536) did not return 1");
    check(api->trans(180.5, 50, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 1,
          "bereich slot 65536 is not read as 0 (tests still on)");
    api->fehler();
}

/* ------------------------------------------------------------------------ */
/* 2. Module state                                                          */

static void check_texts(const struct ortula_api* api) {
    const char* v1 = api->version();
    check(strcmp(v1, "4.21") == 0, "version() is %s", quoted(v1));
    check(strcmp(api->version(), "4.21") == 0, "second version() differs");

    const char* notice = api->urheber();
    int lines = 1, bare = 0;
    for (const char* p = notice; *p; ++p) {
        if (p[0] == '\r' && p[1] == '\n')
            ++lines, ++p;
        else if (*p == '\r' || *p == '\n')
            ++bare;
    }
    size_t len = strlen(notice);
    check(lines == 4 && bare == 0 && len > 2 && notice[len - 1] != '\n' &&
              strstr(notice, "\r\n\r\n") == NULL && notice[0] != '\r',
          "urheber() is not four non-empty lines joined by CR LF: %s", quoted(notice));
}

/* Calls fehler() and checks the text of the expected number. */
static void expect_error(const struct ortula_api* api, unsigned number, const char* what) {
    const char* text = api->fehler();
    check(strcmp(text, catalogue_text(number)) == 0, "%s: fehler() gave %s, expected %s", what,
          quoted(text), quoted(catalogue_text(number)));
}

static void check_state_rules(const struct ortula_api* api) {
    double x = 1.5, y = -2.5;

    /* A failure leaves the outputs alone; fehler() clears the number. */
    check(api->trans(9, 50, 1, 0, 0, &x, &y, 7, 0, 0, 0) == 0, "trans to system 7 succeeded");
    check(same_bits(x, 1.5) && same_bits(y, -2.5), "failed trans wrote its outputs");
    expect_error(api, 92, "failed trans");
    expect_error(api, 0, "second fehler()");

    /* A success never clears a stored failure. */
    api->trans(9, 50, 1, 0, 0, &x, &y, 7, 0, 0, 0);
    check(api->trans(9, 50, 1, 0, 0, &x, &y, 2, 0, 0, 0) == 1, "trans to GK3 failed");
    check(api->meritrans(4595060.257, 5819301.806, &x, &y, 2, 0, 5) == 1, "meritrans failed");
    check(api->distanz(10, 50, 11, 51, &x, 1, 0) == 1, "distanz failed");
    check(api->bereich(0) == 1, "bereich(0) did not return 1");
    expect_error(api, 92, "failure followed by successes");

    /* Two failures: only the second is reported. */
    api->trans(9, 50, 1, 0, 0, &x, &y, 7, 0, 0, 0);
    api->meritrans(4595060.257, 5819301.806, &x, &y, 6, 0, 0);
    expect_error(api, 82, "two failures in a row");

    /* Numbers without a text of their own. */
    api->distanz(10, 50, 11, 51, &x, 102, 0);
    expect_error(api, 999, "ellipsoid 102 before transpar (060)");

    /* Range switch: off after loading; 1, 2 and 65535 switch it on; it
     * leaves a stored number alone. */
    check(api->trans(200, 95, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 1,
          "range tests off: far point refused");
    static const unsigned on[] = {1, 2, 65535};
    for (int k = 0; k < 3; ++k) {
        api->trans(9, 50, 1, 0, 0, &x, &y, 7, 0, 0, 0);
        check(api->bereich((ortula_number)on[k]) == 1, "bereich(%u) did not return 1", on[k]);
        expect_error(api, 92, "bereich must not touch the stored number");
        x = 3.25;
        check(api->trans(200, 50, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 0 && same_bits(x, 3.25),
              "bereich(%u): far point accepted or output written", on[k]);
        expect_error(api, 508, "longitude 200 with the tests on");
    }
    api->trans(95960, 500000, 1, 0, 1, &x, &y, 2, 0, 0, 0);
    expect_error(api, 505, "packed longitude with 60 seconds");
    check(api->bereich(0) == 1, "bereich(0) did not return 1");
    check(api->trans(200, 95, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 1,
          "bereich(0) did not switch the tests off");
    expect_error(api, 0, "range checks passed");

    /* User datum: absent until a transpar succeeds; a rejected set changes
     * nothing; then reference 100 computes exactly what 1 -> 4 computes. */
    double ux, uy, bx, by;
    check(api->trans(9, 51, 1, 100, 0, &x, &y, 1, 0, 0, 0) == 0, "user datum before transpar");
    expect_error(api, 61, "reference 100 before transpar");
    check(api->transpar(BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 582.0, 105.0, 414.0, -1.04, -0.35,
                        3.08, 1.2) == 0,
          "transpar with scale 1.2 accepted");
    expect_error(api, 105, "transpar scale 1.2");
    check(api->transpar(6329999, BESSEL_B, GRS80_A, GRS80_B, 582.0, 105.0, 414.0, -1.04, -0.35,
                        3.08, 1.2) == 0,
          "transpar with a bad semi-axis accepted");
    expect_error(api, 102, "transpar bad semi-axis and scale");
    check(api->trans(9, 51, 1, 100, 0, &x, &y, 1, 0, 0, 0) == 0,
          "rejected transpar stored a user datum");
    expect_error(api, 61, "reference 100 after rejected sets");
    check(api->transpar(BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 582.0, 105.0, 414.0, -1.04, -0.35,
                        3.08, 1.0000083) == 1,
          "transpar of the datum-1 parameters refused");
    check(api->trans(9, 51, 1, 100, 0, &ux, &uy, 1, 0, 0, 0) == 1 &&
              api->trans(9, 51, 1, 1, 0, &bx, &by, 1, 4, 0, 0) == 1 && same_bits(ux, bx) &&
              same_bits(uy, by),
          "user datum (%.17g, %.17g) differs from 1 -> 4 (%.17g, %.17g)", ux, uy, bx, by);
    check(api->transpar(BESSEL_A, BESSEL_B, GRS80_A, GRS80_B, 1, 2, 3, 1, 2, 3, 0.5) == 0,
          "transpar with scale 0.5 accepted");
    check(api->trans(9, 51, 1, 100, 0, &x, &y, 1, 0, 0, 0) == 1 && same_bits(x, ux) &&
              same_bits(y, uy),
          "rejected transpar changed the stored user datum");
    expect_error(api, 105, "transpar scale 0.5");
}

/* A few absolute values, to the millimetre or 1e-9 degree: the textbook
 * cases of the Gauss-Krueger, UTM and BMN projections, the meridian and
 * equator degree (b / rho, a / rho) and the Bessel -> GRS 80 shift. */
static void check_known_values(const struct ortula_api* api) {
    static const struct {
        double e, n;
        unsigned csIn, refIn, fmtIn, csOut, refOut, fmtOut, strip;
        double x, y, tolerance;
        const char* what;
    } known[] = {
        {9, 50, 1, 0, 0, 2, 0, 0, 0, 3500000.000, 5540279.542, 5e-4, "geo -> GK3"},
        {90000, 500000, 1, 0, 1, 2, 0, 0, 0, 3500000.000, 5540279.542, 5e-4, "packed -> GK3"},
        {10, 52, 1, 0, 0, 2, 0, 0, 0, 3568668.781, 5763222.909, 5e-4, "geo -> GK3 off-centre"},
        {10.5, 50, 1, 0, 0, 2, 0, 0, 0, 3607528.402, 5541357.896, 5e-4, "half-way -> strip 3"},
        {-4, 50, 1, 0, 0, 2, 0, 0, 0, 998409.190, 0, -1, "west of Greenwich"},
        {9.5, 50.25, 1, 0, 0, 1, 0, 1, 0, 93000, 501500, 0, "decimal -> packed"},
        {13.3333333333333, 47.5, 1, 99, 0, 5, 0, 0, 0, 450000.000, 262298.750, 5e-4, "BMN"},
        {9, 50, 1, 10, 0, 3, 10, 0, 0, 32500000.000, 5538630.703, 5e-4, "UTM 32"},
        {9, -30, 1, 10, 0, 3, 10, 0, 0, 32500000.000, -3318785.353, 5e-4, "UTM south"},
        {4595060.257, 5819301.806, 2, 0, 0, 2, 0, 0, 5, 5391360.561, 5819583.910, 5e-4,
         "GK3 strip 4 -> 5"},
        {4595060.257, 5819301.806, 2, 0, 0, 2, 0, 0, 3, 3798692.474, 5827487.110, 5e-4,
         "GK3 strip 4 -> 3"},
        {32858256.374, 5550619.382, 3, 10, 0, 3, 10, 0, 0, 33428333.572, 5539109.914, 5e-4,
         "UTM 32 -> 33"},
        {9, 51, 1, 1, 0, 1, 4, 0, 0, 8.998956342, 50.998744329, 5e-10, "datum 1 -> 4"},
        {14, 47.5, 1, 5, 0, 1, 4, 0, 0, 13.999170109, 47.499503151, 5e-10, "datum 5 -> 4"},
        {14, 47.5, 1, 4, 0, 1, 5, 0, 0, 14.000830004, 47.500496913, 5e-10, "datum 4 -> 5"},
    };
    for (size_t i = 0; i < sizeof known / sizeof *known; ++i) {
        double x = 0, y = 0;
        int ok = api->trans(known[i].e, known[i].n, (ortula_number)known[i].csIn,
                            (ortula_number)known[i].refIn, (ortula_number)known[i].fmtIn, &x, &y,
                            (ortula_number)known[i].csOut, (ortula_number)known[i].refOut,
                            (ortula_number)known[i].fmtOut, (ortula_number)known[i].strip);
        int good = ok == 1;
        if (known[i].tolerance < 0)
            good = good && fabs(x - known[i].x) <= 5e-4;
        else
            good = good && fabs(x - known[i].x) <= known[i].tolerance &&
                   fabs(y - known[i].y) <= known[i].tolerance;
        check(good, "%s: got %d (%.10f, %.10f), expected (%.10f, %.10f)", known[i].what, ok, x, y,
              known[i].x, known[i].y);
    }
    double d = 0;
    check(api->distanz(10, 50, 10, 51, &d, 1, 0) == 1 && fabs(d - 110934.505) <= 5e-4,
          "meridian degree on Bessel: %.6f", d);
    check(api->distanz(0, 0, 1, 0, &d, 4, 0) == 1 && fabs(d - 111319.491) <= 5e-4,
          "equator degree on GRS 80: %.6f", d);
    check(api->distanz(10, 50, 10, 50, &d, 1, 0) == 1 && d == 0, "identical points: %.17g", d);
    api->fehler();
}

/* ------------------------------------------------------------------------ */
/* 3. The shared cases against the Linux build                              */

static void describe_case(const struct ortula_case* c) {
    static const char* const names[] = {"trans", "meritrans", "distanz", "transpar", "bereich"};
    printf("      %s(", c->op <= OP_BEREICH ? names[c->op] : "?");
    switch (c->op) {
        case OP_TRANS:
            printf("%.17g, %.17g, %u, %u, %u, -> %u, %u, %u, strip %u", c->value[0], c->value[1],
                   c->number[0], c->number[1], c->number[2], c->number[3], c->number[4],
                   c->number[5], c->number[6]);
            break;
        case OP_MERITRANS:
            printf("%.17g, %.17g, %u, %u, strip %u", c->value[0], c->value[1], c->number[0],
                   c->number[1], c->number[2]);
            break;
        case OP_DISTANZ:
            printf("%.17g, %.17g, %.17g, %.17g, %u, %u", c->value[0], c->value[1], c->value[2],
                   c->value[3], c->number[0], c->number[1]);
            break;
        default:
            break;
    }
    printf(")  [%s]\n", c->note);
}

struct tally {
    unsigned cases, identical, tolerated, rounding, non_finite, different;
    double worst_metres, worst_degrees, worst_ulps;
};

static void compare_with_linux(const struct ortula_api* api, const char* reference_path) {
    FILE* file = fopen(reference_path, "r");
    if (!file) {
        check(0, "cannot open the Linux results %s", reference_path);
        return;
    }
    size_t count = build_cases(NULL, 0);
    struct ortula_case* cases = calloc(count, sizeof *cases);
    build_cases(cases, count);

    struct tally by_op[OP_BEREICH + 1];
    memset(by_op, 0, sizeof by_op);
    unsigned reported = 0;
    size_t read = 0;
    for (size_t i = 0; i < count; ++i) {
        const struct ortula_case* c = &cases[i];
        struct case_result dll, native;
        size_t index;
        run_case(api, c, &dll);
        if (!read_result(file, &index, &native) || index != i) {
            check(0, "Linux results end or are out of step at case %u", (unsigned)i);
            break;
        }
        ++read;

        struct tally* t = &by_op[c->op];
        ++t->cases;
        enum agreement agree = IDENTICAL;
        int text_ok = strcmp(dll.text, native.text) == 0;
        unsigned number = text_number(dll.text);
        int catalogue_ok = strcmp(dll.text, catalogue_text(number)) == 0 &&
                           (dll.ok == 1 ? number == 0 : number != 0);
        int untouched_ok = dll.ok != 0 || (same_bits(dll.out[0], CASE_UNTOUCHED) &&
                                           same_bits(dll.out[1], CASE_UNTOUCHED));
        int logical_ok = dll.ok == native.ok && (dll.ok == 0 || dll.ok == 1);
        if (!text_ok || !catalogue_ok || !untouched_ok || !logical_ok) agree = DIFFERENT;
        for (int k = 0; k < 2; ++k) {
            enum output_kind kind = case_output_kind(c, k);
            double deviation, ulps;
            enum agreement r = compare_output(kind, dll.out[k], native.out[k], &deviation, &ulps);
            if (r < agree) agree = r;
            if (r != TOLERATED && r != ROUNDING) continue;
            if (kind == KIND_METRES && deviation > t->worst_metres) t->worst_metres = deviation;
            if (kind != KIND_METRES && deviation > t->worst_degrees) t->worst_degrees = deviation;
            if (ulps > t->worst_ulps) t->worst_ulps = ulps;
        }
        switch (agree) {
            case IDENTICAL:
                ++t->identical;
                break;
            case TOLERATED:
                ++t->tolerated;
                break;
            case ROUNDING:
                ++t->rounding;
                break;
            case NON_FINITE:
                ++t->non_finite;
                break;
            default:
                ++t->different;
                break;
        }
        if (agree == NON_FINITE) {
            printf("note: case %u gives no number on either side, but not the same one\n",
                   (unsigned)i);
            describe_case(c);
            printf("      DLL (%.17g, %.17g), Linux (%.17g, %.17g)\n", dll.out[0], dll.out[1],
                   native.out[0], native.out[1]);
        }

        check(agree != DIFFERENT, "case %u differs from Linux", (unsigned)i);
        if (agree == DIFFERENT && reported++ < 25) {
            describe_case(c);
            printf("      DLL:   %d (%.17g, %.17g) %s\n", (int)dll.ok, dll.out[0], dll.out[1],
                   quoted(dll.text));
            printf("      Linux: %d (%.17g, %.17g) %s\n", (int)native.ok, native.out[0],
                   native.out[1], quoted(native.text));
            if (!catalogue_ok) printf("      text or logical result breaks the catalogue\n");
            if (!untouched_ok) printf("      failed call wrote its outputs\n");
        }
    }
    struct case_result extra;
    size_t extra_index;
    check(read < count || !read_result(file, &extra_index, &extra),
          "Linux results have more lines than the %u cases", (unsigned)count);
    fclose(file);
    free(cases);

    static const char* const names[] = {"trans", "meritrans", "distanz", "transpar", "bereich"};
    struct tally all;
    memset(&all, 0, sizeof all);
    printf(
        "\nDLL against Linux, %u cases: bit for bit; within %g m or %g degrees; "
        "within %d ulps only; no number on both sides; different\n",
        (unsigned)count, METRES_TOLERANCE, DEGREES_TOLERANCE, MAX_ULPS);
    printf("  %-10s %6s %8s %8s %6s %6s %6s %12s %12s %6s\n", "function", "cases", "bitwise",
           "within", "ulps", "nan", "diff", "worst m", "worst deg", "ulps");
    for (int op = 0; op <= OP_BEREICH; ++op) {
        const struct tally* t = &by_op[op];
        printf("  %-10s %6u %8u %8u %6u %6u %6u %12.3g %12.3g %6.2g\n", names[op], t->cases,
               t->identical, t->tolerated, t->rounding, t->non_finite, t->different,
               t->worst_metres, t->worst_degrees, t->worst_ulps);
        all.cases += t->cases;
        all.identical += t->identical;
        all.tolerated += t->tolerated;
        all.rounding += t->rounding;
        all.non_finite += t->non_finite;
        all.different += t->different;
    }
    printf("  %-10s %6u %8u %8u %6u %6u %6u\n", "all", all.cases, all.identical, all.tolerated,
           all.rounding, all.non_finite, all.different);
}

/* ------------------------------------------------------------------------ */

int main(int argc, char** argv) {
    setvbuf(stdout, NULL, _IONBF, 0); /* keep every line if a call crashes */
    if (argc != 3) {
        printf("usage: client ORTULA32.DLL|ORTULA64.DLL linux-results.txt\n");
        return 2;
    }
    char path[MAX_PATH];
    if (!GetFullPathNameA(argv[1], sizeof path, path, NULL)) {
        printf("FAIL: bad DLL path %s\n", argv[1]);
        return 1;
    }
    printf("client: %s\n", path);

    /* First load: the interface and the state rules. */
    struct ortula_api api;
    HMODULE module = load(path, &api);
    expect_error(&api, 0, "first call after loading"); /* must stay the first call */
    check_export_directory(module);
    check_texts(&api);
    check_calling_convention(&api);
    check_slot_rule(&api);
    check_state_rules(&api);
    check_known_values(&api);
    printf("interface and state: %u checks, %u failed\n", checks_run, checks_failed);

    /* Unloading ends the state; the next load starts afresh: no stored
     * error, range tests off, no user datum. */
    check(FreeLibrary(module) != 0, "FreeLibrary failed");
    check(GetModuleHandleA(path) == NULL, "DLL still loaded after FreeLibrary");
    module = load(path, &api);
    expect_error(&api, 0, "first call after reloading");
    double x, y;
    check(api.trans(200, 95, 1, 0, 0, &x, &y, 1, 0, 0, 0) == 1, "range tests on after reloading");
    check(api.trans(9, 51, 1, 100, 0, &x, &y, 1, 0, 0, 0) == 0, "user datum survived unloading");
    expect_error(&api, 61, "user datum after reloading");

    /* Second load, state as after loading: the shared cases. */
    compare_with_linux(&api, argv[2]);
    FreeLibrary(module);

    printf("\n%u checks, %u failed\n", checks_run, checks_failed);
    printf(checks_failed ? "FAILED\n" : "PASSED\n");
    return checks_failed ? 1 : 0;
}
