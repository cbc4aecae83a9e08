#include "ads/Ads.h"

#include "platform/Engine.h"

namespace crux {

void Ads::ShowReward(bool /*isMM*/) {}

void Ads::ShowRewardToUnlock(Component& /*card*/) {}

void Ads::ShowSkippable() {}

void Ads::ShowMoreGames() {}

void Ads::KelvoraExit() { engine().Quit(); }

}  // namespace crux
