// What a caller's reference number stands for.  Besides the datums 1 to 11
// and the user ellipsoids 101 and 102, callers may give 0 for the default
// datum of the coordinate system, 100 for the user datum and, to the
// transformation, 99 for "no datum step".
#pragma once

#include <cstdint>

#include "refdata/reference_systems.h"

namespace ortula {

// Which end of a conversion a reference number belongs to: the user datum
// (100) is its source ellipsoid 101 on the input side, its target ellipsoid
// 102 on the output side.
enum class ReferenceSide { Input, Output };

// The number of one side: 0 becomes the default of `coordSystem` (0 for a
// system outside 1 to 5), 100 becomes 101 or 102; any other number, 99
// included, stays as it is for the lookups to accept or refuse.
std::uint16_t resolveReference(std::uint16_t refSystem, std::uint16_t coordSystem,
                               ReferenceSide side);

// The reference systems of a transformation and whether it shifts the datum.
struct ReferencePair {
    std::uint16_t in;
    std::uint16_t out;
    bool datumStep;
};

// The pair rule of a transformation: 99 on either side drops the datum step
// and leaves each side on its system's default; 100 on either side means
// the user datum, 101 in and 102 out (with 99 on the other side, still
// without a datum step); otherwise each side by itself.  Equal numbers need
// no datum step.
ReferencePair resolveReferencePair(std::uint16_t refSystemIn, std::uint16_t coordSystemIn,
                                   std::uint16_t refSystemOut, std::uint16_t coordSystemOut);

}  // namespace ortula
