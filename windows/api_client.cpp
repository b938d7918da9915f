// api_client -- Windows test client of ortula.dll, run under Wine by
// windows/test.  Built with ortula.h as any caller is (the functions
// imported through libortula.dll.a), from the same sources as the Linux
// tests of the reentrant interface (tests/api_calls.h, tests/api_threads.h).
//
//   api_client.exe <result file of api_reference>
//
// It checks
//  1. that the functions come from ortula.dll (loaded with the program);
//  2. the rows of api_cases.h against the Linux build: the same error
//     numbers, strips and texts, and outputs within the last-bit rule of
//     last_bit.h (as for ORTULA32.DLL and ORTULA64.DLL), with how many agree
//     bit for bit;
//  3. eight threads at once on shared and own contexts (the threads test of
//     the Linux suite): every outcome bit-identical to the same calls made
//     one after another on one thread.
// Every failed check is printed; the exit status is 1 when any failed.
#include <windows.h>

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/api_threads.h"
#include "api_cases.h"
#include "ortula.h"

namespace {

using ortula_windows::ApiRow;
using ortula_windows::RowSource;

unsigned checksRun = 0;
unsigned checksFailed = 0;

void check(bool ok, const char* format, ...) {
    ++checksRun;
    if (ok) return;
    ++checksFailed;
    va_list args;
    va_start(args, format);
    std::printf("FAIL: ");
    std::vprintf(format, args);
    std::printf("\n");
    va_end(args);
}

// The text as C source, so that non-ASCII bytes show up as \xNN.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char ch : text) {
        char buffer[8];
        if (ch >= 32 && ch < 127 && ch != '"' && ch != '\\')
            out += static_cast<char>(ch);
        else {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", ch);
            out += buffer;
        }
    }
    return out + "\"";
}

// 1. The functions are those of ortula.dll, not copies linked in.
void checkImports() {
    HMODULE dll = GetModuleHandleA("ortula.dll");
    check(dll != nullptr, "ortula.dll is not loaded with the program");
    HMODULE owner = nullptr;
    const BOOL found = GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&ortula_trans), &owner);
    check(found && owner == dll, "ortula_trans does not lie in ortula.dll");
    char path[MAX_PATH] = "";
    if (dll) GetModuleFileNameA(dll, path, sizeof path);
    std::printf("api_client: %s, ortula %s\n", path, ortula_version());
}

// 2. The rows against the Linux build.
//
// Points that the library's own range or plausibility tests refuse (an
// easting of 40000 km, a result forced into a strip on the far side of the
// globe) are converted all the same when those tests are off, and the
// series then multiply the last bits in which the runtimes' sine, cosine
// and arc tangent may differ by powers of the distance from the meridian.
// Their outputs count apart ("outside"): error numbers, strips and texts
// still the same, and each output within OUTSIDE_RELATIVE of its size.
constexpr double OUTSIDE_RELATIVE = 1e-11;

struct Tally {
    unsigned rows = 0, identical = 0, tolerated = 0, rounding = 0, nonFinite = 0, outside = 0,
             different = 0;
    double worstMetres = 0, worstDegrees = 0, worstUlps = 0, worstRelative = 0;
};

// The deviation of two outputs relative to the larger, for points outside
// every area; 0 when they are the same bits or both no number.
double relativeDeviation(double dll, double native) {
    if (std::memcmp(&dll, &native, sizeof dll) == 0) return 0;
    if (!std::isfinite(dll) || !std::isfinite(native))
        return std::isfinite(dll) == std::isfinite(native) ? 0 : INFINITY;
    const double size = std::fmax(std::fabs(dll), std::fabs(native));
    return std::fabs(dll - native) / size;
}

void describe(const ApiRow& row, const char* side) {
    std::printf("      %-6s error %d strip %u (%.17g, %.17g) %s\n", side, row.error, row.strip,
                row.x, row.y, quoted(row.text).c_str());
}

void compareWithLinux(const char* referencePath) {
    std::FILE* file = std::fopen(referencePath, "r");
    if (!file) {
        check(false, "cannot open the Linux results %s", referencePath);
        return;
    }
    const std::vector<ApiRow> rows = ortula_windows::makeApiRows();
    Tally bySource[ortula_windows::kRowSources];
    unsigned reported = 0;
    std::size_t read = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ApiRow& dll = rows[i];
        ApiRow native = dll;
        std::size_t index;
        if (!ortula_windows::readRow(file, index, native) || index != i) {
            check(false, "Linux results end or are out of step at row %u",
                  static_cast<unsigned>(i));
            break;
        }
        ++read;

        Tally& t = bySource[static_cast<int>(dll.source)];
        ++t.rows;
        agreement agree = IDENTICAL;
        const bool sameNumbers =
            dll.error == native.error && dll.strip == native.strip && dll.text == native.text;
        if (!sameNumbers) agree = DIFFERENT;
        const output_kind kinds[2] = {dll.xKind, dll.yKind};
        const double mine[2] = {dll.x, dll.y}, theirs[2] = {native.x, native.y};
        for (int k = 0; k < 2; ++k) {
            double deviation, ulps;
            const agreement r = compare_output(kinds[k], mine[k], theirs[k], &deviation, &ulps);
            if (r < agree) agree = r;
            if (r != TOLERATED && r != ROUNDING) continue;
            if (kinds[k] == KIND_METRES && deviation > t.worstMetres) t.worstMetres = deviation;
            if (kinds[k] != KIND_METRES && deviation > t.worstDegrees) t.worstDegrees = deviation;
            if (ulps > t.worstUlps) t.worstUlps = ulps;
        }
        bool outside = false;
        if (agree == DIFFERENT && sameNumbers && dll.outside) {
            const double relative =
                std::fmax(relativeDeviation(dll.x, native.x), relativeDeviation(dll.y, native.y));
            outside = relative <= OUTSIDE_RELATIVE;
            if (outside && relative > t.worstRelative) t.worstRelative = relative;
        }
        switch (outside ? NON_FINITE : agree) {
            case NON_FINITE:
                ++(outside ? t.outside : t.nonFinite);
                break;
            case IDENTICAL:
                ++t.identical;
                break;
            case TOLERATED:
                ++t.tolerated;
                break;
            case ROUNDING:
                ++t.rounding;
                break;
            default:
                ++t.different;
                break;
        }
        if (outside) agree = NON_FINITE;
        if (agree == NON_FINITE || (agree == DIFFERENT && reported < 25)) {
            std::printf("%s: row %u, %s of mixed call %u%s\n",
                        agree == NON_FINITE ? "note" : "differs", static_cast<unsigned>(i),
                        ortula_windows::rowSourceName(dll.source), static_cast<unsigned>(dll.call),
                        dll.outside ? " (outside every area)" : "");
            describe(dll, "DLL:");
            describe(native, "Linux:");
        }
        if (agree == DIFFERENT) ++reported;
        check(agree != DIFFERENT, "row %u differs from Linux", static_cast<unsigned>(i));
    }
    ApiRow extra;
    std::size_t extraIndex;
    check(read < rows.size() || !ortula_windows::readRow(file, extraIndex, extra),
          "Linux results have more lines than the %u rows", static_cast<unsigned>(rows.size()));
    std::fclose(file);

    std::printf(
        "\nortula.dll against Linux, %u rows: bit for bit; within %g m or %g degrees; "
        "within %d ulps only; no number on both sides; outside every area, within %g of the "
        "value; different\n",
        static_cast<unsigned>(rows.size()), METRES_TOLERANCE, DEGREES_TOLERANCE, MAX_ULPS,
        OUTSIDE_RELATIVE);
    std::printf("  %-10s %6s %8s %8s %6s %6s %7s %6s %12s %12s %6s %10s\n", "function", "cases",
                "bitwise", "within", "ulps", "nan", "outside", "diff", "worst m", "worst deg",
                "ulps", "outside");
    Tally all;
    for (int s = 0; s < ortula_windows::kRowSources; ++s) {
        const Tally& t = bySource[s];
        std::printf("  %-10s %6u %8u %8u %6u %6u %7u %6u %12.3g %12.3g %6.2g %10.2g\n",
                    ortula_windows::rowSourceName(static_cast<RowSource>(s)), t.rows, t.identical,
                    t.tolerated, t.rounding, t.nonFinite, t.outside, t.different, t.worstMetres,
                    t.worstDegrees, t.worstUlps, t.worstRelative);
        all.rows += t.rows;
        all.identical += t.identical;
        all.tolerated += t.tolerated;
        all.rounding += t.rounding;
        all.nonFinite += t.nonFinite;
        all.outside += t.outside;
        all.different += t.different;
    }
    std::printf("  %-10s %6u %8u %8u %6u %6u %7u %6u\n", "all", all.rows, all.identical,
                all.tolerated, all.rounding, all.nonFinite, all.outside, all.different);
}

// 3. Eight threads at once, as the threads test of the Linux suite.
void checkThreads() {
    constexpr std::size_t kCalls = 100000;
    const std::vector<ortula_test::ApiCall> calls = ortula_test::makeMixedCalls(kCalls, 4242);
    const ortula_test::ThreadContexts contexts;
    const auto expected = ortula_test::runOneAfterAnother(calls, contexts);
    const auto actual = ortula_test::runOnEightThreads(calls, contexts);

    const std::size_t perThread = ortula_test::callsPerThread(kCalls);
    std::size_t same = 0, failures = 0, reported = 0;
    for (int t = 0; t < ortula_test::kThreads; ++t) {
        for (std::size_t k = 0; k < perThread && k < actual[t].size(); ++k) {
            const ortula_test::ApiOutcome& a = actual[t][k];
            const ortula_test::ApiOutcome& e = expected[t][k];
            failures += a.error != 0;
            if (a == e) {
                ++same;
            } else if (reported++ < 10) {
                std::printf("differs: thread %d, call %u: error %d (%.17g, %.17g) vs %d\n", t,
                            static_cast<unsigned>(ortula_test::threadCallIndex(kCalls, t, k)),
                            a.error, a.x, a.y, e.error);
            }
        }
    }
    const std::size_t total = ortula_test::kThreads * perThread;
    std::printf(
        "\nthreads: %d threads at once, %u calls on shared and own contexts: %u bit-identical "
        "to one thread, %u different; %u failing calls\n",
        ortula_test::kThreads, static_cast<unsigned>(total), static_cast<unsigned>(same),
        static_cast<unsigned>(total - same), static_cast<unsigned>(failures));
    check(same == total, "%u outcomes of eight threads differ from one thread",
          static_cast<unsigned>(total - same));
    // Both outcomes occur in earnest.
    check(failures > total / 10 && failures < total * 9 / 10,
          "%u of %u calls failed: the table does not mix both outcomes",
          static_cast<unsigned>(failures), static_cast<unsigned>(total));
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // keep every line if a call crashes
    if (argc != 2) {
        std::printf("usage: api_client linux-results.txt\n");
        return 2;
    }
    checkImports();
    compareWithLinux(argv[1]);
    checkThreads();
    std::printf("\n%u checks, %u failed\n", checksRun, checksFailed);
    std::printf(checksFailed ? "FAILED\n" : "PASSED\n");
    return checksFailed ? 1 : 0;
}
