// The score of a run's end: the rock's records and the coins, for every case that decides them.

#include <gtest/gtest.h>

#include "climb_screens/RunScore.h"
#include "climber/PlayerController.h"
#include "progress/RocksXML.h"

namespace crux {
namespace {

// ScoreRun gets an end's status, the rock's entry and the run's numbers; the tests check both the
// score it returns and the records it writes through the pointer. No scene is needed. Coins are
// 1.5 a metre above the resume height, rounded with halves to the even number, plus 100 for a
// first win or 20 for a repeat. A win counts the rock's full height and, once the rock is won,
// sets a record only by a shorter time; a fall or a give-up sets one only by height.
TEST(RunScore, TheRecordsAndCoinsOfEveryKindOfEnd) {
  struct Case {
    const char* what;
    const char* status;
    Rocks before;
    float playTime, maxHeight, resumedHeight;
    // Expected:
    float shownHeight;
    int coins;
    bool badge;
    Rocks after;
  };
  // The record time of 0 is no time to beat: a first win in 90 seconds still sets it. With 5 m as
  // the record, a fall at 5 m earns round(7.5) = 8 coins but no badge.
  const Rocks fresh{.rockHeight = 26.2f, .recordHeight = 5, .recordTime = 0};
  // A time of 80 makes the edge visible: 70 seconds is a new record, 80 is not. Either way the
  // coins are 20 + round(26.2 * 1.5) = 59.
  const Rocks won{.rockHeight = 26.2f, .newrecord = true, .recordHeight = 26.2f, .recordTime = 80};
  const Case cases[] = {
      {"first win", "Win", fresh, 90, 26, 0, 26.2f, 100 + 39, true,
       {.rockHeight = 26.2f, .newrecord = true, .recordHeight = 26.2f, .recordTime = 90}},
      {"repeat win, faster", "Win", won, 70, 26, 0, 26.2f, 20 + 39, true,
       {.rockHeight = 26.2f, .newrecord = true, .recordHeight = 26.2f, .recordTime = 70}},
      {"repeat win, as fast", "Win", won, 80, 26, 0, 26.2f, 20 + 39, false, won},
      {"repeat win, slower", "Win", won, 95, 26, 0, 26.2f, 20 + 39, false, won},
      {"win after a resume at 20 m", "Win", fresh, 90, 6, 20, 26.2f, 100 + 9, true,
       {.rockHeight = 26.2f, .newrecord = true, .recordHeight = 26.2f, .recordTime = 90}},
      {"fall below the record", "Die", fresh, 40, 4, 0, 4, 6, false, fresh},
      {"fall at the record", "Die", fresh, 40, 5, 0, 5, 8, false, fresh},
      {"fall above the record: height only, never a time", "Die", fresh, 40, 12, 0, 12, 18, true,
       {.rockHeight = 26.2f, .newrecord = true, .recordHeight = 12, .recordTime = 0}},
      {"give up at the top: the next win is a repeat", "Lose", fresh, 40, 26.2f, 0, 26.2f, 39, true,
       {.rockHeight = 26.2f, .newrecord = true, .recordHeight = 26.2f, .recordTime = 0}},
      {"a resumed run pays only above the resume", "Lose", fresh, 40, 3, 2, 3, 2, false, fresh},
      {"below the resume pays nothing", "Die", fresh, 40, 1, 2, 1, 0, false, fresh},
      {"3 m: 4.5 coins to the even 4", "Die", fresh, 40, 3, 0, 3, 4, false, fresh},
      {"an unknown end", "Quit?", fresh, 40, 12, 0, 0, 0, false, fresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ScoreRun changes the entry it is given, so each row works on a copy.
    Rocks rock = c.before;
    // The 99 is the climber's own rock height, used only when there is no entry. If it were taken
    // here, the wins would show 99 instead of 26.2.
    const RunScore s = ScoreRun(c.status, &rock, 99, c.playTime, c.maxHeight, c.resumedHeight);
    EXPECT_FLOAT_EQ(s.height, c.shownHeight);
    EXPECT_EQ(s.coins, c.coins);
    EXPECT_EQ(s.newRecord, c.badge);
    EXPECT_EQ(rock.newrecord, c.after.newrecord);
    EXPECT_FLOAT_EQ(rock.recordHeight, c.after.recordHeight);
    EXPECT_FLOAT_EQ(rock.recordTime, c.after.recordTime);
    EXPECT_FLOAT_EQ(s.playTime, c.playTime);
  }
}

TEST(RunScore, NewrecordOnceSetStaysSet) {
  Rocks rock{.rockHeight = 26.2f, .newrecord = true, .recordHeight = 20, .recordTime = 0};
  // A fall at 2 m is far below the record of 20. It earns no badge, yet the flag in the entry must
  // survive it.
  ScoreRun("Die", &rock, 0, 10, 2, 0);
  EXPECT_TRUE(rock.newrecord);
}

TEST(RunScore, WithoutARockEntryAWinIsAFirstWinOfTheClimbersRock) {
  // The height comes from the third argument, 10, and not from the 9 m reached, so the coins are
  // 100 + 10 * 1.5 = 115.
  const RunScore s = ScoreRun("Win", nullptr, 10, 30, 9, 0);
  EXPECT_TRUE(s.firstTime);
  EXPECT_FLOAT_EQ(s.height, 10);
  EXPECT_EQ(s.coins, PlayerController::CalculateCoins(true, true, 10, 0));
  EXPECT_EQ(FormatRunScore(s), "Win 10.00m 00:30.00 115 coins");
}

}  // namespace
}  // namespace crux
