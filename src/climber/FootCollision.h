#pragma once
// One foot of the climber: whether it stands on the rock. Any beginning contact with the rock
// sets it and any ending one clears it, without counting contacts.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class PlayerController;

class FootCollision : public Behaviour<FootCollision> {
 public:
  bool grounded = false;
  bool cracked = false;
  Ref<PlayerController> player;

  void VisitRefs(RefVisitor& v) override;

 protected:
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
};

}  // namespace crux
