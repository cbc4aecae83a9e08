/*
 * Starts the advert SDK when the preference allows it and turns its answer into the flags that
 * gate the show calls. The answer may come on the SDK's thread, so it reaches the component
 * through a Lifeline shared with the callbacks, which OnDestroy empties. A rewarded video carries
 * a plain grant function, and the object to pay is looked up only when the video completes.
 */
#include "ads/Ads.h"

#include "ads/KelvoraSDK.h"
#include "ads/RewardTargets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace crux {
namespace {

// The reward target on the running scene's main camera, looked up when the reward arrives: the
// screen that asked may have gone with its scene in the meantime.
template <class Target>
Target* OnMainCamera(Engine& engine) {
  GameObject* camera = engine.mainCamera();
  if (!camera) return nullptr;
  for (Component* c : camera->components())
    if (auto* target = dynamic_cast<Target*>(c)) return target;
  return nullptr;
}

}  // namespace

void Ads::Awake() {
  if (Preferences::GetInt(kPreferenceKey, 1) == 0) return;
  KelvoraSDK& sdk = KelvoraSDK::GetInstance(engine());
  sdk_ = &sdk;
  {
    // Set before Init, or an early answer would find no component and be dropped. The inner scope
    // frees the mutex first, since an answer given inside Init on this thread would otherwise lock
    // it twice.
    std::lock_guard lock(lifeline_->mutex);
    lifeline_->ads = this;
  }
  std::shared_ptr<Lifeline> life = lifeline_;
  sdk.Init(IInitListener(
      [life](const UserInfo& info) {
        std::lock_guard lock(life->mutex);
        if (Ads* self = life->ads) {
          self->initialized = true;
          self->userInfo = std::make_shared<const UserInfo>(info);
          self->AfterInitialized();
        }
      },
      [life](const std::string& failedStatus) {
        std::lock_guard lock(life->mutex);
        if (Ads* self = life->ads) self->NotInitialized(failedStatus);
      }));
}

void Ads::OnDestroy() {
  // Waits for a callback that is running under the lock; later ones find null and do nothing,
  // while their own share of the Lifeline keeps the mutex alive.
  std::lock_guard lock(lifeline_->mutex);
  lifeline_->ads = nullptr;
}

void Ads::AfterInitialized() { adsEnabled = sdk_ && sdk_->IsAdsEnabled(); }

void Ads::NotInitialized(const std::string& /*failedStatus*/) {
  initialized = false;
  adsEnabled = false;
}

void Ads::ShowRewardGranting(void (*grant)(Ads& self, const Ref<Component>& card), Ref<Component> card) {
  if (!adsEnabled || !sdk_) return;
  Ref<Ads> self(this);
  KelvoraSDK::GetInstance(engine()).RewardedVideoAd(IAdsListener([] { log::Info("onAdsLoad"); },
                                                                 [self, grant, card] {
                                                                   // The video may outlast this component, so it is
                                                                   // looked up again here; if it is gone, the reward is
                                                                   // dropped.
                                                                   if (Ads* ads = self.Get()) grant(*ads, card);
                                                                 }));
}

void Ads::ShowReward(bool isMM) {
  if (isMM) {
    ShowRewardGranting(
        [](Ads& self, const Ref<Component>&) {
          if (auto* menu = OnMainCamera<MenuAward>(self.engine())) menu->AwardPlus();
        },
        {});
  } else {
    ShowRewardGranting(
        [](Ads& self, const Ref<Component>&) {
          if (auto* climb = OnMainCamera<ClimbResume>(self.engine())) climb->ResumeByAdsComplete();
        },
        {});
  }
}

void Ads::ShowRewardToUnlock(Component& card) {
  ShowRewardGranting(
      [](Ads&, const Ref<Component>& asked) {
        if (auto* unlock = dynamic_cast<VideoUnlock*>(asked.Get())) unlock->UnlockPeopleByAdsComplete();
      },
      Ref<Component>(card));
}

void Ads::ShowSkippable() {
  if (adsEnabled && sdk_) KelvoraSDK::GetInstance(engine()).InterstitialAd();
}

void Ads::ShowMoreGames() {
  // Needs only the SDK object, so it still goes through after a failed initialisation.
  if (sdk_) KelvoraSDK::GetInstance(engine()).MoreGame();
}

void Ads::KelvoraExit() {
  KelvoraSDK* sdk = sdk_ ? &KelvoraSDK::GetInstance(engine()) : nullptr;
  if (sdk && sdk->ShouldUseSDKExit()) {
    sdk->Exit();
    return;
  }
  engine().Quit();
}

}  // namespace crux
