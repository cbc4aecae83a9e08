#include "effects/ScreenFit.h"

#include <cmath>

namespace crux {
namespace {

// x wrapped into [0, length) for a positive length. fmod is exact, but adding the length back to
// a tiny negative remainder can round up to the length itself.
float Wrap(float x, float length) {
  float r = std::fmod(x, length);
  if (r < 0.0f) r += length;
  return r < length ? r : 0.0f;
}

}  // namespace

float CanvasMatchFor(float screenWidth, float screenHeight) {
  if (!(screenWidth > 0.0f && screenHeight > 0.0f)) return 1.0f;
  const float aspect = screenWidth / screenHeight;
  return aspect < kNarrowestFitHeightAspect ? 0.0f : 1.0f;
}

std::optional<float> OrthographicSizeFor(float sceneWidth, int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
  if (float(screenWidth) / float(screenHeight) <= kNarrowestFitHeightAspect)
    return sceneWidth * float(screenHeight) / float(screenWidth) * 0.5f;
  return sceneWidth / kNarrowestFitHeightAspect * 0.5f;
}

float ParallaxShift(float gameTime, float scrollSpeed, float tileSizeZ) {
  const float length = std::fabs(tileSizeZ);
  const float travelled = gameTime * scrollSpeed;
  if (!(length > 0.0f) || !std::isfinite(travelled) || !std::isfinite(length)) return 0.0f;
  return Wrap(travelled, length);
}

Vec3 SpinStep(Vec3 angle, float frameTime) {
  const float y = angle.y + frameTime * kSpinDegreesPerSecond;
  angle.y = std::isfinite(y) ? Wrap(y, 360.0f) : 0.0f;
  return angle;
}

}  // namespace crux
