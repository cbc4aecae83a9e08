#pragma once
// The advert SDK on the desktop, where there is no advert network: a Java bridge that answers
// the SDK's calls itself. Adverts are enabled, so the rewards the game offers for videos (the
// award, the video-only climbers, the resume) stay reachable, honestly: a rewarded video is a
// stand-in card that pays only when waited out (StandInCard). There is no SDK exit flow, so the
// game quits by itself. Everything happens on the main thread; the SDK's answer to "init" comes
// at the next frame, as a real SDK's would come later.
//
// `crux --ads off` installs no bridge at all, which leaves adverts off.

#include <functional>
#include <mutex>
#include <vector>

#include "platform/JavaBridge.h"
#include "platform/Ref.h"

namespace crux {

class StandInCard;

class AdvertStandIn final : public JavaBridge {
 public:
  struct Timing {
    float video = 5;         // seconds the player waits for the reward
    float interstitial = 3;  // seconds before the card goes by itself
  };
  AdvertStandIn() = default;
  explicit AdvertStandIn(Timing timing) : timing_(timing) {}

  JavaRef NewObject(std::string_view className, std::string_view signature,
                    const std::vector<JavaValue>& arguments = {}) override;
  JavaResult CallStatic(std::string_view className, std::string_view method, std::string_view signature,
                        const std::vector<JavaValue>& arguments = {}) override;
  JavaResult Call(const JavaRef& object, std::string_view method, std::string_view signature,
                  const std::vector<JavaValue>& arguments = {}) override;
  JavaProxy Implement(std::string_view interfaceName, JavaHandler handler) override;
  JavaRef CurrentActivity() override { return {}; }

  void OnFrameBegin() override;

 private:
  void Later(std::function<void()> action);
  StandInCard& Card();

  Timing timing_;
  std::mutex mutex_;
  std::vector<std::function<void()>> due_;
  // The card once shown, for the back key; unset before, so a run without adverts makes none.
  Ref<StandInCard> card_;
};

}  // namespace crux
