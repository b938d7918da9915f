// Shared pieces of the unit tests: a fixture that gives every test the
// module state of a freshly loaded library, the sentinel that shows an
// output was left alone, and the user datum used by several files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "interface/module_state.h"
#include "ortula32.h"

namespace ortula_test {

// Output variables are pre-filled with this value; after a failed call they
// must still hold it bit for bit.
constexpr double kSentinel = -7777.25;
constexpr std::uint16_t kStripSentinel = 4711;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every test starts as if the library had just been loaded: no error, range
// tests off, no user datum.
class FreshLibrary : public ::testing::Test {
  protected:
    void SetUp() override { ortula::moduleState = ortula::ModuleState{}; }
    void TearDown() override { ortula::moduleState = ortula::ModuleState{}; }

    static std::uint16_t lastError() { return ortula::moduleState.lastError; }
    static void setLastError(std::uint16_t n) { ortula::moduleState.lastError = n; }
};

// A refused call: it returned false (0), stored `error`, and every output
// still holds kSentinel bit for bit.  The outputs are taken by reference and
// read only here, after the call has run.
template <typename... Outputs>
::testing::AssertionResult refusedWritingNothing(long long returned, std::uint16_t error,
                                                 const Outputs&... outputs) {
    std::ostringstream why;
    if (returned != 0) why << " returned " << returned << " (success);";
    const std::uint16_t stored = ortula::moduleState.lastError;
    if (stored != error) why << " stored error " << stored << ", expected " << error << ";";
    int position = 0;
    for (const double value : {static_cast<double>(outputs)...}) {
        ++position;
        // NaN compares unequal, so a NaN written over the sentinel is caught.
        if (!(value == kSentinel))
            why << " output " << position << " overwritten with " << value << ";";
    }
    if (why.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "refused call:" << why.str();
}

// A result against its expected value: within `tol`, or bit for bit when
// `tol` is 0.  NaN never matches.
inline ::testing::AssertionResult withinTolerance(double actual, double expected, double tol) {
    if (tol == 0 ? actual == expected : std::fabs(actual - expected) <= tol) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out.precision(17);
    out << actual << " differs from " << expected << " by " << actual - expected;
    if (tol == 0) {
        out << " (expected bit for bit)";
    } else {
        out << " (tolerance " << tol << ")";
    }
    return ::testing::AssertionFailure() << out.str();
}

// Semi-axes of the built-in ellipsoids the tests use as user ellipsoids.
constexpr double kBesselA = 6377397.155;
constexpr double kBesselB = 6356078.9628;
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80B = 6356752.31414;

// A user datum that reproduces the built-in shift from reference system 1
// (Bessel, German datum) to 4 (GRS 80): Bessel axes for 101, GRS 80 axes for
// 102, row 1 of the shift table and its 8.3 ppm written as a factor.
inline bool storeBesselToGrs80UserDatum() {
    return transpar(kBesselA, kBesselB, kGrs80A, kGrs80B, 582.0, 105.0, 414.0, -1.04, -0.35, 3.08,
                    1.0000083) == ORTULA_TRUE;
}

}  // namespace ortula_test
