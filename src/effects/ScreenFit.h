#pragma once
// The arithmetic of fitting the picture to the phone's screen and of the ambient motions
// (a scrolling background, spinning decorations). The components apply it.

#include <optional>

#include "common/Vec3.h"

namespace crux {

// Screens narrower than 9:16 (width / height) have their canvases fit the reference width.
inline constexpr float kNarrowestFitHeightAspect = 0.5625f;

// The canvas scaler's match setting: 0 (fit width) when width / height is below 9:16, else 1
// (fit height). A screen with no area (a window minimised at start) fits height, as most phones
// do.
float CanvasMatchFor(float screenWidth, float screenHeight);

// Half the visible height for an orthographic camera. On a screen as narrow as 9:16 or narrower,
// exactly sceneWidth scene units span its width (sceneWidth × height / width × 0.5); a wider one
// (a tablet, a landscape window) shows the height a 9:16 screen shows and more on either side,
// so the climber and the rock over it stay in view rather than being zoomed in on. Nothing for a
// screen with no area, so the camera keeps the size it had rather than taking an infinite one.
std::optional<float> OrthographicSizeFor(float sceneWidth, int screenWidth, int screenHeight);

// How far left of its start a scrolling background stands: gameTime × scrollSpeed wrapped into
// [0, tileSizeZ), never negative whatever the signs of time and speed. The tile's length counts
// without its sign; a tile of no length (or a non-finite result) gives 0: the background stands
// at its start rather than drifting off without a seam to wrap at.
float ParallaxShift(float gameTime, float scrollSpeed, float tileSizeZ);

// Degrees per second of game time a decoration spins about the vertical axis.
inline constexpr float kSpinDegreesPerSecond = 100.0f;

// The spinning decoration's angles after a frame: y grows by frameTime × 100 and is kept within
// [0, 360), which turns it the same but keeps its precision in long sessions.
Vec3 SpinStep(Vec3 angle, float frameTime);

}  // namespace crux
