/*
 * Drives the shared frame function in a loop until a frame count, a condition or a quit request
 * ends it.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/host/FrameLoop.h"

namespace crux::engine {

void HeadlessHost::RunFrame(float seconds) { engine::RunFrame(engine_, seconds); }

int HeadlessHost::RunFrames(int n) {
  int ran = 0;
  while (ran < n && !engine_.quitRequested()) {
    RunFrame();
    ++ran;
  }
  return ran;
}

// The condition is tested after a frame, so one frame runs even if it already holds.
int HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames) {
  int ran = 0;
  while (ran < maxFrames && !engine_.quitRequested()) {
    RunFrame();
    ++ran;
    if (done()) break;
  }
  return ran;
}

}  // namespace crux::engine
