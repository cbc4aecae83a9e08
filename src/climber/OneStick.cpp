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
  if (Joystick* j = joy.Get()) j->UpFix(event);
  if (PlayerController* p = player.Get()) p->StickReleased();
}

void OneStick::VisitRefs(RefVisitor& v) { v(joy, player); }

}  // namespace crux
