// Whole parts and the exact remainder.  remainderOf stands in for std::fmod
// on the hot paths, so it must agree with it bit for bit, signed zeros
// included; the reference here is std::fmod itself.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "geodesy/whole_numbers.h"

namespace {

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

constexpr double kDivisors[] = {60, 100, 3600, 10000, 1000000};

TEST(RemainderOf, MatchesFmodBitForBitOnEdgeCases) {
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {
        0.0,
        -0.0,
        1e-300,
        -5e-324,
        0.5,
        99.99999999999999,
        100.0,
        -100.0,
        123015.5,
        -123015.5,
        -123030.5,
        3500000.0,
        -3000000.0,
        3499999.9999999995,
        999999.99999999988,
        1000000.0000000001,
        4503599627370495.5,
        0x1p52,
        -0x1p52,
        1e17,
        -1e300,
        inf,
        -inf,
        std::nan(""),
    };
    for (double b : kDivisors)
        for (double a : cases)
            EXPECT_EQ(bitsOf(ortula::remainderOf(a, b)), bitsOf(std::fmod(a, b)))
                << a << " rem " << b;
}

TEST(RemainderOf, MatchesFmodBitForBitOnRandomValues) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-20, 53);
    for (int i = 0; i < 200000; ++i) {
        const double a = std::ldexp(std::generate_canonical<double, 53>(random) * 2 - 1,
                                    static_cast<int>(exponent(random)));
        for (double b : kDivisors)
            ASSERT_EQ(bitsOf(ortula::remainderOf(a, b)), bitsOf(std::fmod(a, b)))
                << std::hexfloat << a << " rem " << b;
    }
}

// A 32-bit integer part of -0.0 or of -0.3 is 0, which reads back as +0.
TEST(IntegerPart, CutsTowardZeroWithoutNegativeZero) {
    const struct {
        double value, whole;
    } cases[] = {{2.9, 2.0}, {-2.9, -2.0}, {-0.3, 0.0}, {-0.0, 0.0}, {3e12, 3e12}};
    for (const auto& c : cases)
        EXPECT_EQ(bitsOf(ortula::integerPart(c.value)), bitsOf(c.whole)) << c.value;
    EXPECT_TRUE(std::isnan(ortula::integerPart(std::nan(""))));
}

}  // namespace
