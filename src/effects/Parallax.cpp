/*
 * Remembers the starting position, then places the node afresh each frame from the game clock.
 */
#include "effects/Parallax.h"

#include "effects/ScreenFit.h"
#include "platform/Time.h"

namespace crux {

void Parallax::Start() {
  myTransform = transform();
  startPosition = transform().localPosition();
}

void Parallax::Update() {
  Transform* node = myTransform.Get();
  if (!node) return;
  const float shift = ParallaxShift(time().time(), scrollSpeed, tileSizeZ);
  // Offsets the start rather than the current position, so rounding never builds up.
  node->SetLocalPosition(startPosition + shift * Vec3{-1.0f, 0.0f, 0.0f});
}

}  // namespace crux
