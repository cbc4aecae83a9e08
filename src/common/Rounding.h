#pragma once
// Float-to-integer conversions shared by the coin formula, the heal price, the scores and the
// time texts.
//
// Both saturate at the ends of int and read NaN as 0. A plain cast would be undefined behaviour
// for those values in C++, and the old runtime's answer (int's minimum) would turn a bad
// height into minus two billion coins.

#include <climits>
#include <cmath>

namespace crux {

// Drops the fraction (toward zero): 2.9 -> 2, -2.9 -> -2.
inline int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return INT_MAX;
  if (value <= -2147483649.0) return INT_MIN;
  return static_cast<int>(value);
}

// Nearest integer, halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2.
// Works without the floating-point environment, so a library that changed the rounding mode
// cannot change a coin count.
inline int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.5) return INT_MAX;
  if (value <= -2147483648.5) return INT_MIN;
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for every value in int's range
  double nearest = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) nearest = below + 1.0;
  return static_cast<int>(nearest);
}

}  // namespace crux
