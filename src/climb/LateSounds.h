#pragma once
// A scene's clips decoded only once its first frames are on the screen, so their decoding does
// not share the two cores with the building of those frames, and handed out when they are done.
// Until then every sound is an empty clip, which plays nothing; the game thread never waits.

#include <functional>
#include <future>

#include "climb/ClimbSounds.h"
#include "platform/Component.h"

namespace crux {

class LateSounds : public Behaviour<LateSounds> {
 public:
  // Frames shown before the decoding starts.
  int afterFrames = 1;
  std::function<ClimbSounds()> load;
  // Gives the decoded clips to the scene's sources and screens, on the game thread.
  std::function<void(const ClimbSounds&)> handOut;

  bool handedOut() const { return handedOut_; }

 protected:
  void Update() override;

 private:
  int updates_ = 0;
  std::future<ClimbSounds> loading_;
  bool handedOut_ = false;
};

}  // namespace crux
