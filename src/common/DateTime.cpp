/*
 * Converts between calendar fields, whole seconds and fixed-width text. Arithmetic goes through a
 * single count of seconds since 01/01/0001: ToSeconds builds it from a day number, and FromSeconds
 * splits it back into fields. Parsing checks the shape first, then the digits, then the ranges.
 * The current time comes from a replaceable process-wide clock, or from the system when that clock
 * is empty.
 */
#include "common/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace crux {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must already be 1 to 12, since it indexes the table; ParseDateTime checks it before
  // asking.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1 January of year 1 in the proleptic Gregorian calendar (H. Hinnant's algorithm,
// counted from 0001-01-01 rather than 1970-01-01).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0. The 153/5 slope reproduces the 31 and 30 day pattern:
  // April gives (153 + 2) / 5 = 31, May (306 + 2) / 5 = 61. For 01/01/0001 this is 306, which the
  // final subtraction turns into day 0.
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  constexpr std::int64_t kDaysTo0001 = 306;  // 0000-03-01 to 0001-01-01
  return era * 146097 + doe - kDaysTo0001;
}

void CivilFromDays(std::int64_t days, DateTime& out) {
  const std::int64_t z = days + 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On the last day of an era, 146096 -
  // 100 + 4 - 1 = 145999 gives year 399, where a bare division would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
}

std::int64_t ToSeconds(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Needs a count of zero or more: division truncates toward zero, so a negative one would give
// negative time fields. AddSeconds clamps to the earliest moment first.
DateTime FromSeconds(std::int64_t seconds) {
  DateTime t;
  CivilFromDays(seconds / 86400, t);
  const std::int64_t rest = seconds % 86400;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

// Reads `count` decimal digits at `pos`; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    // The -1 falls below every lower bound in ParseDateTime, so a bad digit is rejected there as
    // an out-of-range field.
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

DateTime SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Only a clock beyond the years a tm can count fails here: it is past any readable date.
  if (!localtime_r(&now, &local)) return now < 0 ? kEarliestDateTime : kLatestDateTime;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};  // a leap second is held at :59
}

WallClock& CurrentClock() {
  static WallClock clock;
  return clock;
}

}  // namespace

DateTime ClampDateTime(const DateTime& moment) {
  // DateTime compares its fields in declared order, year down to second, so this is also order in
  // time.
  return std::clamp(moment, kEarliestDateTime, kLatestDateTime);
}

std::string FormatDateTime(const DateTime& moment) {
  const DateTime t = ClampDateTime(moment);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
  return text;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  constexpr std::string_view kShape = "00/00/0000 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  // A '0' in the shape marks a digit position, left for Digits to check; the separators must match
  // exactly.
  for (std::size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  DateTime t{.year = Digits(text, 6, 4),
             .month = Digits(text, 0, 2),
             .day = Digits(text, 3, 2),
             .hour = Digits(text, 11, 2),
             .minute = Digits(text, 14, 2),
             .second = Digits(text, 17, 2)};
  if (t.year < 1 || t.month < 1 || t.month > 12) return std::nullopt;
  // Follows the month check because DaysInMonth relies on it. 02/29/2019 fails here, 02/29/2020
  // passes.
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) return std::nullopt;
  return t;
}

DateTime ReadDateTimeText(const std::optional<std::string>& text, const DateTime& now) {
  if (!text) return kEarliestDateTime;
  return ParseDateTime(*text).value_or(now);
}

DateTime AddSeconds(const DateTime& moment, std::int64_t seconds) {
  // These bounds make any addend stop at the ends: one second added to 12/31/9999 23:59:59 returns
  // the same moment.
  const std::int64_t lo = ToSeconds(kEarliestDateTime), hi = ToSeconds(kLatestDateTime);
  const std::int64_t start = ToSeconds(moment);
  // Clamp the addend first so the sum itself cannot overflow.
  const std::int64_t sum = start + std::clamp(seconds, lo - start, hi - start);
  return FromSeconds(sum);
}

std::int64_t SecondsBetween(const DateTime& from, const DateTime& to) { return ToSeconds(to) - ToSeconds(from); }

DateTime Now() { return CurrentClock() ? CurrentClock()() : SystemNow(); }

WallClock SetWallClock(WallClock clock) {
  // The old clock is moved out before the slot is overwritten, so a caller can restore it by
  // passing the result back in.
  WallClock previous = std::move(CurrentClock());
  CurrentClock() = std::move(clock);
  return previous;
}

}  // namespace crux
