/*
 * Tracks whether a foot stands on rock, from collision callbacks and around a jump: PushOff clears
 * grounded at once, and JumpCooledDown, which acts only after a PushOff, restores it if contact
 * remains.
 */
#include "climber/FootCollision.h"

#include "climber/PlayerController.h"
#include "platform/Physics.h"

namespace crux {

void FootCollision::OnCollisionEnter(const Collision& collision) {
  if (collision.layer() != kRockLayer) return;
  grounded = true;
  if (PlayerController* p = player.Get()) {
    p->FootstepSound();
    p->ParticleChance(transform());
  }
}

void FootCollision::OnCollisionExit(const Collision& collision) {
  if (collision.layer() == kRockLayer) grounded = false;
}

void FootCollision::PushOff() {
  grounded = false;
  pushedOff_ = true;
}

void FootCollision::JumpCooledDown() {
  if (!pushedOff_) return;
  pushedOff_ = false;
  // A foot that never left the rock gets no new OnCollisionEnter, so the body is asked directly.
  if (const Rigidbody* body = gameObject().GetComponent<Rigidbody>(); body && body->TouchesLayer(kRockLayer)) {
    grounded = true;
  }
}

void FootCollision::VisitRefs(RefVisitor& v) { v(player); }

}  // namespace crux
