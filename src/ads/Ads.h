#pragma once
// The game's side of the advert bridge, on the carrier object that the first main menu keeps
// alive: whether a video can be shown, rewarded videos with their rewards, interstitials, the
// more-games page and the exit. The screens ask HaveReward/HaveSkippable before they offer an
// advert; with adverts off every show call does nothing (ShowMoreGames aside).
//
// Until the publisher's SDK is bridged this is the "adverts off" bridge: nothing is ever enabled.

#include <atomic>

#include "platform/Component.h"

namespace crux {

class Ads : public Behaviour<Ads> {
 public:
  // Written by the SDK's thread once it has answered, read by the main thread.
  std::atomic<bool> initialized{false};
  std::atomic<bool> adsEnabled{false};

  bool HaveReward() const { return adsEnabled.load(); }
  bool HaveSkippable() const { return adsEnabled.load(); }
  // isMM: the main menu's award (MenuAward on the main camera) rather than the climb's resume
  // (ClimbResume on the main camera).
  void ShowReward(bool isMM);
  // The reward goes to `card` (a component implementing VideoUnlock) if it is still there.
  void ShowRewardToUnlock(Component& card);
  void ShowSkippable();
  void ShowMoreGames();
  // Leaves the game, through the SDK's own exit flow when it has one.
  void KelvoraExit();
};

}  // namespace crux
