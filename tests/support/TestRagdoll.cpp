/*
 * Turns fixed tables of parts, hinges and stiff joints into a climber inside a PhysicsWorld, and
 * lays a static slab of rock for it. The builder walks the parts table first and files each body
 * id under its BodyPart, then resolves the bodies of both kinds of joint through those ids. The
 * tables are function-local statics handed out as spans, so another builder can read the same
 * figures and the spans stay valid for the rest of the program.
 */
#include "support/TestRagdoll.h"

namespace crux::physics {

using P = BodyPart;
using H = RagdollHinge;

// Offsets are bind-pose centres measured from the pelvis. The order of the rows matters a little:
// BuildTestRagdoll numbers the bodies' userData in this order.
std::span<const RagdollPartSpec> TestRagdollParts() {
  // Masses from 1 to 8 kg: the solver stays stiff below about 10:1 between linked parts.
  static const RagdollPartSpec parts[] = {
      {P::Pelvis, BoxShape{{0.15f, 0.1f, 0.1f}}, {0, 0, 0}, 7},
      {P::Spine, BoxShape{{0.17f, 0.22f, 0.1f}}, {0, 0.33f, 0}, 8},
      {P::LUpperArm, CapsuleShape{0.05f, 0.3f}, {-0.24f, 0.38f, 0}, 2},
      {P::LForeArm, CapsuleShape{0.045f, 0.26f}, {-0.24f, 0.10f, 0}, 1.5f},
      {P::LHand, BoxShape{{0.04f, 0.06f, 0.03f}}, {-0.24f, -0.09f, 0}, 1},
      {P::RUpperArm, CapsuleShape{0.05f, 0.3f}, {0.24f, 0.38f, 0}, 2},
      {P::RForeArm, CapsuleShape{0.045f, 0.26f}, {0.24f, 0.10f, 0}, 1.5f},
      {P::RHand, BoxShape{{0.04f, 0.06f, 0.03f}}, {0.24f, -0.09f, 0}, 1},
      {P::Head, SphereShape{0.11f}, {0, 0.68f, 0}, 3},
      {P::LThing, CapsuleShape{0.07f, 0.44f}, {-0.09f, -0.32f, 0}, 4},
      {P::LCalf, CapsuleShape{0.055f, 0.42f}, {-0.09f, -0.75f, 0}, 3},
      {P::LFoot, BoxShape{{0.1f, 0.035f, 0.05f}}, {-0.05f, -1.0f, 0}, 1},
      {P::RThing, CapsuleShape{0.07f, 0.44f}, {0.09f, -0.32f, 0}, 4},
      {P::RCalf, CapsuleShape{0.055f, 0.42f}, {0.09f, -0.75f, 0}, 3},
      {P::RFoot, BoxShape{{0.1f, 0.035f, 0.05f}}, {0.05f, -1.0f, 0}, 1},
  };
  return parts;
}

// An anchor height added to its body's offset gives the joint's place: the left upper arm's 0.38 +
// 0.15 puts the shoulder at 0.53 over the pelvis, and the calf's -0.75 + 0.21 puts the knee at
// -0.54, the thigh's lower end. The arms' limits are mirrored between left and right because both
// sides turn about the same +z axis; the legs share one range.
std::span<const RagdollHingeSpec> TestRagdollHinges() {
  static const RagdollHingeSpec hinges[] = {
      {H::LUpperArm, P::LUpperArm, P::Spine, 0.15f, {300, 10, 0}, {-30, 150}},
      {H::LForeArm, P::LForeArm, P::LUpperArm, 0.13f, {150, 5, 0}, {0, 140}},
      {H::LThigh, P::LThing, P::Pelvis, 0.22f, {400, 15, 0}, {-100, 100}},
      {H::LCalf, P::LCalf, P::LThing, 0.21f, {300, 10, 0}, {0, 140}},
      {H::RUpperArm, P::RUpperArm, P::Spine, 0.15f, {300, 10, 0}, {-150, 30}},
      {H::RForeArm, P::RForeArm, P::RUpperArm, 0.13f, {150, 5, 0}, {-140, 0}},
      {H::RThigh, P::RThing, P::Pelvis, 0.22f, {400, 15, 0}, {-100, 100}},
      {H::RCalf, P::RCalf, P::RThing, 0.21f, {300, 10, 0}, {0, 140}},
  };
  return hinges;
}

// With the eight hinges these six pairs make 14 joints for 15 bodies, so the figure is a tree
// without closed loops.
std::span<const std::pair<BodyPart, BodyPart>> TestRagdollStiffJoints() {
  static const std::pair<P, P> stiff[] = {{P::Spine, P::Pelvis},   {P::Head, P::Spine},  {P::LHand, P::LForeArm},
                                          {P::RHand, P::RForeArm}, {P::LFoot, P::LCalf}, {P::RFoot, P::RCalf}};
  return stiff;
}

// Bodies have to exist before the joints, which look up both ends through doll.Part.
TestRagdoll BuildTestRagdoll(PhysicsWorld& world, const TestRagdollDef& def) {
  // Limb ends are thin and move fastest, so they are the parts that could pass through rock
  // between two steps.
  const auto swept = [](BodyPart p) {
    return p == P::LHand || p == P::RHand || p == P::LForeArm || p == P::RForeArm || p == P::LFoot || p == P::RFoot ||
           p == P::LCalf || p == P::RCalf;
  };
  TestRagdoll doll;
  // Bodies get 100 to 114 in table order, clear of the rock's 1.
  std::uint64_t user = 100;
  for (const RagdollPartSpec& s : TestRagdollParts()) {
    doll.parts[static_cast<int>(s.part)] = world.CreateBody({
        .shapes = {{.shape = s.shape}},
        .mass = s.mass,
        .position = def.pelvis + s.offset,
        .linearDamping = kTestRagdollLinearDamping,
        .angularDamping = kTestRagdollAngularDamping,
        .layer = def.layer,
        .canSleep = def.canSleep,
        .continuousCollision = def.continuousCollision && swept(s.part),
        .userData = user++,
    });
  }
  for (const RagdollHingeSpec& h : TestRagdollHinges()) {
    // The anchor is in the body's own frame, and the z axis keeps the limbs swinging in the plane
    // of the rock's outline.
    doll.hinges[static_cast<int>(h.hinge)] = world.CreateHinge({
        .body = doll.Part(h.body),
        .connected = doll.Part(h.parent),
        .anchor = {0, h.anchorY, 0},
        .axis = {0, 0, 1},
        .useSpring = true,
        .spring = h.spring,
        .useLimits = true,
        .limits = h.limits,
    });
  }
  for (const auto& [body, parent] : TestRagdollStiffJoints()) {
    doll.stiffJoints.push_back(world.CreateFixedJoint({.body = doll.Part(body), .connected = doll.Part(parent)}));
  }
  return doll;
}

// The two middle points of the top lie on the straight line between its ends, rising 0.25 for each
// 1 across, so they split the face into three edges without bending it.
std::vector<Vec2> TestRockOutline() { return {{-3, -1}, {3, -1}, {3, 1.5f}, {1, 1}, {-1, 0.5f}, {-3, 0}}; }

BodyId BuildTestRock(PhysicsWorld& world, OutlineCollider collider) {
  return world.CreateBody({
      .type = BodyType::Static,
      .shapes = {{.shape =
                      OutlineShape{
                          .outline = TestRockOutline(), .frontDistance = -2, .backDistance = 2, .collider = collider}}},
      .friction = 0.8f,
      .layer = kRockLayer,
      .userData = 1,
  });
}

}  // namespace crux::physics
