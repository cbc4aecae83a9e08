#pragma once
// What a new player starts with: ten climbers and seven rocks, only the first of each unlocked.

#include <array>

#include "progress/RocksXML.h"

namespace crux {

inline constexpr int kStartCoins = 100;
// Free coins first become available this long after the record is created.
inline constexpr int kFirstFreeCoinsSeconds = 5 * 3600;

struct DefaultClimber {
  bool unlocked;
  int unlockCost;
  float health;  // also the maximum
  int healthRating;
  int handsRating;
  int bonesRating;
};

struct DefaultRock {
  bool unlocked;
  int unlockCost;
  float rockHeight;
};

// Sized by their entries, so a climber or a rock missing from a list fails to compile rather
// than starting as zeros.
inline constexpr auto kDefaultClimbers = std::to_array<DefaultClimber>({
    {true, 0, 150, 2, 2, 2},
    {false, 100, 150, 3, 1, 2},
    {false, 150, 200, 3, 2, 1},
    {false, 150, 200, 1, 2, 3},
    {false, 200, 250, 4, 1, 1},
    {false, 200, 250, 3, 0, 3},
    {false, 250, 200, 3, 3, 0},
    {false, 250, 200, 0, 3, 3},
    {false, 300, 100, 1, 1, 4},
    {false, 300, 100, 2, 1, 3},
});
static_assert(kDefaultClimbers.size() == kPeopleCount, "one default entry for every climber of the record");

inline constexpr auto kDefaultRocks = std::to_array<DefaultRock>({
    {true, 0, 26.2f},
    {false, 100, 36.8f},
    {false, 150, 42.7f},
    {false, 200, 49.6f},
    {false, 250, 56.8f},
    {false, 300, 65.3f},
    {false, 400, 77.7f},
});
static_assert(kDefaultRocks.size() == kRocksCount, "one default entry for every rock of the record");

}  // namespace crux
