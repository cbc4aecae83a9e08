/*
 * Checks a whole progress record against its permitted ranges and describes the first violation.
 * FindRecordProblem takes the two counters first, then the array lengths, then each climber and
 * each rock in index order, with the helpers returning an empty string for an entry that passes.
 * The record is only read, so loading and saving can apply the same check.
 */
#include "progress/RecordRules.h"

#include <cmath>

namespace crux {
namespace {

// The rating message spells out this limit as "0..4", so the two must change together.
constexpr int kMaxRating = 4;

std::string Where(const char* array, std::size_t index, const char* field) {
  return std::string(array) + "[" + std::to_string(index) + "]." + field;
}

std::string PeopleProblem(const People& p, std::size_t i) {
  if (p.unlockCost < 0) return Where("people", i, "unlockCost") + " is negative";
  // NaN compares false with everything and would slip past `<= 0`, hence the isfinite test.
  // Checking maxhealth first gives the health test below a valid upper bound.
  if (!std::isfinite(p.maxhealth) || p.maxhealth <= 0) return Where("people", i, "maxhealth") + " is not above 0";
  if (!std::isfinite(p.health) || p.health < 0 || p.health > p.maxhealth)
    return Where("people", i, "health") + " is outside 0..maxhealth";
  const std::pair<const char*, int> ratings[] = {
      {"healthRating", p.healthRating}, {"handsRating", p.handsRating}, {"bonesRating", p.bonesRating}};
  for (const auto& [name, rating] : ratings)
    if (rating < 0 || rating > kMaxRating) return Where("people", i, name) + " is outside 0..4";
  return {};
}

std::string RocksProblem(const Rocks& r, std::size_t i) {
  if (r.unlockCost < 0) return Where("rocks", i, "unlockCost") + " is negative";
  if (!std::isfinite(r.rockHeight) || r.rockHeight <= 0) return Where("rocks", i, "rockHeight") + " is not above 0";
  // Both ends are allowed: 0 for no height yet, and exactly rockHeight for a full climb.
  if (!std::isfinite(r.recordHeight) || r.recordHeight < 0 || r.recordHeight > r.rockHeight)
    return Where("rocks", i, "recordHeight") + " is outside 0..rockHeight";
  if (!std::isfinite(r.recordTime) || r.recordTime < 0) return Where("rocks", i, "recordTime") + " is negative";
  return {};
}

}  // namespace

std::string FindRecordProblem(const RocksXML& record) {
  if (record.coins.Value() < 0) return "coins is negative";
  if (record.cracks < 0) return "cracks is negative";
  // The loops below only visit entries that exist, so a short list would pass them unnoticed.
  if (record.people.size() != kPeopleCount)
    return "people holds " + std::to_string(record.people.size()) + " climbers, not " + std::to_string(kPeopleCount);
  if (record.rocks.size() != kRocksCount) return "rocks holds " + std::to_string(record.rocks.size()) + " rocks, not " + std::to_string(kRocksCount);
  for (std::size_t i = 0; i < record.people.size(); ++i)
    if (std::string problem = PeopleProblem(record.people[i], i); !problem.empty()) return problem;
  for (std::size_t i = 0; i < record.rocks.size(); ++i)
    if (std::string problem = RocksProblem(record.rocks[i], i); !problem.empty()) return problem;
  return {};
}

}  // namespace crux
