// Whole parts and remainders of doubles, as the library takes them.
#pragma once

#include <cmath>

namespace ortula {

// The value cut toward zero to a whole number.  Wherever a 32-bit integer
// part fits, this is exactly that integer as a double (+0 for -0 and for
// small negatives, hence the + 0.0); beyond it the whole number keeps its
// value (exact up to 2^53) instead of overflowing.  NaN and infinities pass
// through.
inline double integerPart(double value) { return std::trunc(value) + 0.0; }

// a rem b = a - b*trunc(a/b), exactly: the sign of a, magnitude below b.
// The divisor is a positive whole number below 2^20 (100, 3600, 1e6).
// This is std::fmod to the bit, without the library call: for |a| < 2^52
// the product q*b is exact, and a - q*b is exact too, because a quotient
// rounded up to the next whole number leaves a remainder of the wrong sign
// that is smaller than b (never one too large), which one more exact step
// puts right.
inline double remainderOf(double a, double b) {
    if (!(std::fabs(a) < 0x1p52)) return std::fmod(a, b);  // huge, inf, NaN
    if (std::fabs(a) < b) return a;
    const double q = std::trunc(a / b);
    double r = a - q * b;
    if (a > 0 && r < 0) r += b;
    if (a < 0 && r > 0) r -= b;
    return r == 0 ? std::copysign(0.0, a) : r;
}

}  // namespace ortula
