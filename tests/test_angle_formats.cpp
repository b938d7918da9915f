// Packed degrees-minutes-seconds conversions and the library's own atan2.
//
// All expectations are exact: the conversions are a handful of double
// operations (truncation toward zero, remainder with the sign of the
// dividend), and the expected values below are those operations carried out
// in double arithmetic.  atan2 is built on the one-argument arc tangent and
// the library's stored pi = 3.14159265358979, so its left-half-plane results
// differ from std::atan2 in the last digits; the values pin that.

#include <cmath>

#include "geodesy/angle_formats.h"
#include "test_support.h"

namespace {

struct AngleCase {
    double input;
    double expected;
    const char* source;
};

const AngleCase kGradToDezi[] = {
    {123015.5, 12.504305555555556, "12d 30' 15.5\""},
    {-123015.5, -12.504305555555556, "every packed part carries the sign"},
    {-123030.5, -12.508472222222222, "-123030.5 rem 100 = -30.5 (sign of the dividend)"},
    {90000.0, 9.0, "9d"},
    {1800000.0, 180.0, "three-digit degrees"},
    {-3000.0, -0.5, "-0d 30': sign carried by the minutes alone"},
    {5960.0, 1.0, "0d 59' 60\": 60 seconds carry into the minutes"},
    {6000.0, 1.0, "0d 60': 60 minutes carry into the degrees"},
    {103000.0, 10.5, "10d 30' 00\""},
    {501500.0, 50.25, "50d 15'"},
    {0.0, 0.0, "zero"},
};

TEST(GradToDezi, PackedToDecimalDegreesExactly) {
    for (const auto& c : kGradToDezi) {
        EXPECT_EQ(ortula::gradtodezi(c.input), c.expected)
            << "gradtodezi(" << c.input << "): " << c.source;
    }
}

const AngleCase kDeziToGrad[] = {
    {12.5, 123000.0, "12d 30'"},
    {-0.5, -3000.0, "negative: minutes carry the sign"},
    {50.25, 501500.0, "50d 15'"},
    {9.5, 93000.0, "9d 30'"},
    {52.123456, 520724.4416, "seconds keep every bit of their fraction"},
    {-179.999, -1795956.4, "negative, three-digit degrees"},
    // S = 59.999999999999545 is added last and rounds the whole value up to
    // a value that reads as 60 seconds; there is no carry into the minutes.
    {0.9999999999999999, 5960.0, "0d 59' 60\", not 10000"},
    {-0.9999999999999999, -5960.0, "0d 59' 60\", negative"},
    {0.0, 0.0, "zero"},
};

TEST(DeziToGrad, DecimalDegreesToPackedExactly) {
    for (const auto& c : kDeziToGrad) {
        EXPECT_EQ(ortula::dezitograd(c.input), c.expected)
            << "dezitograd(" << c.input << "): " << c.source;
    }
}

TEST(DeziToGrad, RoundTripsThroughGradToDezi) {
    const AngleCase cases[] = {
        {10.1, 10.1, "ordinary angle comes back exactly"},
        {0.9999999999999999, 1.0, "the 59' 60\" result reads back as exactly 1"},
        {-0.9999999999999999, -1.0, "and its negative as exactly -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ortula::gradtodezi(ortula::dezitograd(c.input)), c.expected)
            << c.input << ": " << c.source;
    }
}

struct Atan2Case {
    double y;
    double x;
    double expected;
    const char* source;
};

const Atan2Case kAtan2[] = {
    {1.0, 1.0, 0.7853981633974483, "right half plane: atan(y/x)"},
    {1.0, -1.0, 2.3561944901923417,
     "pi - atan(1) with the stored pi (forwarding to std::atan2 would give ...345)"},
    {-1.0, -1.0, -2.3561944901923417, "(-pi) - atan(-1)"},
    {3.0, 0.0, 1.570796326794895, "pi/2 on the positive y axis"},
    {-3.0, 0.0, -1.570796326794895, "(-pi)/2 on the negative y axis"},
    {0.0, 0.0, 1.570796326794895, "the origin gives pi/2, not 0"},
    {0.0, -5.0, -3.14159265358979, "y = 0, x < 0 gives -pi, not +pi"},
    {0.0, 5.0, 0.0, "positive x axis"},
};

TEST(Atan2, LibraryArcTangentExactly) {
    for (const auto& c : kAtan2) {
        EXPECT_EQ(ortula::polarAngle(c.y, c.x), c.expected)
            << "atan2(" << c.y << ", " << c.x << "): " << c.source;
    }
}

}  // namespace
