// Shared pieces of the unit tests: a fixture that gives every test the
// module state of a freshly loaded library, the sentinel that shows an
// output was left alone, the user datum used by several files, and the
// routines by number (by_number.h).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "by_number.h"
#include "legacy/module_state.h"
#include "ortula32.h"
#include "geodesy/projection.h"
#include "refdata/coordinate_systems.h"
#include "refdata/datum_model.h"
#include "refdata/ellipsoids.h"
#include "refdata/reference_systems.h"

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

// The verdict on a refused call: what `why` already lists, and every output
// that no longer holds kSentinel bit for bit.
template <typename... Outputs>
::testing::AssertionResult refusedOutputs(std::ostringstream& why, const Outputs&... outputs) {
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
    return refusedOutputs(why, outputs...);
}

// A refused call of an internal routine: it returned `error` and every
// output still holds kSentinel bit for bit.  Internal routines report their
// failures only through their result; the stored number is not theirs.
template <typename... Outputs>
::testing::AssertionResult refusedWith(int returned, int error, const Outputs&... outputs) {
    std::ostringstream why;
    if (returned != error) why << " returned " << returned << ", expected " << error << ";";
    return refusedOutputs(why, outputs...);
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
inline const ortula::UserDatum kBesselToGrs80UserDatum = {
    {kBesselA, kBesselB}, {kGrs80A, kGrs80B}, {582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0000083}};

// No user datum, as in a new context or a freshly loaded library.
inline const ortula::UserDatum kNoUserDatum{};

inline bool storeBesselToGrs80UserDatum() {
    return transpar(kBesselA, kBesselB, kGrs80A, kGrs80B, 582.0, 105.0, 414.0, -1.04, -0.35, 3.08,
                    1.0000083) == ORTULA_TRUE;
}

// The routines whose results are records, with each quantity in a variable
// of its own, as the tables of the tests give them.  They return the
// routine's error number and write only on success.
// Hands a grid point on to the variables when `error` is 0; returns `error`.
inline int unpackGridPoint(int error, const ortula::GridPoint& p, double& easting, double& northing,
                           std::uint16_t& strip) {
    if (error == 0) {
        easting = p.easting;
        northing = p.northing;
        strip = p.strip;
    }
    return error;
}

inline int geotorecht(double longitude, double latitude, double& easting, double& northing,
                      std::uint16_t system, std::uint16_t ellipsoid, std::uint16_t& strip,
                      const ortula::UserDatum& user = kNoUserDatum) {
    ortula::GridPoint p;
    return unpackGridPoint(
        ortula::geotorecht(longitude, latitude, system, ellipsoid, strip, user, p), p, easting,
        northing, strip);
}

inline int rechttorecht(double easting, double northing, double& eastingOut, double& northingOut,
                        std::uint16_t system, std::uint16_t ellipsoid, std::uint16_t& strip,
                        const ortula::UserDatum& user = kNoUserDatum) {
    ortula::GridPoint p;
    return unpackGridPoint(
        ortula::rechttorecht(easting, northing, system, ellipsoid, strip, user, p), p, eastingOut,
        northingOut, strip);
}

inline int rechttogeo(double easting, double northing, double& longitude, double& latitude,
                      std::uint16_t system, std::uint16_t ellipsoid,
                      const ortula::UserDatum& user = kNoUserDatum) {
    return ortula::rechttogeo(easting, northing, system, ellipsoid, user, longitude, latitude);
}

inline int konstkoordsys(std::uint16_t system, double& meridianZero, double& stripWidth,
                         double& scaleFactor) {
    ortula::Grid grid;
    const int error = ortula::konstkoordsys(system, grid);
    if (error == 0) {
        meridianZero = grid.meridianZero;
        stripWidth = grid.stripWidth;
        scaleFactor = grid.scaleFactor;
    }
    return error;
}

inline int konstellipsoid(std::uint16_t ellipsoid, double& a, double& b,
                          const ortula::UserDatum& user = kNoUserDatum) {
    ortula::EllipsoidAxes axes;
    const int error = ortula::konstellipsoid(ellipsoid, user, axes);
    if (error == 0) {
        a = axes.a;
        b = axes.b;
    }
    return error;
}

inline int konstbezsys(std::uint16_t source, std::uint16_t target, double& dX, double& dY,
                       double& dZ, double& rX, double& rY, double& rZ, double& m,
                       const ortula::UserDatum& user = kNoUserDatum) {
    ortula::DatumShift shift;
    const int error = ortula::konstbezsys(source, target, user, shift);
    if (error == 0) {
        dX = shift.shiftX;
        dY = shift.shiftY;
        dZ = shift.shiftZ;
        rX = shift.rotationX;
        rY = shift.rotationY;
        rZ = shift.rotationZ;
        m = shift.scale;
    }
    return error;
}

}  // namespace ortula_test
