#pragma once
// The score of a climb run's end: what the end screen shows, what the rock's records become and
// how many coins the balance gains. The end screen, the pause menu's quit, headless runs and the
// benchmarks all score through ScoreRun, so a run pays the same wherever it ends.

#include <string>

namespace crux {

struct Rocks;

struct RunScore {
  std::string status;
  // The rock's full height on a win (a win always shows the top), the run's best height otherwise.
  float height = 0;
  float playTime = 0;  // seconds
  int coins = 0;
  bool firstTime = false;  // a win on a rock never won before
  bool newRecord = false;  // the badge shows
};

// Scores an end with `status` ("Win", "Lose", "Die"; anything else scores nothing) and writes the
// rock's records into `rock`. The coins are not added here: the caller adds `coins` to the
// balance and saves. Without a rock entry (a record that lacks it) a win counts as a first win
// of `rockHeight` and no record is written.
RunScore ScoreRun(const std::string& status, Rocks* rock, float rockHeight, float playTime, float maxHeight,
                  float resumedHeight);

// "Win 26.20m 01:15.50 139 coins", as the window and headless runs print it.
std::string FormatRunScore(const RunScore& score);

// The end screen's header code for a status; empty for one it does not know.
const char* HeaderCode(const std::string& status);

}  // namespace crux
