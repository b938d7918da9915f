// Datum transformation: geographic -> geocentric on the source ellipsoid at
// height zero, seven-parameter similarity transformation, geocentric ->
// geographic on the target ellipsoid by iterating on the latitude.
#include "geodesy/datum.h"

#include <array>
#include <cmath>

#include "geodesy/ellipsoid.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

// The terms of every pair of built-in reference systems, evaluated at
// compile time: the compiler rounds each operation as the run-time
// arithmetic does, so these are the same bits, without the ten divisions.
constexpr std::array<DatumTerms, kBuiltInReferenceSystems * kBuiltInReferenceSystems>
builtInPairs() {
    std::array<DatumTerms, kBuiltInReferenceSystems * kBuiltInReferenceSystems> pairs{};
    for (std::uint16_t s = 1; s <= kBuiltInReferenceSystems; ++s) {
        for (std::uint16_t t = 1; t <= kBuiltInReferenceSystems; ++t) {
            pairs[(s - 1) * kBuiltInReferenceSystems + (t - 1)] = datumTerms(
                kBuiltInEllipsoids[s - 1], kBuiltInEllipsoids[t - 1], builtInShift(s, t));
        }
    }
    return pairs;
}
constexpr auto kBuiltInPairs = builtInPairs();

}  // namespace

int prepareDatum(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                 DatumTerms& terms) {
    if (isBuiltIn(source) && isBuiltIn(target)) {
        terms = kBuiltInPairs[(source - 1) * kBuiltInReferenceSystems + (target - 1)];
        return 0;
    }
    Ellipsoid from, to;
    if (const int error = lookUpEllipsoid(source, user, from)) return error;
    if (const int error = lookUpEllipsoid(target, user, to)) return error;
    DatumShift shift;
    if (const int error = konstbezsys(source, target, user, shift)) return error;

    terms = datumTerms(from, to, shift);
    return 0;
}

}  // namespace ortula
