#pragma once
// The clock of one engine: frame durations, game time, the global time scale, the fixed physics
// step and the pacing settings the hosts honour.
//
// Game time is the sum of the scaled frame durations: after N frames of d seconds at scale s,
// time() reads N * d * s during the N-th frame. A time scale of 0 freezes game time, deltaTime,
// the physics steps and WaitForSeconds; frames, frameCount, unscaled time and end-of-frame waits
// go on.

#include <cstdint>

namespace crux {

// The game's frame rate, and the one frame time every headless run, replay and test steps by:
// stick scripts count frames of it.
inline constexpr int kFrameRate = 30;
inline constexpr float kFrameTime = 1.0f / kFrameRate;

class Time {
 public:
  static constexpr int kDefaultTargetFrameRate = kFrameRate;
  static constexpr float kDefaultFixedDeltaTime = 1.0f / 200.0f;
  // Physics gives up catching up beyond this many steps in one frame, so that a slow frame does
  // not make the next one slower still; the time beyond is dropped.
  static constexpr int kDefaultMaxFixedStepsPerFrame = 32;

  // Scaled duration of this frame, seconds.
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  // Game time since the engine started (not reset by scene loads).
  float time() const { return static_cast<float>(time_); }
  double timeAsDouble() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  // Frames begun so far: 1 during the first frame.
  std::int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // Negative or not-a-number scales are programming errors.
  void SetTimeScale(float scale);

  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);  // > 0
  int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
  void SetMaxFixedStepsPerFrame(int steps);  // >= 1

  // Frames per second the host paces to; 0 or less means the default.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The frame duration a host uses when it has no measured one: 1 / target frame rate.
  float targetFrameTime() const;

  // Kept for the window host, which holds the screen awake while it is set.
  bool screenNeverSleeps() const { return screenNeverSleeps_; }
  void SetScreenNeverSleeps(bool never) { screenNeverSleeps_ = never; }

  // Back to the state before the first frame, settings included.
  void Reset() { *this = Time{}; }

  // Driven by the frame loop: starts a frame of the given wall duration (negative counts as 0)
  // and returns how many fixed steps it owes the physics.
  int BeginFrame(float unscaledSeconds);

 private:
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  int maxFixedSteps_ = kDefaultMaxFixedStepsPerFrame;
  int targetFrameRate_ = kDefaultTargetFrameRate;
  bool screenNeverSleeps_ = false;
};

}  // namespace crux
