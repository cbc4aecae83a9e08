#pragma once
// One foot of the climber: whether it stands on the rock. Any beginning contact with the rock
// sets it and any ending one clears it, without counting contacts. A jump pushes the foot off and
// clears it too; a foot that never left the rock (wedged in a chimney) would then never stand
// again, so when the jump's cool-down ends a pushed-off foot still touching the rock stands.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class PlayerController;

class FootCollision : public Behaviour<FootCollision> {
 public:
  bool grounded = false;
  bool cracked = false;
  Ref<PlayerController> player;

  void PushOff();
  void JumpCooledDown();

  void VisitRefs(RefVisitor& v) override;

 protected:
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 private:
  bool pushedOff_ = false;
};

}  // namespace crux
