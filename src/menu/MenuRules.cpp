/*
 * Works out the menu's times, scores and arrows from the arguments alone and keeps no state. The
 * two deadline functions read a stored text against the `now` they are given and flag when they
 * had to put another time in its place. The arrow functions take a row position that grows by one
 * step per card.
 */
#include "menu/MenuRules.h"

#include <algorithm>
#include <cmath>

#include "common/NumberText.h"
#include "common/Rounding.h"

namespace crux {

std::string FormatCountdownSeconds(float elapsed) { return FormatCountdown(elapsed); }

std::string FormatRecordTime(float elapsed) { return FormatRunTime(elapsed); }

CoinDeadline FreeCoinsDeadline(const std::string& newCoinTime, const DateTime& now) {
  const DateTime stored = ReadDateTimeText(newCoinTime.empty() ? std::nullopt : std::optional(newCoinTime), now);
  // Exactly five hours ahead is kept; 18001 s ahead becomes now plus 18000 s.
  if (SecondsBetween(now, stored) > kFreeCoinsSeconds) return {AddSeconds(now, kFreeCoinsSeconds), true};
  return {stored, false};
}

HealDeadline HealthDeadline(const People& climber, const DateTime& now) {
  const DateTime stored =
      ReadDateTimeText(climber.hitTime.empty() ? std::nullopt : std::optional(climber.hitTime), now);
  const bool future = stored > now;
  const DateTime hit = future ? now : stored;
  // Health over the maximum gives a negative count, which the max below turns into no wait. 70 of
  // 100 gives 30 points, so 300 s.
  const double missing = static_cast<double>(climber.maxhealth) - static_cast<double>(climber.health);
  const auto seconds = static_cast<std::int64_t>(std::max(0.0, missing) * kSecondsPerHealthPoint);
  return {AddSeconds(hit, seconds), future};
}

int HealPrice(float healSeconds) {
  return std::clamp(RoundHalfEven(static_cast<double>(healSeconds) / 40.0), kHealPriceMin, kHealPriceMax);
}

int RockScore(const Rocks& rock) {
  if (rock.recordHeight < rock.rockHeight) return RoundHalfEven(static_cast<double>(rock.recordHeight) * 10.0);
  // A 40 m rock climbed in 83.4 s scores 400 + 417.
  const int bonus = std::clamp(RoundHalfEven(500.0 - static_cast<double>(rock.recordTime)), 0, 500);
  return RoundHalfEven(static_cast<double>(rock.rockHeight) * 10.0) + bonus;
}

std::string LeaderboardID(int rockID) {
  // Issued by the leaderboard service once the game is listed there; until then the names keep
  // the service's length so whatever stores them is sized right.
  static constexpr const char* kBoards[] = {
      "CgkIcrux_rock1_lbA", "CgkIcrux_rock2_lbA", "CgkIcrux_rock3_lbA", "CgkIcrux_rock4_lbA",
      "CgkIcrux_rock5_lbA", "CgkIcrux_rock6_lbA", "CgkIcrux_rock7_lbA",
  };
  if (rockID < 0 || rockID >= static_cast<int>(std::size(kBoards))) return {};
  return kBoards[rockID];
}

Arrows AfterSwipeLeft(float position, Arrows shown) {
  if (position < 0.05f) shown.left = false;
  // 0.85 lies below the last card of either roster (0.9 and 6/7, about 0.857) and above the one
  // before it (0.8 and 0.714), so one limit serves both.
  if (position < 0.85f) shown.right = true;
  return shown;
}

RowRest RestAfterDrag(float position, float step, int count) {
  // The negated test refuses a NaN step as well as zero.
  if (!(step > 0) || count < 1) return {0, {false, false}};
  const int last = count - 1;
  const int card = std::clamp(static_cast<int>(std::lround(position / step)), 0, last);
  return {static_cast<float>(card) * step, {card > 0, card < last}};
}

Arrows AfterSwipeRight(float position, Arrows shown) {
  if (position > 0.05f) shown.left = true;
  if (position > 0.85f) shown.right = false;
  return shown;
}

}  // namespace crux
