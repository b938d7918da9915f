// Fuzz target for the eight exports: any sequence of calls with any doubles
// and any 16-bit numbers must return, and every call must keep the
// library's promises:
//   - the logical result is exactly 0 or 1 (bereich always 1);
//   - a failed call writes nothing: its outputs keep the caller's values;
//   - a failed call stores the number of a failure that export can report
//     (range failures only while the range switch is on);
//   - a successful call leaves the stored number as it was;
//   - fehler returns one of the catalogue's texts, the one for the stored
//     number (the 999 text for a number without one), and clears it;
//   - transpar stores all eleven values on success and none on failure;
//   - bereich switches the range tests and leaves the stored number alone;
//   - version and urheber return their fixed texts.
// A violation aborts, which libFuzzer reports with the input.  Hangs are
// caught by running with -timeout=1; memory errors and undefined behaviour
// by AddressSanitizer and UndefinedBehaviorSanitizer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "fuzz_input.h"
#include "legacy/module_state.h"
#include "ortula32.h"
#include "../tests/expected_catalogue.h"

namespace {

using ortula_fuzz::Export;
using ortula_fuzz::Reader;

static_assert(EXPECTED_CATALOGUE_ROWS == 31, "31 texts");

// A caller's output variable before the call: a NaN with a payload of its
// own, compared bit for bit.
constexpr std::uint64_t kSentinelBits = 0x7FF8DEADBEEF0F0Full;

double sentinel() {
    double value;
    std::memcpy(&value, &kSentinelBits, sizeof value);
    return value;
}

bool isSentinel(double value) { return std::memcmp(&value, &kSentinelBits, sizeof value) == 0; }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

[[noreturn]] void violation(const char* what, unsigned detail) {
    std::fprintf(stderr, "ortula fuzz: %s (%u)\n", what, detail);
    std::abort();
}

void require(bool condition, const char* what, unsigned detail = 0) {
    if (!condition) violation(what, detail);
}

bool isRangeFailure(unsigned number) { return number >= 501 && number <= 514; }

bool oneOf(unsigned number, std::initializer_list<unsigned> numbers) {
    for (unsigned n : numbers)
        if (n == number) return true;
    return false;
}

std::uint16_t storedError() { return ortula::moduleState.lastError; }

// The stored user datum as the eleven values transpar takes.
void storedUserDatum(double (&values)[11]) {
    const ortula::UserDatum& d = ortula::moduleState.settings.userDatum;
    const double stored[11] = {d.source.a,        d.source.b,        d.target.a,
                               d.target.b,        d.shift.shiftX,    d.shift.shiftY,
                               d.shift.shiftZ,    d.shift.rotationX, d.shift.rotationY,
                               d.shift.rotationZ, d.shift.scale};
    for (int i = 0; i < 11; ++i) values[i] = stored[i];
}

// Common to trans, meritrans and distanz.
void checkOutcome(const char* name, ortula_logical result, std::uint16_t before,
                  std::initializer_list<double> outputs, bool rangeWasOn,
                  std::initializer_list<unsigned> allowed) {
    require(result == 0 || result == 1, name, static_cast<unsigned>(result));
    const unsigned after = storedError();
    if (result == 1) {
        require(after == before, "a success changed the stored error number", after);
        return;
    }
    for (double out : outputs) require(isSentinel(out), "a failure wrote an output", after);
    if (isRangeFailure(after)) {
        require(rangeWasOn, "a range failure while the range tests are off", after);
        return;
    }
    require(oneOf(after, allowed), "a failure number this export cannot report", after);
}

void callTrans(Reader& in) {
    const double east = in.real(), north = in.real();
    const std::uint16_t csIn = in.number(), refIn = in.number(), fmtIn = in.number();
    const std::uint16_t csOut = in.number(), refOut = in.number(), fmtOut = in.number();
    const std::uint16_t strip = in.number();
    double eastOut = sentinel(), northOut = sentinel();
    const std::uint16_t before = storedError();
    const bool rangeOn = ortula::moduleState.settings.rangeCheck;
    const ortula_logical r =
        trans(east, north, csIn, refIn, fmtIn, &eastOut, &northOut, csOut, refOut, fmtOut, strip);
    checkOutcome("trans result", r, before, {eastOut, northOut}, rangeOn,
                 {1, 2, 31, 41, 50, 51, 52, 60, 61, 62, 92});
}

void callMeritrans(Reader& in) {
    const double east = in.real(), north = in.real();
    const std::uint16_t cs = in.number(), ref = in.number(), strip = in.number();
    double eastOut = sentinel(), northOut = sentinel();
    const std::uint16_t before = storedError();
    const bool rangeOn = ortula::moduleState.settings.rangeCheck;
    const ortula_logical r = meritrans(east, north, &eastOut, &northOut, cs, ref, strip);
    checkOutcome("meritrans result", r, before, {eastOut, northOut}, rangeOn,
                 {1, 2, 41, 60, 61, 62, 71, 82});
}

void callDistanz(Reader& in) {
    const double lon1 = in.real(), lat1 = in.real(), lon2 = in.real(), lat2 = in.real();
    const std::uint16_t ref = in.number(), fmt = in.number();
    double distance = sentinel();
    const std::uint16_t before = storedError();
    const bool rangeOn = ortula::moduleState.settings.rangeCheck;
    const ortula_logical r = distanz(lon1, lat1, lon2, lat2, &distance, ref, fmt);
    checkOutcome("distanz result", r, before, {distance}, rangeOn, {60, 61, 62});
}

void callTranspar(Reader& in) {
    double v[11];
    for (double& value : v) value = in.real();
    double previous[11];
    storedUserDatum(previous);
    const std::uint16_t before = storedError();
    const ortula_logical r =
        transpar(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    require(r == 0 || r == 1, "transpar result", static_cast<unsigned>(r));
    double stored[11];
    storedUserDatum(stored);
    if (r == 1) {
        require(storedError() == before, "transpar success changed the error number");
        for (int i = 0; i < 11; ++i) require(sameBits(stored[i], v[i]), "transpar stored", i);
    } else {
        require(oneOf(storedError(), {102, 103, 104, 105}), "transpar failure number",
                storedError());
        for (int i = 0; i < 11; ++i)
            require(sameBits(stored[i], previous[i]), "a failed transpar changed", i);
    }
}

void callFehler() {
    const std::uint16_t before = storedError();
    const char* text = fehler();
    require(text != nullptr, "fehler returned no text");
    require(storedError() == 0, "fehler did not clear the number", storedError());
    const expected_catalogue_row* row = nullptr;
    for (const expected_catalogue_row& r : expected_catalogue)
        if (std::strcmp(r.text, text) == 0) row = &r;
    require(row != nullptr, "fehler text not in the catalogue");
    require(std::strncmp(text + 3, ">ORTULA", 7) == 0, "fehler text prefix");
    bool hasRow = false;
    for (const expected_catalogue_row& r : expected_catalogue)
        if (r.number == before && r.number != 999) hasRow = true;
    require(row->number == (hasRow ? before : 999), "fehler text for the wrong number", before);
}

void callBereich(Reader& in) {
    const std::uint16_t onOff = in.number();
    const std::uint16_t before = storedError();
    const ortula_logical r = bereich(onOff);
    require(r == 1, "bereich result", static_cast<unsigned>(r));
    require(storedError() == before, "bereich changed the error number");
    require(ortula::moduleState.settings.rangeCheck == (onOff > 0), "bereich switch", onOff);
}

void callVersion() {
    const char* text = version();
    require(text != nullptr && std::strcmp(text, "4.21") == 0, "version text");
}

void callUrheber() {
    const char* text = urheber();
    require(text != nullptr, "urheber returned no text");
    const std::size_t length = std::strlen(text);
    require(length > 0 && length < 1024, "urheber length", static_cast<unsigned>(length));
    require(text[length - 1] != '\n', "urheber ends with a line end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input starts from the state after loading, so that a crash
    // reproduces from its input alone.
    ortula::moduleState = ortula::ModuleState{};
    Reader in(data, size);
    for (int calls = 0; calls < 256 && !in.empty(); ++calls) {
        switch (static_cast<Export>(in.byte() % 8)) {
            case Export::trans:
                callTrans(in);
                break;
            case Export::meritrans:
                callMeritrans(in);
                break;
            case Export::distanz:
                callDistanz(in);
                break;
            case Export::transpar:
                callTranspar(in);
                break;
            case Export::fehler:
                callFehler();
                break;
            case Export::bereich:
                callBereich(in);
                break;
            case Export::version:
                callVersion();
                break;
            case Export::urheber:
                callUrheber();
                break;
        }
    }
    return 0;
}
