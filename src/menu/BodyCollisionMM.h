#pragma once
// On each body part of the menu's ragdoll: a part striking the rock or landing on the ground
// tells the menu, which answers with dust, voices and cracks.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class MainMenu;

class BodyCollisionMM : public Behaviour<BodyCollisionMM> {
 public:
  Ref<MainMenu> mm;

  void VisitRefs(RefVisitor& v) override { v(mm); }

 protected:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace crux
