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

}  // namespace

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
  float wanted = scale_;
  if (mean > budget_ * 1.05f) {
    // The scene's cost goes with its pixels, the square of the scale.
    wanted = scale_ * std::sqrt(budget_ / mean);
  } else if (mean < budget_ * 0.6f) {
    wanted = scale_ + kStep;
  }
  wanted = std::floor(wanted / kStep + 0.5f) * kStep;
  if (mean > budget_ * 1.05f && wanted >= scale_) wanted = scale_ - kStep;
  scale_ = std::clamp(wanted, Floor(screenHeight), 1.0f);
}

}  // namespace crux::engine::gfx
