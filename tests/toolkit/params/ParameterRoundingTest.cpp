/*
 * Pins down the integer conversions that parameters rely on. CCRound sends an exact half toward
 * zero and only a larger fraction away from it, so 2.5 gives 2 and 2.6 gives 3; NaN gives 0 and
 * out-of-range values saturate at the i32 limits, as they do for CCTruncate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/params/CCRound.h"
#include "toolkit/params/PARAMETER.h"

namespace
{
struct RoundCase
{
    double x;
    i32 expected;
};

TEST(ParameterRounding, OnlyAFractionBeyondOneHalfMovesAwayFromZero)
{
    const RoundCase cases[] = {
        {0.0, 0},   {0.5, 0},    {0.51, 1},  {2.5, 2},    {2.6, 3},     {-2.5, -2},   {-2.6, -3},
        {-0.5, 0},  {-0.51, -1}, {63.5, 63}, {63.51, 64}, {127.0, 127}, {-12.0, -12}, {1e-9, 0},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(CCRound(c.x), c.expected) << c.x;
}

TEST(ParameterRounding, NaNAndHugeValuesGiveDefinedIntegers)
{
    EXPECT_EQ(CCRound(std::nan("")), 0);
    EXPECT_EQ(CCRound(std::numeric_limits<double>::infinity()), std::numeric_limits<i32>::max());
    EXPECT_EQ(CCRound(-std::numeric_limits<double>::infinity()), std::numeric_limits<i32>::min());
    EXPECT_EQ(CCRound(1e300), std::numeric_limits<i32>::max());
    EXPECT_EQ(CCTruncate(std::nan("")), 0);
    EXPECT_EQ(CCTruncate(-3.9), -3);
    EXPECT_EQ(CCTruncate(-1e12), std::numeric_limits<i32>::min());
}

TEST(ParameterRounding, RoundScaledKeepsTheLowEightBitsInTwosComplement)
{
    // 12 x -1.0 = -12, kept as its low eight bits 244; 128 x 2.0 = 256 keeps 0.
    EXPECT_EQ(PARAMETER::RoundScaled(12, -1.0f), 244);
    EXPECT_EQ(PARAMETER::RoundScaled(127, 0.5f), 63);
    EXPECT_EQ(PARAMETER::RoundScaled(128, 2.0f), 0);
    EXPECT_EQ(PARAMETER::RoundScaled(9, std::nanf("")), 0);
}

TEST(ParameterRounding, RatioIsAFloatDivisionAndZeroForADivisorOfZero)
{
    EXPECT_FLOAT_EQ(PARAMETER::Ratio(1, 3), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(PARAMETER::Ratio(-64, 128), -0.5f);
    EXPECT_EQ(PARAMETER::Ratio(5, 0), 0.0f);
    EXPECT_EQ(PARAMETER::Ratio(0, 0), 0.0f);
}
}
