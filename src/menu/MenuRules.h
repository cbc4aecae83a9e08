#pragma once
// The menu's rules that are plain arithmetic on the record and the clock: the countdown texts,
// the two wall-clock timers with their bounds, the heal price, the rocks' scores and leaderboard
// names, and the roster arrows. The menu, its cards and the records panel all call these.

#include <cstdint>
#include <string>

#include "common/DateTime.h"
#include "progress/RocksXML.h"

namespace crux {

// Free coins come this often.
inline constexpr std::int64_t kFreeCoinsSeconds = 5 * 3600;
inline constexpr int kFreeCoins = 10;
// Each missing health point takes this long to come back.
inline constexpr std::int64_t kSecondsPerHealthPoint = 10;
inline constexpr int kBoneHealCost = 7;
inline constexpr int kHealPriceMin = 1;
inline constexpr int kHealPriceMax = 5000;
// A roster arrow moves the row by one card's share: ten climbers, seven rocks.
inline constexpr float kPeopleStep = 0.1f;
inline constexpr float kRocksStep = 1.0f / 7.0f;

// Countdowns, hours not wrapping at 24: 3725.9 s -> "01:02:05".
std::string FormatCountdownSeconds(float elapsed);
// Record times: 83.456 s -> "01:23.45".
std::string FormatRecordTime(float elapsed);

// The moment a stored free-coins time stands for. A time further ahead than one full wait (a
// clock set back, an edited file) would lock the coins away for years: it counts from now.
struct CoinDeadline {
  DateTime moment;
  bool reset = false;  // the stored time was out of reach and `moment` replaces it
};
CoinDeadline FreeCoinsDeadline(const std::string& newCoinTime, const DateTime& now);

// When a hurt climber is whole again: the last hit plus ten seconds per missing point. A last hit
// later than now (a clock set back, an edited file) is taken as now, so no countdown runs longer
// than the missing points take.
struct HealDeadline {
  DateTime moment;
  bool reset = false;  // the stored hit time was in the future and `hitTime` should become now
};
HealDeadline HealthDeadline(const People& climber, const DateTime& now);

// healSeconds / 40 rounded half to even, kept within 1..5000.
int HealPrice(float healSeconds);

// The score of a rock's record: ten points a metre, and once the top was reached up to 500 more
// for every second under 500.
int RockScore(const Rocks& rock);
// The leaderboard of rock 0..6 (18 characters each); empty for any other id.
std::string LeaderboardID(int rockID);

// A roster arrow press: after the row moved to `position`, which arrows change. The two tests
// are independent and each arrow a test does not decide keeps what it shows.
struct Arrows {
  bool left;
  bool right;
};
Arrows AfterSwipeLeft(float position, Arrows shown);
Arrows AfterSwipeRight(float position, Arrows shown);
// Where a row dragged by hand comes to rest: on the card nearest `position`, one of `count` cards
// a `step` apart, and the arrows that card shows (none beyond the ends).
struct RowRest {
  float position;
  Arrows arrows;
};
RowRest RestAfterDrag(float position, float step, int count);

}  // namespace crux
