#pragma once
// Where a gamepad's left stick plays the on-screen stick. The stick's touch area carries this
// component; the input system presses a pointer of the gamepad's own at `restScreen()` when the
// stick leaves its dead zone (or A goes down), drags it to rest + stick x range while held and
// lifts it when the stick comes back (and A is up), so the stick's handler hears exactly the
// press, drags and release a finger would give it.
//
// The rest position is read at the press, as the stick takes its knob's rest when it starts.

#include <optional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIGeometry.h"
#include "platform/UIRectTransform.h"

namespace crux {

class GamepadStickTarget : public Behaviour<GamepadStickTarget> {
 public:
  // The knob whose centre is the stick's rest; unset: the centre of this object's rectangle.
  Ref<ui::RectTransform> knob;
  // The knob's travel in canvas units (the stick's MovementRange); turned into pixels by the
  // canvas's scale.
  float movementRange = 100.0f;

  // The rest position in screen pixels (origin lower left); nullopt without a rectangle.
  std::optional<ui::Vec2> restScreen() const;
  // The travel in screen pixels.
  float rangePixels() const;

  void VisitRefs(RefVisitor& v) override { v(knob); }
};

}  // namespace crux
