#pragma once
// The game's side of the advert bridge, on the carrier object that the first main menu keeps
// alive: whether a video can be shown, rewarded videos with their rewards, interstitials, the
// more-games page and the exit. The screens ask HaveReward/HaveSkippable before they offer an
// advert; with adverts off every show call does nothing (ShowMoreGames aside).
//
// Created once per program run, it starts the SDK's initialisation (KelvoraSDK). Adverts stay off
// until the SDK answers, for good when it fails, when the engine has no Java bridge (`--ads off`)
// or when the player's preference "Ads" is 0.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "ads/UserInfo.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class KelvoraSDK;

class Ads : public Behaviour<Ads> {
 public:
  // The preference that turns adverts off (0) or leaves them to the SDK (1, the default).
  static constexpr const char* kPreferenceKey = "Ads";

  // Written by the SDK's thread once it has answered, read by the main thread.
  std::atomic<bool> initialized{false};
  std::atomic<bool> adsEnabled{false};
  // The user record of the successful initialisation, published whole; empty until then.
  std::atomic<std::shared_ptr<const UserInfo>> userInfo;

  Ads() = default;
  Ads(const Ads&) = delete;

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

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // What the SDK's thread may reach while this component lives.
  struct Lifeline {
    std::mutex mutex;
    Ads* ads = nullptr;
  };

  void AfterInitialized();
  void NotInitialized(const std::string& failedStatus);
  void ShowRewardGranting(void (*grant)(Ads& self, const Ref<Component>& card), Ref<Component> card);

  KelvoraSDK* sdk_ = nullptr;
  std::shared_ptr<Lifeline> lifeline_ = std::make_shared<Lifeline>();
};

}  // namespace crux
