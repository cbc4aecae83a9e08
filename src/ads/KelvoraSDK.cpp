#include "ads/KelvoraSDK.h"

#include <string>
#include <utility>

#include "ads/Kept.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace crux {
namespace {

const std::string kVoid = JavaSignature("void", {});
const std::string kBool = JavaSignature("boolean", {});

// One rewarded-video request between the SDK's thread and the main thread. The queued actions
// are made once and reused; the reward is queued once however often the SDK says the video was
// watched, so a repeated callback cannot pay twice for one video.
class Relay {
 public:
  Relay(IAdsListener listener, MainThreadQueue& queue) : listener_(std::move(listener)), queue_(queue) {}

  void Loaded() {
    std::lock_guard lock(mutex_);
    if (!loaded_) loaded_ = [listener = listener_] { listener.onAdsLoaded(); };
    queue_.Post(loaded_);
  }
  void Complete() {
    std::lock_guard lock(mutex_);
    if (!complete_) {
      complete_ = [listener = listener_] { listener.onAdsComplete(); };
    } else {
      log::Warning("onAdsComplete came again for one video; the reward was already given");
      return;
    }
    queue_.Post(complete_);
  }

 private:
  std::mutex mutex_;
  const IAdsListener listener_;
  MainThreadQueue& queue_;
  MainThreadQueue::Action loaded_;
  MainThreadQueue::Action complete_;
};

}  // namespace

KelvoraSDK& KelvoraSDK::GetInstance(Engine& engine) {
  // Made straight among the kept objects: the wrapper outlives every scene.
  return KeptComponent<KelvoraSDK>(engine, kObjectName, [](GameObject&) {});
}

void KelvoraSDK::Awake() {
  // No bridge (`--ads off`, headless runs): no SDK, and every call does nothing.
  bridge_ = engine().GetSystem<JavaBridge>();
  if (!bridge_) return;
  auto instanceOf = [this](const char* javaClass) {
    return bridge_->CallStatic(javaClass, "getInstance", JavaSignature(javaClass, {})).Object();
  };
  sdkObj = instanceOf(kSdkClass);
  adsObj = instanceOf(kAdsClass);
  pushObj = instanceOf(kPushClass);
}

void KelvoraSDK::Update() { queue.Drain(); }

void KelvoraSDK::OnDestroy() {
  // After this no callback of the SDK reaches the game: whatever they would touch is going.
  std::lock_guard lock(proxiesMutex_);
  for (auto& weak : proxies_)
    if (auto link = weak.lock()) link->Disconnect();
  proxies_.clear();
}

JavaResult KelvoraSDK::Call(const JavaRef& object, const char* method, const std::string& signature,
                            const std::vector<JavaValue>& arguments) {
  if (!bridge_ || !object) return {};
  return bridge_->Call(object, method, signature, arguments);
}

JavaRef KelvoraSDK::Keep(JavaProxy proxy) {
  if (!proxy.link) return proxy.object;
  std::lock_guard lock(proxiesMutex_);
  std::erase_if(proxies_, [](const std::weak_ptr<JavaProxyLink>& weak) { return weak.expired(); });
  proxies_.push_back(proxy.link);
  return proxy.object;
}

void KelvoraSDK::Init(IInitListener initListener) {
  if (!bridge_ || !sdkObj) return;
  JavaBridge* bridge = bridge_;
  JavaRef listener = Keep(bridge->Implement(
      IInitListener::kInterface,
      [bridge, initListener = std::move(initListener)](std::string_view method, const std::vector<JavaValue>& args) {
        return initListener.Dispatch(*bridge, method, args);
      }));
  if (!listener) return;
  JavaRef activity = bridge->CurrentActivity();
  Call(sdkObj, "init", JavaSignature("void", {kActivityClass, IInitListener::kInterface}),
       {activity ? JavaValue(activity) : JavaValue(), listener});
  // The local handle to the activity goes here; the bridge keeps its own.
  activity.reset();
}

bool KelvoraSDK::IsAdsEnabled() { return Call(sdkObj, "isAdsEnabled", kBool).Bool(); }

bool KelvoraSDK::ShouldUseSDKExit() {
  return Call(sdkObj, "isSupport", JavaSignature("boolean", {"java.lang.String"}), {std::string("exit")}).Bool();
}

void KelvoraSDK::Exit() { Call(sdkObj, "exit", kVoid); }

void KelvoraSDK::InterstitialAd() { Call(adsObj, "interstitialAd", kVoid); }

void KelvoraSDK::RewardedVideoAd(IAdsListener listener) {
  if (!bridge_ || !adsObj) return;
  auto relay = std::make_shared<Relay>(std::move(listener), queue);
  IAdsListener relayListener([relay] { relay->Loaded(); }, [relay] { relay->Complete(); });
  JavaRef proxy = Keep(bridge_->Implement(
      IAdsListener::kInterface, [relayListener = std::move(relayListener)](
                                    std::string_view method, const std::vector<JavaValue>& args) {
        return relayListener.Dispatch(method, args);
      }));
  if (!proxy) return;
  Call(adsObj, "rewardedVideoAd", JavaSignature("void", {IAdsListener::kInterface}), {proxy});
}

void KelvoraSDK::MoreGame() { Call(pushObj, "showMoregame", kVoid); }

}  // namespace crux
