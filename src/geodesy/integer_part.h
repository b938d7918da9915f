// Whole parts of doubles, as the library takes them.
#pragma once

#include <cmath>

namespace ortula {

// The value cut toward zero to a whole number.  Wherever a 32-bit integer
// part fits, this is exactly that integer as a double (+0 for -0 and for
// small negatives, hence the + 0.0); beyond it the whole number keeps its
// value (exact up to 2^53) instead of overflowing.  NaN and infinities pass
// through.
inline double integerPart(double value) { return std::trunc(value) + 0.0; }

}  // namespace ortula
