/*
 * Runs a hand's grip from touch to release. A contact with the rock layer leads to Grab, Update
 * counts the grip time down, and the grip ends in Drop or in OnJointBreak. `taked` and `joint`
 * change together, and both endings pass through ClearIndicator, which refills the time for the
 * next grab.
 */
#include "climber/HandCollision.h"

#include "climber/ClimbEvents.h"
#include "climber/PlayerController.h"
#include "platform/Engine.h"
#include "platform/UIGraphic.h"

namespace crux {

ui::Image* HandCollision::Meter() const {
  PlayerController* p = player.Get();
  if (!p) return nullptr;
  return isLeft ? p->lhandMeter.Get() : p->rhandMeter.Get();
}

void HandCollision::Update() {
  if (!taked) return;
  timetodrop -= time().deltaTime();
  if (ui::Image* m = Meter()) m->SetFillAmount(timetodrop / timetodropMax);
  if (timetodrop <= 0) Drop();
}

void HandCollision::OnCollisionEnter(const Collision& collision) {
  if (collision.layer() == kRockLayer) Grab(collision.rigidbody);
}

bool HandCollision::Grab(Rigidbody* hold) {
  PlayerController* p = player.Get();
  // Testing `taked` keeps a second contact during a hold from adding another joint.
  if (!isActive || !p || p->isFalling || cracked || taked) return false;
  taked = true;
  SpringJoint& grip = gameObject().AddComponent<SpringJoint>();
  grip.SetConnectedBody(hold);
  grip.SetMaxDistance(kGripMaxDistance);
  grip.SetSpring(kGripSpring);
  grip.SetBreakForce(kGripBreakForce);
  joint = grip;
  ReportClimbEvent(*this, {.kind = ClimbEventKind::Grab, .side = isLeft ? Side::Left : Side::Right});
  p->FootstepSound();
  p->ParticleChance(transform());
  timetodrop = timetodropMax;
  if (ui::Image* m = Meter()) m->SetFillAmount(1);
  return true;
}

void HandCollision::OnJointBreak(float breakForce) {
  // Only the grip joint's break concerns the hand; the engine removes the joint itself.
  taked = false;
  joint.Reset();
  ReportClimbEvent(*this,
                   {.kind = ClimbEventKind::GripTorn, .side = isLeft ? Side::Left : Side::Right, .force = breakForce});
  ClearIndicator();
}

void HandCollision::Drop() {
  // Cleared even when nothing is held, so a hand still waiting for a touch stops grabbing too.
  isActive = false;
  if (taked) {
    if (SpringJoint* j = joint.Get()) engine().Destroy(*j);
    joint.Reset();
    taked = false;
    ReportClimbEvent(*this, {.kind = ClimbEventKind::Drop, .side = isLeft ? Side::Left : Side::Right});
  }
  ClearIndicator();
}

// Restarts a countdown in progress at the full new time; the rating must be above zero because
// Update divides by it.
void HandCollision::SetHandsRating(float newRating) { timetodropMax = timetodrop = newRating; }

void HandCollision::ClearIndicator() {
  // A cracked hand's meter keeps its fill, while the grip time is refilled either way.
  if (!cracked)
    if (ui::Image* m = Meter()) m->SetFillAmount(0);
  timetodrop = timetodropMax;
}

void HandCollision::VisitRefs(RefVisitor& v) { v(player, joint); }

}  // namespace crux
