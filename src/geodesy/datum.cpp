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

// The shift terms of every pair of built-in reference systems, evaluated at
// compile time: the compiler rounds each operation as the run-time
// arithmetic does, so these are the same bits, without the ten divisions.
// The ellipsoids are taken from their own table when a pair is prepared,
// which keeps this one at a third of the size.
struct PairShift {
    double dX, dY, dZ, wX, wY, wZ, m, lower, upper;
};

constexpr std::array<PairShift, kBuiltInReferenceSystems * kBuiltInReferenceSystems>
builtInPairs() {
    std::array<PairShift, kBuiltInReferenceSystems * kBuiltInReferenceSystems> pairs{};
    for (std::uint16_t s = 1; s <= kBuiltInReferenceSystems; ++s) {
        for (std::uint16_t t = 1; t <= kBuiltInReferenceSystems; ++t) {
            const DatumTerms terms = datumTerms(kBuiltInEllipsoids[s - 1],
                                                kBuiltInEllipsoids[t - 1], builtInShift(s, t));
            pairs[(s - 1) * kBuiltInReferenceSystems + (t - 1)] = {
                terms.dX, terms.dY, terms.dZ,    terms.wX,   terms.wY,
                terms.wZ, terms.m,  terms.lower, terms.upper};
        }
    }
    return pairs;
}
constexpr auto kBuiltInPairs = builtInPairs();

}  // namespace

int prepareDatum(std::uint16_t source, std::uint16_t target, const UserDatum& user,
                 DatumTerms& terms) {
    if (isBuiltIn(source) && isBuiltIn(target)) {
        const PairShift& pair =
            kBuiltInPairs[(source - 1) * kBuiltInReferenceSystems + (target - 1)];
        terms.source = kBuiltInEllipsoids[source - 1];
        terms.target = kBuiltInEllipsoids[target - 1];
        terms.dX = pair.dX;
        terms.dY = pair.dY;
        terms.dZ = pair.dZ;
        terms.wX = pair.wX;
        terms.wY = pair.wY;
        terms.wZ = pair.wZ;
        terms.m = pair.m;
        terms.lower = pair.lower;
        terms.upper = pair.upper;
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
