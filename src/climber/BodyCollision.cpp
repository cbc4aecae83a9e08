/*
 * Passes a body part's contact with the rock layer to the controller as a hit, but only during a
 * fall.
 */
#include "climber/BodyCollision.h"

#include "climber/PlayerController.h"
#include "platform/Physics.h"

namespace crux {

void BodyCollision::OnCollisionEnter(const Collision& collision) {
  PlayerController* p = player.Get();
  if (p && p->isFalling && collision.layer() == kRockLayer) p->TakeHit(bodyPart);
}

void BodyCollision::VisitRefs(RefVisitor& v) { v(player); }

}  // namespace crux
