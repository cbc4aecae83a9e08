/*
 * Plays the advert SDK's Java side in C++, picking each answer by class and method name.
 * getInstance hands out a StandInObject whose kind later selects the branch in Call, and Implement
 * wraps a handler in a StandInProxy so that Call can find the listener again among its arguments.
 * The answer to init waits in due_ for OnFrameBegin, while a video reports its completion through
 * the card. An unknown name is logged and gives an empty result, unlike a void method, which gives
 * an empty JavaValue.
 */
#include "ads/AdvertStandIn.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/KelvoraSDK.h"
#include "ads/StandInCard.h"
#include "platform/Log.h"

namespace crux {
namespace {

// What the SDK's objects are on the desktop.
class StandInObject final : public JavaObject {
 public:
  enum class Kind { Sdk, Ads, Push, User };
  explicit StandInObject(Kind k) : kind(k) {}
  const Kind kind;
};

class StandInProxy final : public JavaObject {
 public:
  explicit StandInProxy(std::shared_ptr<JavaProxyLink> l) : link(std::move(l)) {}
  const std::shared_ptr<JavaProxyLink> link;
};

// Null when the argument is absent, is no object, or is an object that Implement did not make.
std::shared_ptr<JavaProxyLink> LinkOf(const std::vector<JavaValue>& arguments, std::size_t index) {
  if (index >= arguments.size()) return nullptr;
  const JavaRef* ref = std::get_if<JavaRef>(&arguments[index]);
  auto* proxy = ref ? dynamic_cast<StandInProxy*>(ref->get()) : nullptr;
  return proxy ? proxy->link : nullptr;
}

}  // namespace

JavaRef AdvertStandIn::NewObject(std::string_view className, std::string_view, const std::vector<JavaValue>&) {
  log::Warning("advert stand-in: no class " + std::string(className));
  return {};
}

JavaResult AdvertStandIn::CallStatic(std::string_view className, std::string_view method, std::string_view,
                                     const std::vector<JavaValue>&) {
  using Kind = StandInObject::Kind;
  if (method == "getInstance") {
    if (className == KelvoraSDK::kSdkClass) return JavaValue(std::make_shared<StandInObject>(Kind::Sdk));
    if (className == KelvoraSDK::kAdsClass) return JavaValue(std::make_shared<StandInObject>(Kind::Ads));
    if (className == KelvoraSDK::kPushClass) return JavaValue(std::make_shared<StandInObject>(Kind::Push));
  }
  log::Warning("advert stand-in: no " + std::string(className) + "." + std::string(method));
  return {};
}

JavaResult AdvertStandIn::Call(const JavaRef& object, std::string_view method, std::string_view,
                               const std::vector<JavaValue>& arguments) {
  using Kind = StandInObject::Kind;
  // An empty reference and a StandInProxy both fail this cast and end in the warning.
  auto* target = dynamic_cast<StandInObject*>(object.get());
  if (!target) {
    log::Warning("advert stand-in: " + std::string(method) + " on no object");
    return {};
  }
  switch (target->kind) {
    case Kind::Sdk:
      if (method == "init") {
        // init succeeds even without a listener; there is then nobody to answer.
        if (auto listener = LinkOf(arguments, 1)) {
          Later([listener] {
            listener->Invoke("onInitialized", {JavaValue(std::make_shared<StandInObject>(Kind::User))});
          });
        }
        return JavaValue();
      }
      if (method == "isAdsEnabled") return JavaValue(true);
      if (method == "isSupport") return JavaValue(false);
      if (method == "exit") return JavaValue();
      break;
    case Kind::Ads:
      if (method == "interstitialAd") {
        Card().Open(StandInCard::Kind::Interstitial, timing_.interstitial);
        return JavaValue();
      }
      if (method == "rewardedVideoAd") {
        // Without a listener no card opens. The card's callback holds the link, so the link
        // outlasts this call; onAdsLoaded is sent before the call returns, onAdsComplete only from
        // the card.
        auto listener = LinkOf(arguments, 0);
        if (!listener) return {};
        Card().Open(StandInCard::Kind::Video, timing_.video, [listener] { listener->Invoke("onAdsComplete", {}); });
        listener->Invoke("onAdsLoaded", {});
        return JavaValue();
      }
      break;
    case Kind::Push:
      if (method == "showMoregame") {
        Card().Open(StandInCard::Kind::MoreGames, 0);
        return JavaValue();
      }
      break;
    case Kind::User:
      // The desktop player has no account with the publisher.
      if (method == "getUserId") return JavaValue(std::string("desktop"));
      if (method == "getUserName") return JavaValue(std::string("player"));
      if (method == "getUserToken") return JavaValue(std::string());
      break;
  }
  log::Warning("advert stand-in: no method " + std::string(method));
  return {};
}

JavaProxy AdvertStandIn::Implement(std::string_view, JavaHandler handler) {
  // The same link goes into the proxy, for LinkOf to find, and back to the caller.
  auto link = std::make_shared<JavaProxyLink>(std::move(handler));
  return {std::make_shared<StandInProxy>(link), link};
}

void AdvertStandIn::Later(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  due_.push_back(std::move(action));
}

void AdvertStandIn::OnFrameBegin() {
  // Swapped out under the lock and run without it, so an action may call Later without deadlock;
  // what it adds waits for the next frame.
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(due_);
  }
  for (auto& action : due) action();
  if (StandInCard* card = card_.Get()) card->HandleBack();
}

StandInCard& AdvertStandIn::Card() {
  StandInCard& card = StandInCard::On(engine());
  card_ = &card;
  return card;
}

}  // namespace crux
