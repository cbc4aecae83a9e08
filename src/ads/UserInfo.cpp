/*
 * Fills a UserInfo by calling three Java getters through the bridge, which share one signature: no
 * arguments, a string back. The log line leaves the token out.
 */
#include "ads/UserInfo.h"

#include "platform/Log.h"

namespace crux {

UserInfo UserInfo::FromJavaObject(JavaBridge& bridge, const JavaRef& javaObject) {
  const std::string getter = JavaSignature("java.lang.String", {});
  UserInfo info;
  info.userId = bridge.Call(javaObject, "getUserId", getter).String();
  info.userName = bridge.Call(javaObject, "getUserName", getter).String();
  info.userToken = bridge.Call(javaObject, "getUserToken", getter).String();
  log::Info("UserInfo: userId " + info.userId + ", userName " + info.userName);
  return info;
}

}  // namespace crux
