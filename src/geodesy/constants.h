// The two constants every computation shares.
#pragma once

namespace ortula {

// pi as the library has always stored it: 3.1e-15 below the double nearest
// to pi.  Every use of pi takes this value, so results depend on it.
constexpr double pi = 3.14159265358979;
static_assert(pi < 3.141592653589793, "pi is the stored value, not the double nearest to pi");

// Degrees per radian.  This is exactly 180 / pi in double arithmetic with the
// stored pi above (57.29577951308238, not the textbook 57.29577951308232).
// Every conversion between degrees and radians divides or multiplies by it.
constexpr double rho = 57.29577951308238;
static_assert(180.0 / pi == rho, "rho is 180 over the stored pi, to the last bit");

}  // namespace ortula
