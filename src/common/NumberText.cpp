#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "common/Rounding.h"

namespace crux {
namespace {

constexpr int kSingleDigits = 7;

std::uint64_t PowerOfTen(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

std::string FormatFixed(float value, int decimals) {
  if (decimals < 0 || decimals > 30) throw std::logic_error("FormatFixed: decimals out of range");
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  // The exact decimal expansion of the float (glibc prints every digit of a binary value when
  // asked for enough of them; a float never needs more than 112 significant digits).
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.119e", std::fabs(static_cast<double>(value)));
  // exact = "d.ddd...e[+-]XX"
  std::string digits;
  digits += exact[0];
  for (int i = 2; digits.size() < kSingleDigits + 1; ++i) digits += exact[i];
  int exponent = std::atoi(std::strchr(exact, 'e') + 1);

  // First rounding: to the runtime's 7 significant digits, half away from zero.
  std::uint64_t mantissa = std::stoull(digits.substr(0, kSingleDigits));
  if (digits[kSingleDigits] >= '5') ++mantissa;
  if (mantissa == PowerOfTen(kSingleDigits)) {
    mantissa /= 10;
    ++exponent;
  }
  // value = mantissa x 10^(exponent - 6); count it in units of 10^-decimals.
  const int shift = exponent - (kSingleDigits - 1) + decimals;
  std::string units;
  if (mantissa == 0) {
    units = "0";
  } else if (shift >= 0) {
    units = std::to_string(mantissa) + std::string(static_cast<std::size_t>(shift), '0');
  } else if (-shift > kSingleDigits) {
    units = "0";
  } else {
    // Second rounding: to the wanted decimals, half away from zero.
    const std::uint64_t divisor = PowerOfTen(-shift);
    units = std::to_string((mantissa + divisor / 2) / divisor);
  }

  if (units.size() <= static_cast<std::size_t>(decimals)) {
    units.insert(0, static_cast<std::size_t>(decimals) + 1 - units.size(), '0');
  }
  const bool zero = units.find_first_not_of('0') == std::string::npos;
  std::string text = (std::signbit(value) && !zero) ? "-" : "";
  text += units.substr(0, units.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) {
    text += '.';
    text += units.substr(units.size() - static_cast<std::size_t>(decimals));
  }
  return text;
}

std::string FormatHeight(float metres) { return FormatFixed(metres, 2) + "m"; }

std::string FormatTwoDigits(long long value) {
  // Through unsigned so that the most negative value keeps its digits.
  const bool negative = value < 0;
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return negative ? "-" + digits : digits;
}

std::string FormatThreeFields(ThreeFieldFormat format, long long a, long long b, long long c) {
  const char last = format == ThreeFieldFormat::Clock ? ':' : '.';
  return FormatTwoDigits(a) + ':' + FormatTwoDigits(b) + last + FormatTwoDigits(c);
}

std::string FormatRunTime(float elapsedSeconds) {
  // Single precision on purpose: 0.29f x 100 is 29 as a float but 28.99999 as a double.
  const float scaled = elapsedSeconds * 100.0f;
  const long long t = TruncateToInt(scaled);
  return FormatThreeFields(ThreeFieldFormat::RunTime, t / 6000, (t % 6000) / 100, t % 100);
}

std::string FormatCountdown(float seconds) {
  const long long t = TruncateToInt(seconds);
  return FormatThreeFields(ThreeFieldFormat::Clock, t / 3600, (t % 3600) / 60, t % 60);
}

std::string ShortestFloatText(float value) {
  // 16 characters hold every float's shortest text ("-1.17549435e-38"); the room is for certainty.
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

double ShortestFloatDouble(float value) {
  if (!std::isfinite(value)) return value;
  const std::string text = ShortestFloatText(value);
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

}  // namespace crux
