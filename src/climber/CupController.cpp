/*
 * Reports a win to the climb screens when a climber-layer collider enters the trigger, then
 * deactivates the cup.
 */
#include "climber/CupController.h"

#include "climber/ClimbUI.h"
#include "platform/Physics.h"

namespace crux {

void CupController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().layer() != kClimberLayer || isTaked) return;
  // Set before OpenEnd, so another body part entering the trigger cannot win again.
  isTaked = true;
  if (ClimbUI* u = ui.Get()) u->OpenEnd(kOutcomeWin);
  gameObject().SetActive(false);
}

void CupController::VisitRefs(RefVisitor& v) { v(ui); }

}  // namespace crux
