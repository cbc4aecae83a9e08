#include "platform/Time.h"

#include <cmath>
#include <stdexcept>

namespace crux {

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0) || std::isinf(scale)) throw std::logic_error("Time::SetTimeScale: the scale must be >= 0");
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0) || std::isinf(seconds)) throw std::logic_error("Time::SetFixedDeltaTime: must be > 0");
  fixedDeltaTime_ = seconds;
}

void Time::SetMaxFixedStepsPerFrame(int steps) {
  if (steps < 1) throw std::logic_error("Time::SetMaxFixedStepsPerFrame: must be >= 1");
  maxFixedSteps_ = steps;
}

float Time::targetFrameTime() const {
  return 1.0f / static_cast<float>(targetFrameRate_ > 0 ? targetFrameRate_ : kDefaultTargetFrameRate);
}

int Time::BeginFrame(float unscaledSeconds) {
  double unscaled = (unscaledSeconds > 0 && std::isfinite(unscaledSeconds)) ? unscaledSeconds : 0.0;
  ++frameCount_;
  unscaledDeltaTime_ = unscaled;
  unscaledTime_ += unscaled;
  deltaTime_ = unscaled * timeScale_;
  time_ += deltaTime_;

  fixedAccumulator_ += deltaTime_;
  // The tolerance keeps a frame that is an exact multiple of the step (in decimal) from losing
  // a step to rounding.
  double step = fixedDeltaTime_;
  double owed = std::floor(fixedAccumulator_ / step + 1e-6);
  int steps = static_cast<int>(owed);
  if (steps > maxFixedSteps_) {
    steps = maxFixedSteps_;
    fixedAccumulator_ = 0;  // the rest is dropped rather than carried into the next frame
  } else {
    fixedAccumulator_ -= steps * step;
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  }
  return steps;
}

}  // namespace crux
