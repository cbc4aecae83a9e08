// The menu's arithmetic: countdown and record texts, the timers' bounds, the heal price, scores.

#include <gtest/gtest.h>

#include "menu/MenuRules.h"

namespace crux {
namespace {

TEST(MenuRules, CountdownAndRecordTexts) {
  struct Case {
    float seconds;
    const char* countdown;
    const char* record;
  } cases[] = {
      {3725.9f, "01:02:05", "62:05.90"}, {18000, "05:00:00", "300:00.00"}, {0.4f, "00:00:00", "00:00.40"},
      {83.456f, "00:01:23", "01:23.45"}, {59.999f, "00:00:59", "00:59.99"}, {3600, "01:00:00", "60:00.00"},
      {90000, "25:00:00", "1500:00.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCountdownSeconds(c.seconds), c.countdown) << c.seconds;
    EXPECT_EQ(FormatRecordTime(c.seconds), c.record) << c.seconds;
  }
}

TEST(MenuRules, HealPriceRoundsHalvesToEvenAndStaysWithinItsClamps) {
  struct Case {
    float seconds;
    int price;
  } cases[] = {{1500, 38}, {1380, 34}, {1, 1}, {0.2f, 1}, {40, 1}, {60, 2}, {100, 2}, {200000, 5000}, {1e7f, 5000}};
  for (const Case& c : cases) EXPECT_EQ(HealPrice(c.seconds), c.price) << c.seconds;
}

TEST(MenuRules, ScoresCountMetresAndOnceOnTopTheTimeUnderFiveHundredSeconds) {
  struct Case {
    float height, record, time;
    int score;
  } cases[] = {{26.2f, 26.2f, 120.4f, 642}, {26.2f, 13.25f, 0, 132}, {26.2f, 0, 0, 0},
               {26.2f, 26.2f, 700, 262},    {10, 12, 0, 600},        {26.2f, 26.2f, 499.5f, 262}};
  for (const Case& c : cases)
    EXPECT_EQ(RockScore({.rockHeight = c.height, .recordHeight = c.record, .recordTime = c.time}), c.score)
        << c.height << " " << c.record << " " << c.time;
}

TEST(MenuRules, LeaderboardsAreSevenDistinctNamesOfEighteenCharacters) {
  for (int id = 0; id < 7; ++id) {
    EXPECT_EQ(LeaderboardID(id).size(), 18u) << id;
    for (int other = 0; other < id; ++other) EXPECT_NE(LeaderboardID(id), LeaderboardID(other));
  }
  for (int id : {-1, 7, -100000, 1 << 30}) EXPECT_EQ(LeaderboardID(id), "") << id;
}

TEST(MenuRules, FreeCoinsBeyondOneWaitCountFromNow) {
  const DateTime now{2026, 12, 24, 12, 0, 0};
  struct Case {
    const char* stored;
    std::int64_t seconds;
    bool reset;
  } cases[] = {
      {"", -1, false},                           // never collected: due at once
      {"12/24/2026 11:00:00", -3600, false},     // past: due
      {"12/24/2026 17:00:00", 5 * 3600, false},  // exactly one wait
      {"12/24/2026 13:30:00", 5400, false},
      {"12/24/2026 17:00:01", 5 * 3600, true},   // a second too far
      {"01/01/2031 00:00:00", 5 * 3600, true},   // a clock set back by years
      {"not a time", 0, false},                  // unreadable: due now
  };
  for (const Case& c : cases) {
    const CoinDeadline d = FreeCoinsDeadline(c.stored, now);
    if (c.seconds >= 0) {
      EXPECT_EQ(SecondsBetween(now, d.moment), c.seconds) << c.stored;
    }
    else EXPECT_LT(SecondsBetween(now, d.moment), 0) << c.stored;
    EXPECT_EQ(d.reset, c.reset) << c.stored;
  }
}

TEST(MenuRules, AHitInTheFutureHealsFromNow) {
  const DateTime now{2026, 12, 24, 12, 0, 0};
  People hurt{.health = 50, .maxhealth = 200};
  hurt.hitTime = "12/24/2026 11:55:00";
  HealDeadline d = HealthDeadline(hurt, now);
  EXPECT_EQ(SecondsBetween(now, d.moment), 1500 - 300);
  EXPECT_FALSE(d.reset);
  hurt.hitTime = "06/01/2040 00:00:00";
  d = HealthDeadline(hurt, now);
  EXPECT_EQ(SecondsBetween(now, d.moment), 1500) << "no longer than the missing points take";
  EXPECT_TRUE(d.reset);
}

TEST(MenuRules, ArrowsFollowWhereTheRowStands) {
  // Climbers: nine presses right from 0 reach 0.9 and hide the right arrow.
  float p = 0;
  Arrows a{false, true};
  for (int i = 0; i < 9; ++i) {
    p = std::min(1.0f, p + kPeopleStep);
    a = AfterSwipeRight(p, a);
    EXPECT_TRUE(a.left);
    EXPECT_EQ(a.right, i < 8) << "press " << i + 1;
  }
  // Rocks: after five presses (0.714) the right arrow stays, after six (0.857) it goes.
  p = 0;
  a = {false, true};
  for (int i = 0; i < 6; ++i) {
    p += kRocksStep;
    a = AfterSwipeRight(p, a);
    EXPECT_EQ(a.right, i < 5) << "press " << i + 1;
  }
  EXPECT_NEAR(p, 0.857f, 0.001f);
  // A left press at 0 keeps the left arrow hidden and shows the right one.
  a = AfterSwipeLeft(0, {false, false});
  EXPECT_FALSE(a.left);
  EXPECT_TRUE(a.right);
}

}  // namespace
}  // namespace crux
