#include "climb/LateSounds.h"

#include <chrono>

namespace crux {

void LateSounds::Update() {
  if (handedOut_ || !load) return;
  // This frame's update runs after the frames before it were shown.
  if (!loading_.valid()) {
    if (updates_++ >= afterFrames) loading_ = std::async(std::launch::async, load);
    return;
  }
  if (loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const ClimbSounds sounds = loading_.get();
  handedOut_ = true;
  if (handOut) handOut(sounds);
}

}  // namespace crux
