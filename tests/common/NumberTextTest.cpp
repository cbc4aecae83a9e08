#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/NumberText.h"

namespace crux {
namespace {

struct FloatCase {
  float in;
  const char* out;
};

TEST(NumberText, HeightsShowTwoDecimalsAndMetres) {
  const FloatCase cases[] = {
      {3.14159f, "3.14m"},
      {12.5f, "12.50m"},
      {12.34f, "12.34m"},
      {26.2f, "26.20m"},
      {0.0f, "0.00m"},
      {7.0f, "7.00m"},
      {99.99499f, "99.99m"},
      // Halves go away from zero on the float's 7-digit decimal value, not on its binary one:
      // 1.005f is 1.00499999523..., 2.675f is 2.67499995..., 0.005f is 0.00499999988...
      {1.005f, "1.01m"},
      {2.675f, "2.68m"},
      {0.005f, "0.01m"},
      {0.125f, "0.13m"},
      {0.375f, "0.38m"},
      {0.995f, "1.00m"},
      {9.999999f, "10.00m"},
      {0.0049999f, "0.00m"},
      // Negative values keep their sign unless they round to zero.
      {-1.5f, "-1.50m"},
      {-0.001f, "0.00m"},
      {-0.0f, "0.00m"},
      {-2.675f, "-2.68m"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(FormatHeight(c.in), c.out) << c.in;
}

TEST(NumberText, FixedPointOfLargeTinyAndNonFiniteValues) {
  const FloatCase cases[] = {
      // Beyond 7 significant digits the rest reads as zeros.
      {123456789.0f, "123456800.00"},
      {1e10f, "10000000000.00"},
      {std::numeric_limits<float>::max(), "340282300000000000000000000000000000000.00"},
      {1e-30f, "0.00"},
      {std::numeric_limits<float>::denorm_min(), "0.00"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(FormatFixed(c.in, 2), c.out) << c.in;
  EXPECT_EQ(FormatFixed(2.5f, 0), "3");
  EXPECT_EQ(FormatFixed(0.4f, 0), "0");
  EXPECT_EQ(FormatFixed(1.23456f, 4), "1.2346");
  EXPECT_EQ(FormatFixed(0.0001f, 4), "0.0001");
}

TEST(NumberText, TwoDigitFieldsPadButNeverCut) {
  EXPECT_EQ(FormatThreeFields(ThreeFieldFormat::Clock, 1, 2, 3), "01:02:03");
  EXPECT_EQ(FormatThreeFields(ThreeFieldFormat::RunTime, 123, 0, 9), "123:00.09");
  EXPECT_EQ(FormatThreeFields(ThreeFieldFormat::Clock, -5, -123, 0), "-05:-123:00");
  EXPECT_EQ(FormatTwoDigits(LLONG_MIN), "-9223372036854775808");
}

TEST(NumberText, RunTimesInMinutesSecondsAndHundredths) {
  const FloatCase cases[] = {
      {75.5f, "01:15.50"},
      {0.009f, "00:00.00"},
      {6000.0f, "100:00.00"},
      {83.456f, "01:23.45"},
      {59.999f, "00:59.99"},
      {3600.0f, "60:00.00"},
      {0.0f, "00:00.00"},
      // x 100 in single precision: 0.29f gives 29 hundredths (a double product would give 28).
      {0.29f, "00:00.29"},
      // Negative times keep the truncating division on every field.
      {-1.5f, "00:-01.-50"},
      // Saturated, not undefined.
      {1e30f, "357913:56.47"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00.00"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(FormatRunTime(c.in), c.out) << c.in;
}

TEST(NumberText, CountdownsInHoursMinutesAndSeconds) {
  const FloatCase cases[] = {
      {1500.0f, "00:25:00"},    {17999.5f, "04:59:59"},    {0.99f, "00:00:00"},   {90000.0f, "25:00:00"},
      {360000.0f, "100:00:00"}, {59.0f, "00:00:59"},       {3661.0f, "01:01:01"}, {-0.5f, "00:00:00"},
      {-61.5f, "00:-01:-01"},   {-3661.0f, "-01:-01:-01"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(FormatCountdown(c.in), c.out) << c.in;
}

float ReadFloat(const std::string& text) {
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

TEST(NumberText, ShortestFloatTextReadsBackToTheSameFloat) {
  const FloatCase cases[] = {
      {26.2f, "26.2"},
      {0.1f, "0.1"},
      {1.8f, "1.8"},
      {100.0f, "100"},
      {1e10f, "1e+10"},
      {-3.25f, "-3.25"},
      {1e-45f, "1e-45"},
      {FLT_MIN, "1.1754944e-38"},
      {FLT_MAX, "3.4028235e+38"},  // just beyond FLT_MAX as a decimal, yet it reads back as FLT_MAX
      {0.0f, "0"},
      {-0.0f, "-0"},
  };
  for (const FloatCase& c : cases) {
    const std::string text = ShortestFloatText(c.in);
    EXPECT_EQ(text, c.out);
    const float back = ReadFloat(text);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.in)) << text;
    // The double carries the same text into a JSON writer, and the same float back out.
    EXPECT_EQ(ShortestFloatDouble(c.in), std::strtod(c.out, nullptr)) << text;
    EXPECT_EQ(std::signbit(ShortestFloatDouble(c.in)), std::signbit(c.in)) << text;
  }
  // Across the whole range, sampled: every finite float comes back bit for bit.
  for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 0x10001u) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    const std::string text = ShortestFloatText(value);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(ReadFloat(text)), static_cast<std::uint32_t>(bits)) << text;
    ASSERT_EQ(ShortestFloatDouble(value), std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(NumberText, ShortestFloatOfNonFiniteValues) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ShortestFloatText(kNaN), "nan");
  EXPECT_EQ(ShortestFloatText(-kNaN), "-nan");
  EXPECT_EQ(ShortestFloatText(kInf), "inf");
  EXPECT_EQ(ShortestFloatText(-kInf), "-inf");
  EXPECT_TRUE(std::isnan(ShortestFloatDouble(kNaN)));
  EXPECT_EQ(ShortestFloatDouble(kInf), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ShortestFloatDouble(-kInf), -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace crux
