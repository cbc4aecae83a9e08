#pragma once
// The in-game wrapper of the publisher's advert SDK: its three Java objects, the calls the game
// makes on them, and the hand-over queue that brings advert callbacks from the SDK's thread to
// the main thread. One per program run, on its own object "KelvoraSDK" kept across scenes.
//
// The Java side comes from the engine's JavaBridge system; an engine without one has no SDK, and
// every call then does nothing (adverts stay off).

#include <memory>
#include <mutex>
#include <vector>

#include "ads/IAdsListener.h"
#include "ads/IInitListener.h"
#include "platform/Component.h"
#include "platform/JavaBridge.h"
#include "platform/MainThreadQueue.h"

namespace crux {

class Engine;

class KelvoraSDK : public Behaviour<KelvoraSDK> {
 public:
  static constexpr const char* kObjectName = "KelvoraSDK";
  static constexpr const char* kSdkClass = "com.kelvora.sdk.KelvoraSDK";
  static constexpr const char* kAdsClass = "com.kelvora.sdk.plugin.KelvoraAds";
  static constexpr const char* kPushClass = "com.kelvora.sdk.plugin.KelvoraNotification";
  static constexpr const char* kActivityClass = "android.app.Activity";

  // The single wrapper of this engine's run; made, with its object, on first use.
  static KelvoraSDK& GetInstance(Engine& engine);

  // The SDK core, the advert plug-in and the notification plug-in (which opens the more-games
  // page). Taken once, when the wrapper is made, and read-only from then on, so the SDK's thread
  // may use them too. Held by the one instance rather than class-wide: tests run several engines
  // in one process, each with a bridge of its own.
  JavaRef sdkObj;
  JavaRef adsObj;
  JavaRef pushObj;
  // Advert callbacks waiting for the main thread; drained every frame.
  MainThreadQueue queue;

  void Init(IInitListener initListener);
  // These three answer at once, on any thread; false when the call failed.
  bool IsAdsEnabled();
  bool ShouldUseSDKExit();
  void Exit();
  void InterstitialAd();
  // The listener's actions run on the main thread, at the first drain after the SDK reports.
  void RewardedVideoAd(IAdsListener listener);
  void MoreGame();

  JavaBridge* bridge() const { return bridge_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  JavaResult Call(const JavaRef& object, const char* method, const std::string& signature,
                  const std::vector<JavaValue>& arguments = {});
  // Keeps the proxy's link so the proxy is cut off when the wrapper goes.
  JavaRef Keep(JavaProxy proxy);

  JavaBridge* bridge_ = nullptr;
  std::mutex proxiesMutex_;
  std::vector<std::weak_ptr<JavaProxyLink>> proxies_;
};

}  // namespace crux
