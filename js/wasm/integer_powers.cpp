// pow for the WebAssembly build, linked in place of the C library's
// (-Wl,--wrap=pow): the Gauss-Krüger series raise the longitude difference
// and the scaled northing to the 3rd, 4th and 5th power, several times a
// point.  musl's pow takes a third of a point's time in WebAssembly, which
// has no fused multiply-add to make its logarithm and exponential cheap.
//
// For the exponents 3, 4 and 5 the power is formed exactly instead, as an
// unevaluated sum of two doubles (Dekker's product with Veltkamp's split,
// which needs no fused multiply-add), and rounded once at the end.  The
// result is the correctly rounded power, except where the exact power lies
// within about 2^-103 of its value from a rounding boundary.  glibc's pow,
// which the native builds use, is not always correctly rounded (its bound
// is 0.52 ulp, and it rounds some exact ties away from even): on random
// bases the two differ in about one call in 1,200, this one being right.
// Every other exponent and any base outside [2^-100, 2^100] (where the split
// could overflow or lose bits to underflow) goes to the C library's pow.
#include <cmath>

extern "C" double __real_pow(double x, double y);

namespace {

// a = hi + lo, hi holding the upper 26 bits of the significand.
inline void split(double a, double& hi, double& lo) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// The exact product a * b = hi + lo.
struct Exact {
    double hi, lo;
};

inline Exact product(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// (a.hi + a.lo) * b, to about 2^-105 relative, with hi the rounded value.
inline Exact times(Exact a, double b) {
    const Exact p = product(a.hi, b);
    const double tail = p.lo + a.lo * b;
    const double hi = p.hi + tail;
    return {hi, tail - (hi - p.hi)};
}

}  // namespace

extern "C" double __wrap_pow(double x, double y) {
    const double magnitude = std::fabs(x);
    if ((y == 3.0 || y == 4.0 || y == 5.0) && magnitude >= 0x1p-100 && magnitude <= 0x1p100) {
        Exact power = times(product(x, x), x);
        if (y >= 4.0) power = times(power, x);
        if (y == 5.0) power = times(power, x);
        return power.hi;
    }
    return __real_pow(x, y);
}
