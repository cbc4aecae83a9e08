#pragma once
// What the game does when the advert SDK's initialisation ends, as a Java proxy of
// "com.kelvora.sdk.IInitListener". Both callbacks run on the SDK's thread, straight away (not
// through the hand-over queue): they only set the bridge's thread-safe flags.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/UserInfo.h"
#include "platform/JavaBridge.h"

namespace crux {

class IInitListener {
 public:
  static constexpr const char* kInterface = "com.kelvora.sdk.IInitListener";

  std::function<void(const UserInfo&)> onInitializedAction;
  std::function<void(const std::string&)> onInitializeFailedAction;

  IInitListener(std::function<void(const UserInfo&)> onInitialized,
                std::function<void(const std::string&)> onInitializeFailed)
      : onInitializedAction(std::move(onInitialized)), onInitializeFailedAction(std::move(onInitializeFailed)) {}

  void onInitialized(JavaBridge& bridge, const JavaRef& userInfo) const;
  void onInitializeFailed(const std::string& message) const;

  // Java's calls on the proxy, by method name.
  JavaValue Dispatch(JavaBridge& bridge, std::string_view method, const std::vector<JavaValue>& arguments) const;
};

}  // namespace crux
