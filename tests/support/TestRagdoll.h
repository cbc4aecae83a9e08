#pragma once
// A stand-in climber for tests and benchmarks: fifteen bodies with eight spring hinges on the
// limbs and stiff joints elsewhere, and a rock face to lay it on. The climb builds its own from
// content; this one only has the same shape of problem.

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "climber/RagdollDef.h"
#include "engine/physics/PhysicsWorld.h"

namespace crux::physics {

// The spring hinges: upper arm, forearm, thigh, calf, left then right.
enum class RagdollHinge { LUpperArm, LForeArm, LThigh, LCalf, RUpperArm, RForeArm, RThigh, RCalf };
inline constexpr int kRagdollHinges = 8;

struct TestRagdoll {
  std::array<BodyId, kBodyPartCount> parts{};
  std::array<JointId, kRagdollHinges> hinges{};
  std::vector<JointId> stiffJoints;

  BodyId Part(BodyPart p) const { return parts[static_cast<int>(p)]; }
  JointId Hinge(RagdollHinge h) const { return hinges[static_cast<int>(h)]; }
};

struct TestRagdollDef {
  Vec3 pelvis{0, 1.1f, 0};  // standing upright, feet 1.1 below the pelvis
  int layer = kClimberLayer;
  bool canSleep = false;
  bool continuousCollision = false;  // on the hands, forearms, feet and calves
};

TestRagdoll BuildTestRagdoll(PhysicsWorld& world, const TestRagdollDef& def = {});

// The ragdoll as data, for builders of other kinds (the scene benchmark builds it from objects).
struct RagdollPartSpec {
  BodyPart part;
  Shape shape;
  Vec3 offset;  // from the pelvis
  float mass;
};
struct RagdollHingeSpec {
  RagdollHinge hinge;
  BodyPart body, parent;
  float anchorY;  // on the body, along its length
  JointSpring spring;
  JointLimits limits;
};
std::span<const RagdollPartSpec> TestRagdollParts();
std::span<const RagdollHingeSpec> TestRagdollHinges();
// Body and parent of each stiff joint.
std::span<const std::pair<BodyPart, BodyPart>> TestRagdollStiffJoints();
inline constexpr float kTestRagdollLinearDamping = 0.05f;
inline constexpr float kTestRagdollAngularDamping = 0.2f;

// A rock: a slab whose top face slopes from (-3, 0) up to (3, 1.5), extruded from z -2 to 2.
std::vector<Vec2> TestRockOutline();
BodyId BuildTestRock(PhysicsWorld& world, OutlineCollider collider = OutlineCollider::ConvexPieces);

}  // namespace crux::physics
