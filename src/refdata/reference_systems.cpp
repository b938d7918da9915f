#include "refdata/reference_systems.h"

#include "refdata/error_numbers.h"

namespace ortula {
namespace {

// Numbers from "no datum step" up are not built-in rows but user or
// special numbers.
constexpr std::uint16_t kFirstSpecial = kNoDatumStep;

}  // namespace

int konstbezsys(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                DatumShift& shift) {
    if (source < kFirstSpecial && target < kFirstSpecial) {
        if (!isBuiltIn(source) || !isBuiltIn(target)) return kRefUnknown;
        shift = builtInShift(source, target);
        return kOk;
    }
    if (source == kUserSource || source == kUserTarget || target == kUserSource ||
        target == kUserTarget) {
        // The user datum serves every pair containing a user number, in
        // either direction, unchanged.
        if (!(user.shift.scale > 0.0)) return kNoUserDatum;
        shift = user.shift;
        return kOk;
    }
    return kRefSpecial;
}

}  // namespace ortula
