#include "refdata/reference_systems.h"

namespace ortula {
namespace {

// Numbers from here up are not built-in rows but user or special numbers.
constexpr std::uint16_t kFirstSpecial = 99;

}  // namespace

int konstbezsys(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                DatumShift& shift) {
    if (source < kFirstSpecial && target < kFirstSpecial) {
        if (!isBuiltIn(source) || !isBuiltIn(target)) return 51;
        shift = builtInShift(source, target);
        return 0;
    }
    if (source == kUserSource || source == kUserTarget || target == kUserSource ||
        target == kUserTarget) {
        // The user datum serves every pair containing a user number, in
        // either direction, unchanged.
        if (!(user.shift.scale > 0.0)) return 52;
        shift = user.shift;
        return 0;
    }
    return 50;
}

}  // namespace ortula
