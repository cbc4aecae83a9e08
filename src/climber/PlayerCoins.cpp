// The coin formula of a climb run.

#include <algorithm>

#include "climber/PlayerController.h"
#include "common/Rounding.h"

namespace crux {

int PlayerController::CalculateCoins(bool isWinner, bool firstTime, float finalHeight, float resumedHeight) {
  const int bonus = !isWinner ? 0 : (firstTime ? 100 : 20);
  // Single precision first, as the height texts were measured: 26.2 m gives 39.3, not 39.30000...1.
  const float raw = (finalHeight - resumedHeight) * 1.5f;
  const int heightCoins = std::clamp(RoundHalfEven(static_cast<double>(raw)), 0, kMaxHeightCoins);
  return bonus + heightCoins;
}

}  // namespace crux
