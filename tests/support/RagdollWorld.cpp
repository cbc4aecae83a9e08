/*
 * Builds the ragdoll's bodies and joints in a physics world and returns their ids. Bodies are made
 * first in the bind pose, joints are then tied between them, and only after that is the whole set
 * moved to the start pose. The ids are kept in the definition's body order, which is what lets
 * names, joints and poses find their body by index.
 */
#include "support/RagdollWorld.h"

#include <algorithm>
#include <cmath>

namespace crux {
namespace {

physics::Shape ShapeOf(const RagdollCollider& c) {
  switch (c.kind) {
    case RagdollCollider::Kind::Box:
      return physics::BoxShape{c.halfExtents};
    case RagdollCollider::Kind::Capsule:
      return physics::CapsuleShape{.radius = c.radius, .height = c.height};
    case RagdollCollider::Kind::Sphere:
      return physics::SphereShape{c.radius};
  }
  return physics::BoxShape{};
}

// From the world frame into a body's frame turned by `degrees` about z.
Vec3 Unturn(Vec3 v, float degrees) {
  // Turning by the negative angle undoes the body's own turn: with 90 degrees, the world direction
  // (1, 0) becomes (0, -1) in the body's frame.
  const float a = -degrees * physics::kDegToRad;
  return {std::cos(a) * v.x - std::sin(a) * v.y, std::sin(a) * v.x + std::cos(a) * v.y, v.z};
}

}  // namespace

RagdollRig BuildRagdoll(physics::PhysicsWorld& world, const RagdollDef& def, const RagdollBuildOptions& options) {
  RagdollRig rig;
  std::vector<physics::BodyId> ids;
  for (const RagdollBody& b : def.bodies) {
    const bool pelvis = b.part == BodyPart::Pelvis;
    const physics::BodyId id = world.CreateBody({
        .shapes = {{.shape = ShapeOf(b.collider)}},
        .mass = b.mass,
        .position = b.position + options.origin,
        .rotation = Quat::AngleAxis(b.angle, {0, 0, 1}),
        .linearDamping = b.linearDamping,
        .angularDamping = b.angularDamping,
        .friction = b.friction,
        .layer = def.layer,
        // A ragdoll that dozes off would ignore its springs' new targets.
        .canSleep = false,
        .continuousCollision = b.continuousCollision,
        .freeze = pelvis && options.holdPelvis ? def.pelvisFreeze : def.freeze,
        .userData = options.userBase + static_cast<std::uint64_t>(b.part),
    });
    ids.push_back(id);
    rig.parts[static_cast<std::size_t>(b.part)] = id;
  }
  // The name has to be one of the definition's bodies, since the position found is used as an
  // index without a check.
  const auto idOf = [&](const std::string& name) {
    const auto it =
        std::find_if(def.bodies.begin(), def.bodies.end(), [&](const RagdollBody& b) { return b.name == name; });
    return ids[static_cast<std::size_t>(it - def.bodies.begin())];
  };
  for (const RagdollJoint& j : def.joints) {
    const RagdollBody& body = *def.Body(j.body);
    physics::JointId id;
    if (j.kind == RagdollJoint::Kind::Fixed) {
      id = world.CreateFixedJoint({.body = idOf(j.body), .connected = idOf(j.connected)});
    } else {
      // The anchor is given in the definition's frame, so the body's position is subtracted before
      // the turn is undone. The origin plays no part, because it shifts every body alike.
      id = world.CreateHinge({
          .body = idOf(j.body),
          .connected = idOf(j.connected),
          .anchor = Unturn(j.anchor - body.position, body.angle),
          .axis = {0, 0, j.axisZ},
          .useSpring = j.useSpring,
          .spring = j.spring,
          .useLimits = j.useLimits,
          .limits = {j.limitMin, j.limitMax},
      });
    }
    rig.joints.push_back(id);
    // Only joints named like one of the spring hinges get a slot in springs; the others can be
    // reached through joints alone.
    for (int h = 0; h < kSpringHingeCount; ++h)
      if (j.name == SpringHingeName(static_cast<SpringHinge>(h))) rig.springs[static_cast<std::size_t>(h)] = id;
  }
  const std::vector<RagdollPose> poses = StartPose(def, options.origin);
  // Start pose angles are in radians and are turned into degrees here, unlike the bind pose angles
  // above, which are passed on as they are.
  for (std::size_t i = 0; i < ids.size(); ++i)
    world.SetPose(ids[i], poses[i].position, Quat::AngleAxis(poses[i].angle / physics::kDegToRad, {0, 0, 1}));
  rig.forceBody = idOf(def.constantForceBody);
  world.SetConstantForce(rig.forceBody, def.constantForce, true);
  return rig;
}

}  // namespace crux
