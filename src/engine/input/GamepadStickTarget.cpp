/*
 * Tells the gamepad pointer where the on-screen stick rests and how far it may travel, measured on
 * the knob or, without one, on the component's own rectangle.
 */
#include "platform/GamepadStickTarget.h"

#include "platform/UICanvas.h"

namespace crux {

std::optional<ui::Vec2> GamepadStickTarget::restScreen() const {
  const ui::RectTransform* rect = knob ? knob.Get() : GetComponent<ui::RectTransform>();
  if (!rect) return std::nullopt;
  return rect->LocalToScreen(rect->localRect().center());
}

// A range of 50 on a canvas scaled by 2 gives 100 pixels.
float GamepadStickTarget::rangePixels() const {
  const ui::RectTransform* rect = knob ? knob.Get() : GetComponent<ui::RectTransform>();
  const ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return movementRange * (canvas ? canvas->scaleFactor() : 1.0f);
}

}  // namespace crux
