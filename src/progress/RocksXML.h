#pragma once
// The progress record: the whole persistent state of the game. Field names and their order are
// the keys of the progress file and must not change.

#include <limits>
#include <string>
#include <vector>

#include "common/Guarded.h"

namespace crux {

// One climber; index in RocksXML::people = climber id.
struct People {
  bool unlocked = false;
  int unlockCost = 0;
  float health = 0;
  float maxhealth = 0;
  std::string hitTime;     // date-time text of the last hit that cost health; empty if never hit
  bool LHandBone = false;  // true: that bone is cracked
  bool RHandBone = false;
  bool LFootBone = false;
  bool RFootBone = false;
  int healthRating = 0;  // 0..4
  int handsRating = 0;   // 0..4
  int bonesRating = 0;   // 0..4
};

// One rock; index in RocksXML::rocks = rock id.
struct Rocks {
  bool unlocked = false;
  int unlockCost = 0;
  float rockHeight = 0;  // metres
  bool newrecord = false;
  float recordHeight = 0;  // metres, 0..rockHeight
  float recordTime = 0;    // seconds; 0 until the rock has been climbed to the cup
};

struct RocksXML {
  GuardedInt coins;
  std::string newCoinTime;  // date-time text
  int cracks = 0;
  std::vector<People> people;  // 10 climbers once loaded
  std::vector<Rocks> rocks;    // 7 rocks once loaded
};

// One more broken bone on the record. The count stops at the largest int: a file that already
// holds it (edited by hand) must not wrap to a negative count, which no save would then accept.
inline void CountCrack(RocksXML& record) {
  if (record.cracks < std::numeric_limits<int>::max()) ++record.cracks;
}

inline constexpr std::size_t kPeopleCount = 10;
inline constexpr std::size_t kRocksCount = 7;

}  // namespace crux
