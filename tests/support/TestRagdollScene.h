#pragma once
// The stand-in climber of TestRagdoll.h built from scene objects and physics components, on its
// rock, for the whole-frame benchmark and the scene tests.

#include <array>

#include "support/TestRagdoll.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace crux::physics {

struct TestRagdollObjects {
  std::array<GameObject*, kBodyPartCount> parts{};
  std::array<HingeJoint*, kRagdollHinges> hinges{};
  GameObject* rock = nullptr;
};

// Pelvis at `pelvis`; the pelvis object is named "Bip01 Pelvis". Stiff joints are hinges whose
// limits hold them at their first angle.
TestRagdollObjects BuildTestRagdollScene(Scene& scene, Vec3 pelvis);

}  // namespace crux::physics
