#pragma once
// One hand of the climber: grabs the rock through a spring joint made at the touch when it is
// ready, holds for its grip time while its meter drains, and lets go when the time is up, when
// told to, or when the joint is torn off (staying ready, so it grabs again at the next touch).

#include <memory>

#include "climber/ClimbRules.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

namespace crux {

class PlayerController;
namespace ui {
class Image;
}

class HandCollision : public Behaviour<HandCollision> {
 public:
  bool isLeft = false;
  bool taked = false;
  bool isActive = false;
  bool cracked = false;
  Ref<PlayerController> player;
  Ref<SpringJoint> joint;
  float timetodropMax = kGripSeconds;
  float timetodrop = kGripSeconds;

  void VisitRefs(RefVisitor& v) override;

  // Closes on the rock where the hand is now, held to `hold` (nullptr: the rock itself), if the
  // hand is ready, free, whole and the climber not falling; false when it does not take hold.
  // Touching the rock calls it; tests put a hold under a hand with it.
  bool Grab(Rigidbody* hold);
  // Lets go and is no longer ready; safe when not holding.
  void Drop();
  void SetHandsRating(float newRating);

 protected:
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnJointBreak(float breakForce) override;

 private:
  void ClearIndicator();
  ui::Image* Meter() const;
};

}  // namespace crux
