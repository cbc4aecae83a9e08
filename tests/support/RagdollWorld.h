#pragma once
// Builds the climber's ragdoll straight into a physics world, from its content definition. This
// is the raw-world side for tests, benchmarks and tools; the climb scene builds the same
// definition as scene objects.

#include <array>
#include <cstdint>
#include <vector>

#include "climber/RagdollDef.h"
#include "engine/physics/PhysicsWorld.h"

namespace crux {

struct RagdollRig {
  std::array<physics::BodyId, kBodyPartCount> parts{};
  std::array<physics::JointId, kSpringHingeCount> springs{};
  std::vector<physics::JointId> joints;  // every joint, in the definition's order
  physics::BodyId forceBody;

  physics::BodyId Part(BodyPart p) const { return parts[static_cast<std::size_t>(p)]; }
  physics::JointId Spring(SpringHinge h) const { return springs[static_cast<std::size_t>(h)]; }
};

struct RagdollBuildOptions {
  Vec3 origin;                 // added to every position of the definition
  bool holdPelvis = true;      // the pelvis constraints of a climb's start, until the first jump
  std::uint64_t userBase = 0;  // a part's body carries userBase + its part number
};

// Needs a validated definition. The joints are made in the bind pose, then every body is moved to
// the start pose, so each hinge reads its start angle.
RagdollRig BuildRagdoll(physics::PhysicsWorld& world, const RagdollDef& def, const RagdollBuildOptions& options = {});

}  // namespace crux
