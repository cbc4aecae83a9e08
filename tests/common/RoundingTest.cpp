/*
 * Pins two conversions from floating point to int: one rounds, sending halves to the even
 * neighbour, and the other drops the fraction. Both saturate at INT_MIN and INT_MAX and give 0 for
 * NaN, where a plain cast would be undefined.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "common/Rounding.h"

namespace crux {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float in;
    int out;
  };
  // 0.49999997f guards against rounding by adding 0.5, since that sum becomes 1 in float. 16777217
  // has no float of its own and is already 16777216 when passed.
  const Case cases[] = {
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {3.5f, 4},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {4.5f, 4},
      {37.5f, 38},
      {34.5f, 34},
      {0.49999997f, 0},
      {0.50000006f, 1},
      {2.4f, 2},
      {2.6f, 3},
      {-2.6f, -3},
      {-0.0f, 0},
      {8388607.5f, 8388608},
      {8388606.5f, 8388606},
      {16777217.0f, 16777216},
      {2147483520.0f, 2147483520},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, FloatProductsRoundAsTheCoinFormulaExpects) {
  // Computed in single precision first, as the callers do.
  EXPECT_EQ(RoundHalfEven(3.0f * 1.5f), 4);
  EXPECT_EQ(RoundHalfEven(1.0f * 1.5f), 2);
  EXPECT_EQ(RoundHalfEven(26.2f * 10.0f), 262);
  // The product is exactly 132.5, a tie, so it goes down to the even 132.
  EXPECT_EQ(RoundHalfEven(13.25f * 10.0f), 132);
  EXPECT_EQ(RoundHalfEven(500.0f - 120.4f), 380);
}

TEST(Rounding, OutOfRangeSaturatesAndNaNIsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(RoundHalfEven(1e10f), INT_MAX);
  EXPECT_EQ(RoundHalfEven(2147483648.0f), INT_MAX);
  EXPECT_EQ(RoundHalfEven(-1e10f), INT_MIN);
  EXPECT_EQ(RoundHalfEven(-2147483648.0f), INT_MIN);
  EXPECT_EQ(RoundHalfEven(inf), INT_MAX);
  EXPECT_EQ(RoundHalfEven(-inf), INT_MIN);
  EXPECT_EQ(RoundHalfEven(std::nanf("")), 0);
  // These need double: floats just below 2^31 lie 128 apart and cannot hold a half.
  EXPECT_EQ(RoundHalfEven(2147483647.5), INT_MAX);
  EXPECT_EQ(RoundHalfEven(2147483646.5), 2147483646);
}

TEST(Rounding, TruncationDropsTheFractionTowardZeroAndSaturates) {
  EXPECT_EQ(TruncateToInt(2.9f), 2);
  EXPECT_EQ(TruncateToInt(-2.9f), -2);
  EXPECT_EQ(TruncateToInt(-0.5f), 0);
  EXPECT_EQ(TruncateToInt(2147483647.9), INT_MAX);
  EXPECT_EQ(TruncateToInt(-2147483648.9), INT_MIN);
  EXPECT_EQ(TruncateToInt(1e20f), INT_MAX);
  EXPECT_EQ(TruncateToInt(-1e20f), INT_MIN);
  EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
}

}  // namespace
}  // namespace crux
