#pragma once
// What a rewarded video does when the SDK reports on it, as a Java proxy of
// "com.kelvora.sdk.IAdsListener". Either action may be empty.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/JavaBridge.h"

namespace crux {

class IAdsListener {
 public:
  static constexpr const char* kInterface = "com.kelvora.sdk.IAdsListener";

  std::function<void()> onAdsLoadedAction;
  std::function<void()> onAdsCompleteAction;

  IAdsListener(std::function<void()> onAdsLoaded, std::function<void()> onAdsComplete)
      : onAdsLoadedAction(std::move(onAdsLoaded)), onAdsCompleteAction(std::move(onAdsComplete)) {}

  void onAdsLoaded() const {
    if (onAdsLoadedAction) onAdsLoadedAction();
  }
  void onAdsComplete() const {
    if (onAdsCompleteAction) onAdsCompleteAction();
  }

  // Java's calls on the proxy, by method name.
  JavaValue Dispatch(std::string_view method, const std::vector<JavaValue>& arguments) const;
};

}  // namespace crux
