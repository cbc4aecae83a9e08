/*
 * Turns Java's calls on the init listener into typed C++ callbacks, logging each outcome before
 * its action runs; other method names are ignored.
 */
#include "ads/IInitListener.h"

#include "platform/Log.h"

namespace crux {

void IInitListener::onInitialized(JavaBridge& bridge, const JavaRef& userInfo) const {
  log::Info("onInitialized");
  if (onInitializedAction) onInitializedAction(UserInfo::FromJavaObject(bridge, userInfo));
}

void IInitListener::onInitializeFailed(const std::string& message) const {
  log::Info("onInitializeFailed: " + message);
  if (onInitializeFailedAction) onInitializeFailedAction(message);
}

JavaValue IInitListener::Dispatch(JavaBridge& bridge, std::string_view method,
                                  const std::vector<JavaValue>& arguments) const {
  const JavaValue none;
  // A missing first argument reads as the empty value, and one of the wrong type fails get_if, so
  // the callback still runs, with an empty reference or string.
  const JavaValue& first = arguments.empty() ? none : arguments.front();
  if (method == "onInitialized") {
    const JavaRef* userInfo = std::get_if<JavaRef>(&first);
    onInitialized(bridge, userInfo ? *userInfo : JavaRef{});
  } else if (method == "onInitializeFailed") {
    const std::string* message = std::get_if<std::string>(&first);
    onInitializeFailed(message ? *message : std::string{});
  }
  return {};
}

}  // namespace crux
