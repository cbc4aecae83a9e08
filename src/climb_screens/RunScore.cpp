/*
 * Turns an end status and the run's figures into a height, a coin count and record flags, raising
 * the rock's record fields in place as it goes. The same statuses pick the end screen's header
 * code, and a finished score can be printed as one line.
 */
#include "climb_screens/RunScore.h"

#include "climber/ClimbUI.h"
#include "climber/PlayerController.h"
#include "common/NumberText.h"
#include "progress/RocksXML.h"

namespace crux {

RunScore ScoreRun(const std::string& status, Rocks* rock, float rockHeight, float playTime, float maxHeight,
                  float resumedHeight) {
  RunScore s{.status = status, .playTime = playTime};
  if (status == kOutcomeWin) {
    // Read before anything below changes them: a record at the full height was won before.
    const float top = rock ? rock->rockHeight : rockHeight;
    s.height = top;
    // A record short of the full height means the rock was only partly climbed: on a 30 m rock
    // with a 12 m record this win still pays as the first.
    s.firstTime = rock ? rock->rockHeight != rock->recordHeight : true;
    s.coins = PlayerController::CalculateCoins(true, s.firstTime, top, resumedHeight);
    if (!rock) return s;
    // The first climb to the top takes over the time even if it is slower than the stored one.
    // After that only a strictly shorter time counts, so an equal one shows no badge.
    if (rock->rockHeight > rock->recordHeight) {
      s.newRecord = true;
      rock->newrecord = true;
      rock->recordHeight = rock->rockHeight;
      rock->recordTime = playTime;
    } else if (rock->rockHeight == rock->recordHeight && playTime < rock->recordTime) {
      s.newRecord = true;
      rock->newrecord = true;
      rock->recordTime = playTime;
    }
  } else if (status == kOutcomeLose || status == kOutcomeDie) {
    s.height = maxHeight;
    s.coins = PlayerController::CalculateCoins(false, false, maxHeight, resumedHeight);
    // A lost run never sets a time: only a climb to the cup has one.
    if (rock && maxHeight > rock->recordHeight) {
      s.newRecord = true;
      rock->newrecord = true;
      rock->recordHeight = maxHeight;
    }
  }
  return s;
}

std::string FormatRunScore(const RunScore& s) {
  return s.status + " " + FormatHeight(s.height) + " " + FormatRunTime(s.playTime) + " " + std::to_string(s.coins) +
         " coins";
}

const char* HeaderCode(const std::string& status) {
  if (status == kOutcomeWin) return "winHeader";
  if (status == kOutcomeLose) return "loseHeader";
  if (status == kOutcomeDie) return "dieHeader";
  return "";
}

}  // namespace crux
