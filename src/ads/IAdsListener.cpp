/*
 * Routes Java's calls to the two actions by exact method name, ignoring other names.
 */
#include "ads/IAdsListener.h"

namespace crux {

JavaValue IAdsListener::Dispatch(std::string_view method, const std::vector<JavaValue>& /*arguments*/) const {
  if (method == "onAdsLoaded") {
    onAdsLoaded();
  } else if (method == "onAdsComplete") {
    onAdsComplete();
  }
  return {};
}

}  // namespace crux
