#include "climber/OneStick.h"

#include "climber/Joystick.h"
#include "climber/PlayerController.h"

namespace crux {

void OneStick::OnPointerDown(const ui::PointerEvent& event) {
  if (Joystick* j = joy.Get()) j->DownFix(event);
  if (PlayerController* p = player.Get()) p->StickPressed();
}

void OneStick::OnDrag(const ui::PointerEvent& event) {
  if (Joystick* j = joy.Get()) j->DragFix(event);
}

void OneStick::OnPointerUp(const ui::PointerEvent& event) {
  Joystick* j = joy.Get();
  PlayerController* p = player.Get();
  // The aim the jump would use is the one the climber last read: a tap, or a finger that came
  // back to the knob, carries none, and jumping with it would only open both hands.
  const bool cancel = j && p && j->InDeadZone(p->horizontal, p->vertical);
  if (j) j->UpFix(event);
  if (!p) return;
  if (cancel) {
    p->StickCancelled();
  } else {
    p->StickReleased();
  }
}

void OneStick::VisitRefs(RefVisitor& v) { v(joy, player); }

}  // namespace crux
