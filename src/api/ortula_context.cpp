// Creating, copying and setting up contexts.
#include "api/ortula_context.h"

#include <cstdlib>
#include <new>

#include "refdata/error_numbers.h"
#include "refdata/user_datum.h"

namespace ortula {

namespace {

constexpr Settings kFresh{};

// Contexts live in malloc'd memory, so that the C library needs no C++
// runtime; the context is plain data and needs no destructor.
ortula_ctx* make(const Settings& settings) {
    void* memory = std::malloc(sizeof(ortula_ctx));
    return memory != nullptr ? new (memory) ortula_ctx{settings} : nullptr;
}

}  // namespace

const Settings& settingsOf(const ortula_ctx* ctx) {
    return ctx != nullptr ? ctx->settings : kFresh;
}

}  // namespace ortula

extern "C" {

ortula_ctx* ortula_ctx_new(void) { return ortula::make(ortula::kFresh); }

ortula_ctx* ortula_ctx_clone(const ortula_ctx* ctx) {
    return ortula::make(ortula::settingsOf(ctx));
}

void ortula_ctx_free(ortula_ctx* ctx) { std::free(ctx); }

int ortula_ctx_set_range_check(ortula_ctx* ctx, int on) {
    if (ctx != nullptr) ctx->settings.rangeCheck = on != 0;
    return 0;
}

int ortula_ctx_get_range_check(const ortula_ctx* ctx) {
    return ortula::settingsOf(ctx).rangeCheck ? 1 : 0;
}

int ortula_ctx_set_user_datum(ortula_ctx* ctx, const double values[11]) {
    using namespace ortula;
    UserDatum datum;
    if (const int error = checkUserDatum(values, datum)) return error;
    if (ctx != nullptr) ctx->settings.userDatum = datum;
    return 0;
}

int ortula_ctx_get_user_datum(const ortula_ctx* ctx, double values[11]) {
    const ortula::UserDatum& datum = ortula::settingsOf(ctx).userDatum;
    // Stored only all together, so a positive scale stands for all eleven.
    if (!(datum.shift.scale > 0.0)) return ortula::kNoUserDatum;
    const double stored[] = {datum.source.a,        datum.source.b,        datum.target.a,
                             datum.target.b,        datum.shift.shiftX,    datum.shift.shiftY,
                             datum.shift.shiftZ,    datum.shift.rotationX, datum.shift.rotationY,
                             datum.shift.rotationZ, datum.shift.scale};
    for (int i = 0; i < 11; ++i) values[i] = stored[i];
    return 0;
}

}  // extern "C"
