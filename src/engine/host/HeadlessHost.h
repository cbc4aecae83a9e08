#pragma once
// The main loop without window or audio device: frames of a fixed duration, as fast as the
// machine allows. Tests, benchmarks, replays and the autopilot run the game through it.

#include <functional>

#include "platform/Engine.h"

namespace crux::engine {

class HeadlessHost {
 public:
  HeadlessHost() = default;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  Engine& engine() { return engine_; }

  // The duration of every frame; 0 (the default) follows 1 / the target frame rate.
  void SetFrameTime(float seconds) { frameTime_ = seconds > 0 ? seconds : 0; }
  float frameTime() const { return frameTime_ > 0 ? frameTime_ : engine_.time().targetFrameTime(); }

  void RunFrame() { RunFrame(frameTime()); }
  void RunFrame(float seconds);
  // Runs n frames or until the game quits; returns the frames run.
  int RunFrames(int n);
  // Runs until `done` holds after a frame, the game quits, or maxFrames; returns the frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames);

 private:
  Engine engine_;
  float frameTime_ = 0;
};

}  // namespace crux::engine
