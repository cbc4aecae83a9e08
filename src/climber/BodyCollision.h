#pragma once
// On each body part of the climber: a part that strikes the rock during a fall costs health.

#include "climber/BodyPart.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class PlayerController;

class BodyCollision : public Behaviour<BodyCollision> {
 public:
  Ref<PlayerController> player;
  BodyPart bodyPart = BodyPart::Pelvis;

  void VisitRefs(RefVisitor& v) override;

 protected:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace crux
