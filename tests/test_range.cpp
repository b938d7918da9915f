// Plausibility tests of input points (range): the admissible boxes chosen by
// input system, angle format and output system, the order in which their
// limits are tested, and the minutes/seconds digit test of packed DMS.
// Expected numbers follow from the box limits and their error numbers: each
// case sits on, just inside or just outside one limit.

#include <cmath>
#include <vector>

#include "geodesy/range_check.h"
#include "test_support.h"

namespace {

using ortula_test::FreshLibrary;
using ortula_test::kNaN;

using RangeCheck = FreshLibrary;

// The boxes, limits inclusive.  Errors: x low, x high, y low, y high.
struct Box {
    std::uint16_t systemIn;
    std::uint16_t format;                   // geographic input only: 0 decimal, 1 packed
    std::vector<std::uint16_t> systemsOut;  // output systems that use this box
    double xLow, xHigh, yLow, yHigh;
    std::uint16_t errors[4];
    const char* area;
};

const Box kBoxes[] = {
    {1, 0, {2, 4}, 0, 20, 35, 65, {501, 502, 503, 504}, "geographic towards Gauss-Krueger"},
    {1, 0, {5}, 9, 18, 46, 50, {511, 512, 513, 514}, "geographic towards BMN"},
    {1, 0, {1, 3, 6, 99}, -180, 180, -89, 89, {507, 508, 509, 510}, "geographic, whole globe"},
    {1, 1, {2, 4}, 0, 200000, 350000, 650000, {501, 502, 503, 504}, "packed towards Gauss-Krueger"},
    {1, 1, {5}, 90000, 180000, 460000, 500000, {511, 512, 513, 514}, "packed towards BMN"},
    {1,
     1,
     {1, 3, 7},
     -1800000,
     1800000,
     -890000,
     890000,
     {507, 508, 509, 510},
     "packed, whole globe"},
    {2,
     0,
     {5},
     3500000,
     6500000,
     5090000,
     5550000,
     {511, 512, 513, 514},
     "GK 3 degree towards BMN"},
    {2,
     0,
     {1, 2, 3, 4, 0, 8},
     500000,
     7450000,
     3870000,
     7210000,
     {501, 502, 503, 504},
     "GK 3 degree"},
    {3,
     0,
     {2, 4},
     30770000,
     34450000,
     3870000,
     7200000,
     {501, 502, 503, 504},
     "UTM towards Gauss-Krueger (northing limit 7200000)"},
    {3, 0, {5}, 32500000, 33740000, 5090000, 5550000, {511, 512, 513, 514}, "UTM towards BMN"},
    {3,
     0,
     {1, 3, 9},
     110000,
     60840000,
     -9880000,
     9880000,
     {507, 508, 509, 510},
     "UTM whole globe (lowest easting 110000, no zone number)"},
    {4,
     0,
     {5},
     2500000,
     3740000,
     5090000,
     5550000,
     {511, 512, 513, 514},
     "GK 6 degree towards BMN"},
    {4, 0, {1, 2, 3, 4, 0}, 770000, 4400000, 3870000, 7210000, {501, 502, 503, 504}, "GK 6 degree"},
    {5, 0, {1, 2, 3, 4, 5, 6}, 40000, 880000, 90000, 550000, {511, 512, 513, 514}, "BMN"},
};

bool isPacked(const Box& box) { return box.systemIn == 1 && box.format != 0; }

// Packed formats the box applies to: 1, and every other nonzero value, which
// the callers also read as packed DMS.
std::vector<std::uint16_t> formatsOf(const Box& box) {
    if (box.systemIn != 1) return {0, 1, 7};  // ignored for grid input
    if (box.format == 0) return {0};
    return {1, 2, 65535};
}

// The nearest value beyond a limit.  A packed value must keep valid minutes
// and seconds digits, or the digit test would answer instead: half a second
// beyond the limit (85959.5 is 8d 59' 59.5", just below 90000 = 9d).
// Negative packed values never fail the digit test.
double below(const Box& box, double limit) {
    if (!isPacked(box)) return std::nextafter(limit, -INFINITY);
    return limit > 0 ? (limit - 10000) + 5959.5 : limit - 0.5;
}
double above(const Box& box, double limit) {
    if (!isPacked(box)) return std::nextafter(limit, INFINITY);
    return limit + 0.5;
}

// A value well inside; packed values in whole degrees.
double middle(const Box& box, double low, double high) {
    const double mid = (low + high) / 2;
    return isPacked(box) ? std::trunc(mid / 10000) * 10000 : mid;
}

// The limits pass, the nearest value beyond each limit fails with that
// limit's number, only the first failing test is reported, and NaN fails
// the first test it meets.
TEST_F(RangeCheck, BoxLimitsAreInclusiveAndSelectTheirNumber) {
    for (const auto& box : kBoxes) {
        const double xMid = middle(box, box.xLow, box.xHigh);
        const double yMid = middle(box, box.yLow, box.yHigh);
        struct Probe {
            double x, y;
            std::uint16_t error;
        };
        const Probe probes[] = {
            {box.xLow, box.yLow, 0},
            {box.xHigh, box.yHigh, 0},
            {box.xLow, box.yHigh, 0},
            {xMid, yMid, 0},
            {below(box, box.xLow), yMid, box.errors[0]},
            {above(box, box.xHigh), yMid, box.errors[1]},
            {xMid, below(box, box.yLow), box.errors[2]},
            {xMid, above(box, box.yHigh), box.errors[3]},
            {below(box, box.xLow), above(box, box.yHigh), box.errors[0]},
            {above(box, box.xHigh), below(box, box.yLow), box.errors[1]},
            {xMid, -1e300, box.errors[2]},
            {kNaN, yMid, box.errors[0]},
            {xMid, kNaN, box.errors[2]},
            {kNaN, kNaN, box.errors[0]},
        };
        for (std::uint16_t out : box.systemsOut) {
            for (std::uint16_t format : formatsOf(box)) {
                for (const auto& p : probes) {
                    EXPECT_EQ(ortula::range(p.x, p.y, box.systemIn, out, format), p.error)
                        << box.area << ": x " << p.x << " y " << p.y << " out " << out << " format "
                        << format;
                }
            }
        }
    }
}

struct RangeCase {
    double x, y;
    std::uint16_t systemIn, systemOut, format;
    std::uint16_t error;  // 0 = passes
    const char* source;
};

const RangeCase kRangeCases[] = {
    {20.0, 35.0, 1, 2, 0, 0, "limits themselves pass"},
    {20.000001, 35.0, 1, 2, 0, 502, "just beyond the longitude limit"},
    {-5.0, 70.0, 1, 4, 0, 501, "x low reported, not y high"},
    {12.75, 50.0, 1, 1, 0, 0, "decimal input gets no digit test"},
    {12.99, 50.99, 1, 2, 0, 0, "decimal fractions that would be bad digits"},
    // Digit test of packed DMS.
    {1267000.0, 0.0, 1, 1, 1, 505, "126d 70' 00\": minutes above 59"},
    {1265970.0, 0.0, 1, 1, 1, 505, "126d 59' 70\": seconds above 59"},
    {95960.0, 500000.0, 1, 2, 1, 505, "9d 59' 60\": 60 seconds towards GK"},
    {2577000.0, 0.0, 1, 1, 1, 505, "above 1800000 and 70 minutes: 505 replaces 508"},
    {1267000.0, 456000.0, 1, 1, 1, 505, "both coordinates bad: only 505, y not tested"},
    {100000.0, 456000.0, 1, 1, 1, 506, "latitude 45d 60'"},
    {1900000.0, 456000.0, 1, 1, 1, 506, "506 replaces the box error 508 of x"},
    {100000.0, 456000.0, 1, 2, 1, 506, "506 towards GK as well"},
    {123059.9, 500000.0, 1, 1, 1, 0, "fractional seconds count by their whole part"},
    {-1236070.0, 500000.0, 1, 1, 1, 0, "negative packed values never fail the digit test"},
    {100000.0, -456000.0, 1, 1, 1, 0, "negative packed latitude with 60 minutes passes"},
    {95960.0, 500000.0, 1, 2, 2, 505, "angle format 2 is tested as packed"},
    {100000.0, 500000.0, 1, 2, 2, 0, "format 2: 10 degrees packed is inside the GK box"},
    // Grid boxes.
    {3499999.0, 5300000.0, 2, 5, 0, 511, "GK towards BMN, easting too small"},
    {3500000.0, 5550001.0, 2, 5, 0, 514, "GK towards BMN, northing too large"},
    {6500000.0, 5090000.0, 2, 5, 0, 0, "GK towards BMN at its limits"},
    {34450000.0, 7200000.0, 3, 2, 0, 0, "UTM towards GK at its upper limits"},
    {34450000.0, 7200001.0, 3, 2, 0, 504, "UTM towards GK: northing limit 7200000"},
    {3500000.0, 7210000.0, 2, 2, 0, 0, "GK northing limit 7210000"},
    {109999.0, 0.0, 3, 1, 0, 507, "UTM whole globe: geographic-longitude text"},
    {110000.0, 0.0, 3, 3, 0, 0, "UTM lowest easting 110000"},
    {32000000.0, 6000000.0, 3, 5, 0, 511, "UTM outside the BMN area gets the BMN text"},
    // Systems without a box.
    {1e300, -1e300, 0, 1, 0, 0, "input system 0: no test"},
    {kNaN, kNaN, 6, 2, 1, 0, "input system 6: no test"},
};

TEST_F(RangeCheck, EdgeCases) {
    for (const auto& c : kRangeCases) {
        EXPECT_EQ(ortula::range(c.x, c.y, c.systemIn, c.systemOut, c.format), c.error) << c.source;
    }
}

}  // namespace
