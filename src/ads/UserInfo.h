#pragma once
// The player as the advert SDK knows them, from its successful initialisation. Kept, not used by
// the game; the token is a credential, so it never goes into a log line.

#include <string>

#include "platform/JavaBridge.h"

namespace crux {

struct UserInfo {
  std::string userId;
  std::string userName;
  std::string userToken;

  // Reads the SDK's user-info object through its three string getters; a getter that fails
  // leaves its field empty.
  static UserInfo FromJavaObject(JavaBridge& bridge, const JavaRef& javaObject);
};

}  // namespace crux
