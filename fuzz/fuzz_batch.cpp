// Fuzz target for the batch calls of the reentrant interface,
// ortula_trans_array, ortula_meritrans_array and ortula_distance_array,
// whose contract is about memory.  Each input decodes into a context, a
// request, a number of points, a layout of every array in one arena (format
// in fuzz_batch_input.h) and the points; the target lays the arrays out,
// calls the batch function once and checks every promise of ortula.h:
//   - point i comes out as the single call (ortula_trans, ortula_meritrans,
//     ortula_distance with the same context) makes it from point i's inputs
//     as they were before the call: the same bits, or NaN on both sides
//     (a NaN's sign and payload may differ); a failing point gets NaN in
//     every output and its error number in status[i], a converted point 0;
//   - an output of stride 0 holds the last point's result;
//   - the call returns the number of failing points;
//   - not one byte of the arena changed but the output elements and the
//     status elements of points 0 to n-1: the inputs that are not also
//     outputs, the gaps of records and strided arrays, the guards around
//     every block all keep their bytes (n = 0 touches nothing);
//   - a failing single call writes nothing, and no call touches the error
//     number of the eight exports.
// The arena is one std::vector, so AddressSanitizer sees a read or write
// past its end; every byte inside it not to be written holds a sentinel
// pattern, so a write to the wrong element shows.  A violation aborts with
// a message, which libFuzzer reports with the input.
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "fuzz_batch_input.h"
#include "fuzz_input.h"
#include "legacy/module_state.h"
#include "ortula.h"

namespace {

using ortula_fuzz::Reader;
using namespace ortula_fuzz::batch;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a single call's outputs hold before it: a NaN of our own.
constexpr std::uint64_t kSentinelBits = 0x7FF8DEADBEEF0F0Full;

// The error number of the eight exports, which no call here may touch.
constexpr std::uint16_t kLegacyError = 4711;

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double sentinel() {
    double value;
    std::memcpy(&value, &kSentinelBits, sizeof value);
    return value;
}

bool sameResult(double a, double b) {
    return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b));
}

const char* const kKindNames[3] = {"ortula_trans_array", "ortula_meritrans_array",
                                   "ortula_distance_array"};

Kind currentKind = Kind::trans;
std::size_t currentN = 0;

[[noreturn]] __attribute__((format(printf, 1, 2))) void violation(const char* format, ...) {
    std::fprintf(stderr, "ortula fuzz: %s, n = %zu: ", kKindNames[static_cast<int>(currentKind)],
                 currentN);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::abort();
}

// One array of a batch call and where it lies in the arena.
struct Array {
    const char* name;
    bool output;
    std::uint8_t mode = kPlain;  // resolved: kStrideZero, kPlain, kRecord, kOwnStride, kInPlace
    int partner = -1;            // kInPlace: the input it lies on
    std::size_t offset = 0;
    std::size_t stride = 0;

    // Elements the arena holds for n points (one at least, so that n = 0
    // still has memory to leave alone).
    std::size_t elements(std::size_t n) const { return stride == 0 ? 1 : (n > 1 ? n : 1); }
    std::size_t elementOffset(std::size_t i) const { return offset + i * stride; }
};

// The call: the context, the request and the arrays of one kind.
struct Call {
    Kind kind = Kind::trans;
    const ortula_ctx* ctx = nullptr;
    ortula_trans_spec request{};
    std::uint16_t system = 0, ref = 0, strip = 0;  // meritrans
    std::uint16_t distanceRef = 0, angleFormat = 0;
    std::vector<Array> arrays;
    std::size_t inputs = 0;  // arrays[0 .. inputs-1] are inputs, the rest outputs
};

struct ContextDeleter {
    void operator()(ortula_ctx* ctx) const { ortula_ctx_free(ctx); }
};
using Context = std::unique_ptr<ortula_ctx, ContextDeleter>;

Context readContext(Reader& in) {
    const std::uint8_t c = in.byte();
    if ((c & kNullContext) == kNullContext) return nullptr;
    Context ctx(ortula_ctx_new());
    if (!ctx) violation("ortula_ctx_new returned NULL");
    ortula_ctx_set_range_check(ctx.get(), c & 1);
    ortula_ctx_set_plausibility(ctx.get(), (c >> 1) & 7u);
    const unsigned datum = (c >> 4) & 3u;
    if (datum == kValidDatum || datum == kValidThenOwn) {
        if (ortula_ctx_set_user_datum(ctx.get(), kValidUserDatum) != 0)
            violation("the valid user datum was refused");
    }
    if (datum == kOwnDatum || datum == kValidThenOwn) {
        double values[11];
        for (double& v : values) v = in.real();
        const int r = ortula_ctx_set_user_datum(ctx.get(), values);
        if (r != 0 && (r < ORTULA_E_USER_AXIS || r > ORTULA_E_USER_SCALE))
            violation("ortula_ctx_set_user_datum returned %d", r);
    }
    return ctx;
}

void readRequest(Reader& in, Call& call) {
    call.kind = static_cast<Kind>(in.byte() % 3);
    switch (call.kind) {
        case Kind::trans:
            call.request.system_in = in.number();
            call.request.ref_in = in.number();
            call.request.angle_format_in = in.number();
            call.request.system_out = in.number();
            call.request.ref_out = in.number();
            call.request.angle_format_out = in.number();
            call.request.strip = in.number();
            call.arrays = {{"x", false}, {"y", false}, {"x_out", true}, {"y_out", true}};
            call.inputs = 2;
            break;
        case Kind::meritrans:
            call.system = in.number();
            call.ref = in.number();
            call.strip = in.number();
            call.arrays = {{"x", false}, {"y", false}, {"x_out", true}, {"y_out", true}};
            call.inputs = 2;
            break;
        case Kind::distance:
            call.distanceRef = in.number();
            call.angleFormat = in.number();
            call.arrays = {
                {"lon1", false}, {"lat1", false},    {"lon2", false},
                {"lat2", false}, {"distance", true},
            };
            call.inputs = 4;
            break;
    }
}

std::size_t readCount(Reader& in) {
    const std::uint8_t b = in.byte();
    if (b < 0xC0) return b % 48;
    const unsigned value = in.byte() | (unsigned{in.byte()} << 8);
    return value % (kMaxPoints + 1);
}

// The arena: every block (the shared records, each array of its own, the
// status array) behind a guard of sentinel bytes.
struct Arena {
    std::vector<unsigned char> bytes;
    bool hasStatus = false;
    bool nullArrays = false;
    std::size_t statusOffset = 0;
};

std::size_t roundUp8(std::size_t size) { return (size + 7) / 8 * 8; }

Arena layOut(Reader& in, Call& call, std::size_t n) {
    const std::size_t record = kStrides[in.byte() % 8];
    const std::size_t guard = 8 * (1 + in.byte() % 8);
    const std::uint8_t statusByte = in.byte();
    Arena arena;
    arena.hasStatus = statusByte % 4 != kStatusNull;
    arena.nullArrays = n == 0 && (statusByte & kNullArrays) != 0;

    // Which array goes where: the modes, the slots of the shared records,
    // the in-place outputs.
    const std::size_t slots = record / 8;
    std::vector<bool> slotTaken(slots, false);
    bool recordsUsed = false;
    for (std::size_t k = 0; k < call.arrays.size(); ++k) {
        Array& a = call.arrays[k];
        const std::uint8_t b = in.byte();
        const unsigned parameter = b / 8;
        std::uint8_t mode = b % 8;
        if (mode == kRecord2) mode = kRecord;
        if (mode == kOwnStride2) mode = kOwnStride;
        if (mode == kPlain2) mode = kPlain;
        if (mode == kInPlace) {
            int partner = -1;
            if (a.output) {
                // The same quantity; the distance may lie on any of its inputs.
                partner = call.kind == Kind::distance ? static_cast<int>(parameter % 4)
                                                      : static_cast<int>(k - call.inputs);
                // On a single repeated value, point i would read what point
                // i-1 wrote, which the contract leaves open.
                if (call.arrays[partner].stride == 0 && n > 1) partner = -1;
            }
            if (partner >= 0) {
                a.partner = partner;
                a.stride = call.arrays[partner].stride;  // its offset follows below
            } else {
                mode = a.output ? kPlain : kRecord;
            }
        }
        a.mode = mode;
        switch (mode) {
            case kStrideZero:
                a.stride = 0;
                break;
            case kPlain:
                a.stride = sizeof(double);
                break;
            case kOwnStride:
                a.stride = kStrides[parameter % 8];
                break;
            case kRecord: {
                a.stride = record;
                std::size_t slot = parameter % slots;
                for (std::size_t tries = 0; tries < slots && slotTaken[slot]; ++tries)
                    slot = (slot + 1) % slots;
                if (slotTaken[slot]) {
                    a.mode = kOwnStride;  // records full: a block of its own, same stride
                } else {
                    slotTaken[slot] = true;
                    recordsUsed = true;
                    a.offset = slot * 8;  // within a record; the block's start added below
                }
                break;
            }
            default:
                break;  // kInPlace
        }
    }

    // The blocks, one after another, each behind its guard.
    std::size_t cursor = guard;
    std::size_t recordBlock = 0;
    if (recordsUsed) {
        recordBlock = cursor;
        cursor += record * (n > 1 ? n : 1) + guard;
    }
    for (Array& a : call.arrays) {
        if (a.mode == kRecord) {
            a.offset += recordBlock;
        } else if (a.mode == kInPlace) {
            a.offset = call.arrays[a.partner].offset;
        } else {
            a.offset = cursor;
            cursor += roundUp8((a.elements(n) - 1) * a.stride + sizeof(double)) + guard;
        }
    }
    if (arena.hasStatus) {
        arena.statusOffset = cursor;
        cursor += roundUp8(sizeof(std::uint16_t) * (n > 1 ? n : 1)) + guard;
    }
    // The sentinel: a pattern that differs from byte to byte, so that a
    // value written one element off does not look like the old one.
    arena.bytes.resize(cursor);
    for (std::size_t k = 0; k < cursor; ++k)
        arena.bytes[k] = static_cast<unsigned char>(0xA5 ^ (k * 0x3B) ^ (k >> 8));
    return arena;
}

double loadDouble(const std::vector<unsigned char>& bytes, std::size_t offset) {
    double value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::uint16_t loadStatus(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::uint16_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The points: one double per input array and point, point by point;
// repeated once the input is used up.
void fillPoints(Reader& in, const Call& call, std::size_t n, Arena& arena) {
    std::vector<std::vector<double>> values(call.inputs);
    std::size_t read = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool fresh = !in.empty() || read == 0;
        if (fresh) ++read;
        for (std::size_t k = 0; k < call.inputs; ++k) {
            const Array& a = call.arrays[k];
            if (i >= a.elements(n)) continue;
            const double v = fresh ? in.real() : values[k][i % read];
            if (fresh) values[k].push_back(v);
            std::memcpy(arena.bytes.data() + a.elementOffset(i), &v, sizeof v);
        }
    }
}

// The single call for one point: its error number, and its outputs.
int single(const Call& call, const double* in, double* out) {
    out[0] = out[1] = sentinel();
    switch (call.kind) {
        case Kind::trans:
            return ortula_trans(call.ctx, &call.request, in[0], in[1], &out[0], &out[1], nullptr);
        case Kind::meritrans:
            return ortula_meritrans(call.ctx, call.system, call.ref, call.strip, in[0], in[1],
                                    &out[0], &out[1]);
        case Kind::distance:
            return ortula_distance(call.ctx, call.distanceRef, call.angleFormat, in[0], in[1],
                                   in[2], in[3], &out[0]);
    }
    return -1;
}

std::size_t runBatch(const Call& call, std::size_t n, Arena& arena) {
    double* p[5] = {};
    std::size_t s[5] = {};
    for (std::size_t k = 0; k < call.arrays.size(); ++k) {
        const Array& a = call.arrays[k];
        p[k] =
            arena.nullArrays ? nullptr : reinterpret_cast<double*>(arena.bytes.data() + a.offset);
        s[k] = a.stride;
    }
    std::uint16_t* status =
        arena.hasStatus && !arena.nullArrays
            ? reinterpret_cast<std::uint16_t*>(arena.bytes.data() + arena.statusOffset)
            : nullptr;
    switch (call.kind) {
        case Kind::trans:
            return ortula_trans_array(call.ctx, &call.request, n, p[0], s[0], p[1], s[1], p[2],
                                      s[2], p[3], s[3], status);
        case Kind::meritrans:
            return ortula_meritrans_array(call.ctx, call.system, call.ref, call.strip, n, p[0],
                                          s[0], p[1], s[1], p[2], s[2], p[3], s[3], status);
        case Kind::distance:
            return ortula_distance_array(call.ctx, call.distanceRef, call.angleFormat, n, p[0],
                                         s[0], p[1], s[1], p[2], s[2], p[3], s[3], p[4], s[4],
                                         status);
    }
    return 0;
}

// Every point against its single call, the outputs and status elements the
// batch wrote, and the return value.  Marks in `written` the bytes the
// batch was allowed to write.
void checkPoints(const Call& call, std::size_t n, const std::vector<unsigned char>& before,
                 const Arena& arena, std::size_t returned, std::vector<bool>& written) {
    std::size_t failures = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double in[4] = {};
        for (std::size_t k = 0; k < call.inputs; ++k) {
            const Array& a = call.arrays[k];
            in[k] = loadDouble(before, a.elementOffset(a.stride == 0 ? 0 : i));
        }
        double out[2];
        const int error = single(call, in, out);
        if (error < 0 || error > 999) violation("point %zu: the single call returned %d", i, error);
        if (error != 0) {
            ++failures;
            for (std::size_t k = 0; k < call.arrays.size() - call.inputs; ++k)
                if (bitsOf(out[k]) != kSentinelBits)
                    violation("point %zu: the failing single call (%d) wrote an output", i, error);
            out[0] = out[1] = kNaN;
        }
        for (std::size_t k = call.inputs; k < call.arrays.size(); ++k) {
            const Array& a = call.arrays[k];
            const std::size_t offset = a.elementOffset(a.stride == 0 ? 0 : i);
            for (std::size_t b = 0; b < sizeof(double); ++b) written[offset + b] = true;
            if (a.stride == 0 && i + 1 != n) continue;  // later points overwrite it
            const double got = loadDouble(arena.bytes, offset);
            const double want = out[k - call.inputs];
            if (!sameResult(got, want))
                violation(
                    "point %zu: %s (stride %zu%s) is %a (0x%016llx), the single call gives %a "
                    "(0x%016llx, error %d)",
                    i, a.name, a.stride, a.mode == kInPlace ? ", in place" : "", got,
                    static_cast<unsigned long long>(bitsOf(got)), want,
                    static_cast<unsigned long long>(bitsOf(want)), error);
        }
        if (arena.hasStatus && !arena.nullArrays) {
            const std::size_t offset = arena.statusOffset + i * sizeof(std::uint16_t);
            written[offset] = written[offset + 1] = true;
            const std::uint16_t got = loadStatus(arena.bytes, offset);
            if (got != error)
                violation("point %zu: status %u, the single call returns %d", i, unsigned{got},
                          error);
        }
    }
    if (returned != failures)
        violation("returned %zu, but %zu points fail their single call", returned, failures);
}

// Names the array or guard a byte of the arena belongs to, for the message.
const char* placeOf(const Call& call, std::size_t n, const Arena& arena, std::size_t offset) {
    for (const Array& a : call.arrays) {
        if (a.mode == kInPlace) continue;
        const std::size_t end = a.elementOffset(a.elements(n) - 1) + sizeof(double);
        if (offset >= a.offset && offset < end) {
            if (a.stride != 0 && (offset - a.offset) % a.stride >= sizeof(double))
                return a.mode == kRecord ? "a record, between the elements" : "a gap of an array";
            return a.name;
        }
    }
    if (arena.hasStatus && offset >= arena.statusOffset &&
        offset < arena.statusOffset + sizeof(std::uint16_t) * (n > 1 ? n : 1))
        return "status beyond point n-1";
    return "a guard";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const Context ctx = readContext(in);
    Call call;
    call.ctx = ctx.get();
    readRequest(in, call);
    const std::size_t n = readCount(in);
    currentKind = call.kind;
    currentN = n;
    Arena arena = layOut(in, call, n);
    fillPoints(in, call, n, arena);

    const std::vector<unsigned char> before = arena.bytes;
    ortula::moduleState.lastError = kLegacyError;
    const std::size_t returned = runBatch(call, n, arena);
    if (ortula::moduleState.lastError != kLegacyError)
        violation("the batch call changed the error number of the exports");

    std::vector<bool> written(arena.bytes.size(), false);
    checkPoints(call, n, before, arena, returned, written);
    if (ortula::moduleState.lastError != kLegacyError)
        violation("a single call changed the error number of the exports");
    for (std::size_t k = 0; k < arena.bytes.size(); ++k) {
        if (!written[k] && arena.bytes[k] != before[k])
            violation("byte %zu of the arena (%s) changed from 0x%02x to 0x%02x", k,
                      placeOf(call, n, arena, k), before[k], arena.bytes[k]);
    }
    return 0;
}
