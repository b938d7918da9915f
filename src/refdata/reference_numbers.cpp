/*
 * Maps the reference numbers callers give onto the numbers the datum lookups use, one side at a
 * time or as the pair of a transformation.
 */
#include "refdata/reference_numbers.h"

#include "refdata/coordinate_systems.h"
#include "refdata/reference_systems.h"

namespace ortula {

std::uint16_t resolveReference(std::uint16_t refSystem, std::uint16_t coordSystem,
                               ReferenceSide side) {
    if (refSystem == 0) return defaultReferenceSystem(coordSystem);
    if (refSystem == kUserDatum) return side == ReferenceSide::Input ? kUserSource : kUserTarget;
    return refSystem;
}

ReferencePair resolveReferencePair(std::uint16_t refSystemIn, std::uint16_t coordSystemIn,
                                   std::uint16_t refSystemOut, std::uint16_t coordSystemOut) {
    const bool noDatumStep = refSystemIn == kNoDatumStep || refSystemOut == kNoDatumStep;
    const bool userDatum = refSystemIn == kUserDatum || refSystemOut == kUserDatum;
    std::uint16_t in = refSystemIn;
    std::uint16_t out = refSystemOut;
    if (noDatumStep) in = out = 0;
    // The user datum is applied after the reset for 99, so 99 against 100 still yields 101 and
    // 102, yet datumStep stays false because noDatumStep was fixed beforehand.
    if (userDatum) in = out = kUserDatum;
    ReferencePair pair;
    pair.in = resolveReference(in, coordSystemIn, ReferenceSide::Input);
    pair.out = resolveReference(out, coordSystemOut, ReferenceSide::Output);
    pair.datumStep = !noDatumStep && pair.in != pair.out;
    return pair;
}

}  // namespace ortula
