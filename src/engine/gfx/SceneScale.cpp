#include "engine/gfx/SceneScale.h"

#include <algorithm>
#include <cmath>

namespace crux::engine::gfx {
namespace {

// Frames averaged before each decision: long enough that one slow frame (a load, a garbage
// collection of meshes) changes nothing, short enough to follow a phone heating up.
constexpr int kWindow = 30;
// Steps of a sixteenth, so the scaled target's size changes seldom.
constexpr float kStep = 1.0f / 16.0f;

constexpr float kThird = 1.0f / 3.0f;
constexpr int kLeastRows = 640;

}  // namespace

float SceneScale::Least(int screenHeight) {
  return screenHeight >= 3 * kLeastRows ? std::min(kThird, Floor(screenHeight)) : Floor(screenHeight);
}

float SceneScale::Floor(int screenHeight) {
  if (screenHeight <= 0) return 1;
  return std::clamp(720.0f / static_cast<float>(screenHeight), 0.5f, 1.0f);
}

void SceneScale::Observe(float frameSeconds, int screenHeight) {
  if (!(frameSeconds >= 0) || !std::isfinite(frameSeconds)) return;
  average_ += frameSeconds;
  if (++frames_ < kWindow) return;
  const float mean = average_ / static_cast<float>(frames_);
  average_ = 0;
  frames_ = 0;
  const float lowestStep = Floor(screenHeight), least = Least(screenHeight);
  if (scale_ < lowestStep) {
    // At a third: back to the floor only once frames there would fit too, reckoning all of the
    // frame's time with the scene's pixels (an overestimate), so the scale does not swing.
    const float grow = lowestStep / scale_;
    if (scale_ < least || mean * grow * grow < budget_) scale_ = lowestStep;
    return;
  }
  if (mean > budget_ * 1.05f && scale_ <= lowestStep && least < lowestStep) {
    scale_ = least;
    return;
  }
  float wanted = scale_;
  if (mean > budget_ * 1.05f) {
    // The scene's cost goes with its pixels, the square of the scale.
    wanted = scale_ * std::sqrt(budget_ / mean);
  } else if (mean < budget_ * 0.6f) {
    wanted = scale_ + kStep;
  }
  wanted = std::floor(wanted / kStep + 0.5f) * kStep;
  if (mean > budget_ * 1.05f && wanted >= scale_) wanted = scale_ - kStep;
  scale_ = std::clamp(wanted, lowestStep, 1.0f);
}

}  // namespace crux::engine::gfx
