/*
 * Pins the text form of a civil date and time (month/day/year, then a 24-hour clock), second
 * arithmetic on it, and the replaceable clock behind Now(). Values are built from six fields, year
 * first, then formatted and compared with a string or parsed back. kEarliestDateTime and
 * kLatestDateTime bound the range, and results beyond them must stop at the bound. The wall clock
 * is shared state, so the test that replaces it puts the former one back.
 */
#include <gtest/gtest.h>

#include "common/DateTime.h"

namespace crux {
namespace {

TEST(DateTime, FormatsWithLeadingZeros) {
  EXPECT_EQ(FormatDateTime({2020, 3, 2, 9, 5, 3}), "03/02/2020 09:05:03");
  EXPECT_EQ(FormatDateTime({2019, 7, 4, 16, 5, 9}), "07/04/2019 16:05:09");
  EXPECT_EQ(FormatDateTime(kEarliestDateTime), "01/01/0001 00:00:00");
}

// A moment outside years 1 to 9999 is replaced as a whole, not field by field: 01:02:03 in year
// -164 comes out as midnight of the first day.
TEST(DateTime, EveryWrittenTextIsOneTheReaderTakes) {
  const struct {
    DateTime moment;
    const char* text;
  } cases[] = {{{10000, 1, 1, 0, 0, 0}, "12/31/9999 23:59:59"},
               {{-164, 8, 28, 1, 2, 3}, "01/01/0001 00:00:00"},
               {{0, 12, 31, 23, 59, 59}, "01/01/0001 00:00:00"},
               {{9999, 12, 31, 23, 59, 59}, "12/31/9999 23:59:59"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.moment), c.text) << c.moment.year;
    EXPECT_TRUE(ParseDateTime(FormatDateTime(c.moment))) << c.moment.year;
  }
}

TEST(DateTime, ParsesWhatItFormats) {
  for (const DateTime& t :
       {DateTime{2020, 3, 2, 9, 5, 3}, DateTime{2024, 2, 29, 23, 59, 59}, kEarliestDateTime, kLatestDateTime}) {
    EXPECT_EQ(ParseDateTime(FormatDateTime(t)), t) << FormatDateTime(t);
  }
}

TEST(DateTime, RefusesTextsOutsideThePattern) {
  for (const char* text : {"13/01/2020 00:00:00", "00/10/2020 00:00:00", "02/30/2020 00:00:00", "02/29/2019 12:00:00",
                           "02/29/1900 12:00:00", "04/31/2020 00:00:00", "01/01/2020 24:00:00", "01/01/2020 23:60:00",
                           "01/01/2020 23:59:60", "01/01/0000 00:00:00", "01/01/2020 00:00:00 ", "01/01/2020 00:00:00x",
                           "1/01/2020 00:00:00", "01-01-2020 00:00:00", "01/01/2020T00:00:00", "+1/01/2020 00:00:00",
                           "01/01/2020 0 :00:00", "", "garbage"}) {
    EXPECT_FALSE(ParseDateTime(text)) << '"' << text << '"';
  }
  // 2000 is divisible by 400 and so is a leap year; 1900 above is divisible by 100 but not by 400.
  EXPECT_TRUE(ParseDateTime("02/29/2000 12:00:00"));
}

TEST(DateTime, AddsAcrossDayMonthAndYearEnds) {
  struct Case {
    DateTime from;
    std::int64_t seconds;
    const char* expected;
  };
  // 22:00 on 28 February plus 18000 s is 03:00 on the next day: the 29th in 2020, 1 March in 2021.
  // The INT64_MAX row needs the sum to saturate before it can overflow.
  const Case cases[] = {
      {{2019, 12, 31, 23, 30, 0}, 5 * 3600, "01/01/2020 04:30:00"},
      {{2020, 2, 28, 22, 0, 0}, 5 * 3600, "02/29/2020 03:00:00"},
      {{2021, 2, 28, 22, 0, 0}, 5 * 3600, "03/01/2021 03:00:00"},
      {{2020, 3, 1, 0, 0, 0}, -1, "02/29/2020 23:59:59"},
      {{2020, 1, 1, 0, 0, 0}, 366LL * 86400, "01/01/2021 00:00:00"},
      {{2020, 1, 1, 0, 0, 0}, 0, "01/01/2020 00:00:00"},
      {{9999, 12, 31, 20, 0, 0}, 5 * 3600, "12/31/9999 23:59:59"},  // stops at the last moment
      {{1, 1, 1, 1, 0, 0}, -7200, "01/01/0001 00:00:00"},
      {{2020, 1, 1, 0, 0, 0}, INT64_MAX, "12/31/9999 23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(AddSeconds(c.from, c.seconds)), c.expected);
}

TEST(DateTime, SecondsBetweenIsCivilArithmetic) {
  const DateTime hit{2020, 3, 2, 9, 5, 3};
  EXPECT_EQ(SecondsBetween(hit, {2020, 3, 2, 9, 30, 3}), 1500);
  EXPECT_EQ(SecondsBetween({2020, 3, 2, 9, 30, 3}, hit), -1500);
  // 29 March 2020 is a daylight-saving night in much of Europe; the wall clock still counts 24 h.
  EXPECT_EQ(SecondsBetween({2020, 3, 28, 12, 0, 0}, {2020, 3, 29, 12, 0, 0}), 86400);
  // 719162 days of 86400 s, with the Gregorian leap rule carried back to year 1.
  EXPECT_EQ(SecondsBetween(kEarliestDateTime, {1970, 1, 1, 0, 0, 0}), 62135596800LL);
  const DateTime t{2023, 8, 15, 17, 45, 12};
  EXPECT_EQ(AddSeconds(t, SecondsBetween(t, kLatestDateTime)), kLatestDateTime);
}

TEST(DateTime, TimerReadsAbsentAsEarliestAndUnparseableAsNow) {
  const DateTime now{2020, 3, 2, 9, 5, 3};
  EXPECT_EQ(ReadDateTimeText(std::nullopt, now), kEarliestDateTime);
  EXPECT_EQ(ReadDateTimeText("07/04/2019 16:05:09", now), (DateTime{2019, 7, 4, 16, 5, 9}));
  // A broken text restarts a heal timer rather than finishing it.
  for (const char* broken : {"", "31/12/2019 00:00:00", "tomorrow"}) EXPECT_EQ(ReadDateTimeText(broken, now), now);
}

TEST(DateTime, NowFollowsTheClockSetForTests) {
  // SetWallClock returns the clock it replaces; the checks before the restore are EXPECT, so a
  // failure there still reaches it.
  WallClock previous = SetWallClock([] { return DateTime{2019, 12, 31, 23, 30, 0}; });
  EXPECT_EQ(FormatDateTime(AddSeconds(Now(), 5 * 3600)), "01/01/2020 04:30:00");
  SetWallClock(std::move(previous));
  const DateTime system = Now();
  EXPECT_TRUE(ParseDateTime(FormatDateTime(system)));
  // The fixed clock said 2019, so this also shows that it is gone.
  EXPECT_GE(system.year, 2024);
}

}  // namespace
}  // namespace crux
