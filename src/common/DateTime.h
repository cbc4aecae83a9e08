#pragma once
// Local wall-clock moments in whole seconds, and their one text form "MM/dd/yyyy HH:mm:ss"
// (07/04/2019 16:05:09 is five past four in the afternoon of 4 July 2019).
//
// Arithmetic is plain civil-time arithmetic on the wall-clock fields: a day is always 86400
// seconds and daylight-saving jumps are not seen. A timer of five hours set at 01:00 on the night
// the clocks go forward still ends at 06:00 on the wall clock. Texts hold no zone, so this is the
// only reading that gives back what was written.
//
// Years run from 1 to 9999; sums beyond either end stop there.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace crux {

struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  auto operator<=>(const DateTime&) const = default;
};

// 01/01/0001 00:00:00: what an absent text reads as, so any wait measured from it is long over.
inline constexpr DateTime kEarliestDateTime{};
inline constexpr DateTime kLatestDateTime{9999, 12, 31, 23, 59, 59};

// The moment held within kEarliestDateTime..kLatestDateTime: a clock set far off (or a
// system time past year 9999) still gives a moment every text can hold.
DateTime ClampDateTime(const DateTime& moment);
// Clamped first, so every text written reads back.
std::string FormatDateTime(const DateTime& moment);
// Exactly the 19 characters of the pattern with every field in range (no month 13, no 30
// February, no hour 24, no trailing characters); nullopt otherwise.
std::optional<DateTime> ParseDateTime(std::string_view text);

// The text as a game timer reads it. An absent text is the earliest moment. A text that does not
// parse (a hand-edited or damaged save) reads as `now`: a heal timer then starts over instead of
// finishing at once, so a broken text never hands out a free heal, and nothing crashes.
DateTime ReadDateTimeText(const std::optional<std::string>& text, const DateTime& now);

DateTime AddSeconds(const DateTime& moment, std::int64_t seconds);
// `to` minus `from`, in seconds; negative when `to` comes first.
std::int64_t SecondsBetween(const DateTime& from, const DateTime& to);

// The current local wall-clock time, from the wall clock or the one set for tests.
DateTime Now();
using WallClock = std::function<DateTime()>;
// An empty clock restores the system's. Returns the previous one.
WallClock SetWallClock(WallClock clock);

}  // namespace crux
