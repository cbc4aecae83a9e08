#pragma once
// The goal cup on top of the rock: the first climber part to touch it wins the run, once.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class ClimbUI;

class CupController : public Behaviour<CupController> {
 public:
  Ref<ClimbUI> ui;

  void VisitRefs(RefVisitor& v) override;
  bool taken() const { return isTaked; }

 protected:
  void OnTriggerEnter(Collider& other) override;

 private:
  bool isTaked = false;
};

}  // namespace crux
