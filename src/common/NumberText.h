#pragma once
// The game's number texts: heights, run and record times, countdowns.
//
// They follow the old C# runtime's invariant-culture formatting so the texts read as the game
// always showed them:
// - Fixed-point ("F2"): the float is first taken to 7 significant digits (the runtime's
//   precision for single floats), then rounded to the wanted decimals with halves away from
//   zero, both steps on the decimal digits. So 1.005f (stored as 1.00499999...) shows "1.01",
//   0.125f shows "0.13" and 2.675f "2.68", as a player who typed those numbers would expect.
//   A value that rounds to zero never shows a minus sign ("0.00", not "-0.00"). NaN and the
//   infinities show "NaN", "Infinity", "-Infinity".
// - "{0:00}" fields: at least two digits, more when needed (100, 12345); a negative value gets
//   its minus sign in front of the padded digits (-5 -> "-05").
// - Machine texts (stick scripts, climb logs, the progress file): the shortest decimal that reads
//   back to the same single float, so 26.2f is "26.2" and not 26.200000762939453.

#include <string>

namespace crux {

// `value` with exactly `decimals` digits after the point (0 gives no point).
std::string FormatFixed(float value, int decimals);

// "F2" followed by "m": 3.14159 -> "3.14m", 12.5 -> "12.50m".
std::string FormatHeight(float metres);

enum class ThreeFieldFormat {
  Clock,    // "{0:00}:{1:00}:{2:00}", hours, minutes, seconds
  RunTime,  // "{0:00}:{1:00}.{2:00}", minutes, seconds, hundredths
};

// One "{0:00}" field: at least two digits, with a leading minus for negative values.
std::string FormatTwoDigits(long long value);

std::string FormatThreeFields(ThreeFieldFormat format, long long a, long long b, long long c);

// Run and record times: hundredths = elapsed x 100 in single precision, truncated toward zero;
// then minutes, seconds and hundredths by integer division. Minutes do not wrap at 60:
// 75.5 -> "01:15.50", 0.009 -> "00:00.00", 6000 -> "100:00.00".
std::string FormatRunTime(float elapsedSeconds);

// Countdowns: whole seconds truncated toward zero, then hours, minutes and seconds. Hours do not
// wrap at 24. A negative time keeps C#'s truncating division and remainder on every field:
// -61.5 -> "00:-01:-01"; anything above -1 second shows "00:00:00".
std::string FormatCountdown(float seconds);

// The shortest decimal that reads back (std::from_chars, strtof) to exactly `value`: 26.2f ->
// "26.2", 1e-45f -> "1e-45", FLT_MAX -> "3.4028235e+38". Negative zero keeps its sign ("-0");
// NaN and the infinities come out as "nan", "-nan", "inf", "-inf".
std::string ShortestFloatText(float value);

// The double nearest to ShortestFloatText(value), for writers such as nlohmann-json that print a
// double as its own shortest text: that text is then the float's. NaN and the infinities pass
// through as themselves (the JSON writer makes them null).
double ShortestFloatDouble(float value);

}  // namespace crux
