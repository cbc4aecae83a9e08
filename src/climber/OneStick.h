#pragma once
// The stick's touch area: hands the press, drag and release on to the stick and the climber.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIPointerEvent.h"

namespace crux {

class Joystick;
class PlayerController;

class OneStick : public Behaviour<OneStick>, public ui::PointerHandler {
 public:
  Ref<Joystick> joy;
  Ref<PlayerController> player;

  void VisitRefs(RefVisitor& v) override;

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  // Every move of a held finger aims; a threshold would swallow small corrections.
  float DragThreshold() const override { return 0; }
  void OnPointerDown(const ui::PointerEvent& event) override;
  void OnDrag(const ui::PointerEvent& event) override;
  void OnPointerUp(const ui::PointerEvent& event) override;
};

}  // namespace crux
