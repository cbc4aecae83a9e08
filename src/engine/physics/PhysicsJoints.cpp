// Hinges with a spring motor, fixed joints and breakable spring joints.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/PhysicsWorldImpl.h"
#include "platform/Log.h"

namespace crux::physics {
namespace {

// The hinge turns about the constraint frame's z, the last Euler axis, which runs over the full
// ±180°; the middle one would stop at ±90°.
constexpr int kHingeAxis = 5;
// getAngle(2) of Bullet's 6-DoF spring constraint measures frame A (our body) against frame B (the
// connected body) with this sign; the joint test pins it.
constexpr float kBulletAngleSign = 1.0f;

// Builds a right-handed frame whose columns are x, y and z. The helper must not be parallel to z
// or the cross product would vanish, so y steps in when z lies close to x. For z = (0, 1, 0) this
// gives x = (0, 0, 1) and y = (1, 0, 0). A zero axis falls back to z.
btMatrix3x3 BasisWithZ(btVector3 z) {
  z = z.length2() > 0 ? z.normalized() : btVector3(0, 0, 1);
  const btVector3 helper = std::fabs(z.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
  const btVector3 x = helper.cross(z).normalized();
  const btVector3 y = z.cross(x);
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// The kind check is what makes the static_cast valid. ApplySpring and ApplyLimits use the result
// unchecked, so call them only for hinges.
btGeneric6DofSpring2Constraint* Hinge(JointRecord& j) {
  return j.kind == JointKind::Hinge ? static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get()) : nullptr;
}

void ApplySpring(JointRecord& j) {
  btGeneric6DofSpring2Constraint* c = Hinge(j);
  c->enableSpring(kHingeAxis, j.useSpring);
  // Uncapped: Bullet would otherwise quietly weaken any spring faster than a quarter of the step
  // rate. The damper stays capped so that it can never reverse a limb's swing.
  c->setStiffness(kHingeAxis, std::max(j.spring.spring, 0.0f), false);
  // Negative values count as zero for Bullet only; the record keeps what was given, and
  // HingeSpring returns that.
  c->setDamping(kHingeAxis, std::max(j.spring.damper, 0.0f), true);
  c->setEquilibriumPoint(kHingeAxis, kBulletAngleSign * j.spring.targetPosition * kDegToRad);
}

void ApplyLimits(JointRecord& j) {
  btGeneric6DofSpring2Constraint* c = Hinge(j);
  if (!j.useLimits) {
    c->setLimit(kHingeAxis, 1, -1);  // lower above upper frees the axis
    return;
  }
  // Limits given the wrong way round are put in order, since lower above upper would free the
  // axis: 30 and -45 give -45 to 30 degrees. The second min and max keep the order right if the
  // sign constant were -1.
  const float lo = std::min(j.limits.min, j.limits.max) * kDegToRad * kBulletAngleSign;
  const float hi = std::max(j.limits.min, j.limits.max) * kDegToRad * kBulletAngleSign;
  c->setLimit(kHingeAxis, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace

JointId PhysicsWorld::CreateHinge(const HingeDef& def) {
  Impl& w = *impl_;
  BodyRecord* a = w.Body(def.body);
  if (!a || def.body == def.connected) {
    log::Warning("physics: a hinge needs a live body other than its connected body");
    return {};
  }
  btRigidBody& bodyA = *a->body;
  btRigidBody& bodyB = w.BulletBody(def.connected);
  const btTransform frameA(BasisWithZ(ToBt(def.axis)), ToBt(def.anchor));
  // Expresses the hinge frame of the first body in the second body's space, so both frames
  // coincide in the world and the present pose starts at angle zero.
  btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * bodyA.getCenterOfMassTransform() * frameA;
  // Turning the connected frame back about the hinge's own z makes the present pose read as the
  // reference angle.
  if (def.referenceAngle != 0)
    frameB = frameB * btTransform(btQuaternion(btVector3(0, 0, 1), -kBulletAngleSign * def.referenceAngle * kDegToRad));
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB, RO_XYZ);
  // Locks the three linear axes and the first two angular ones. The remaining axis, kHingeAxis,
  // gets its range from ApplyLimits.
  for (int axis = 0; axis < 5; ++axis) c->setLimit(axis, 0, 0);

  JointRecord j;
  j.kind = JointKind::Hinge;
  j.body = def.body;
  // A connected id without a live body is stored as the empty id, while the constraint uses the
  // body that BulletBody returned for it.
  j.connected = w.Body(def.connected) ? def.connected : BodyId{};
  j.userData = def.userData;
  j.spring = def.spring;
  j.useSpring = def.useSpring;
  j.useLimits = def.useLimits;
  j.limits = def.limits;
  j.constraint = std::move(c);
  ApplySpring(j);
  ApplyLimits(j);
  // Bullet keeps this raw pointer. Moving the record into the joint table moves only the
  // unique_ptr, so the constraint stays at its address; RemoveJoint must take it out of the world
  // before it is destroyed.
  w.world.addConstraint(j.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
  bodyA.activate();
  return w.joints.Insert(std::move(j));
}

JointId PhysicsWorld::CreateFixedJoint(const FixedJointDef& def) {
  Impl& w = *impl_;
  BodyRecord* a = w.Body(def.body);
  if (!a || def.body == def.connected) {
    log::Warning("physics: a fixed joint needs a live body other than its connected body");
    return {};
  }
  btRigidBody& bodyA = *a->body;
  btRigidBody& bodyB = w.BulletBody(def.connected);
  const btTransform frameA = btTransform::getIdentity();
  // The first body's pose as seen from the second, so the joint holds the two exactly as they
  // stand now.
  const btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * bodyA.getCenterOfMassTransform();
  JointRecord j;
  j.kind = JointKind::Fixed;
  j.body = def.body;
  j.connected = w.Body(def.connected) ? def.connected : BodyId{};
  j.userData = def.userData;
  j.constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
  w.world.addConstraint(j.constraint.get(), true);
  return w.joints.Insert(std::move(j));
}

// Makes no Bullet constraint: the record only holds the settings, and ApplySpringJoints turns them
// into forces. The connected side is anchored where the first body's anchor is now, in the
// connected body's space, or in world space when there is none. The joint therefore starts with
// length zero.
JointId PhysicsWorld::CreateSpringJoint(const SpringJointDef& def) {
  Impl& w = *impl_;
  BodyRecord* a = w.Body(def.body);
  if (!a || def.body == def.connected) {
    log::Warning("physics: a spring joint needs a live body other than its connected body");
    return {};
  }
  JointRecord j;
  j.kind = JointKind::Spring;
  j.body = def.body;
  j.userData = def.userData;
  j.anchor = ToBt(def.anchor);
  const btVector3 worldAnchor = a->body->getCenterOfMassTransform() * j.anchor;
  if (BodyRecord* b = w.Body(def.connected)) {
    j.connected = def.connected;
    j.connectedAnchor = b->body->getCenterOfMassTransform().inverse() * worldAnchor;
  } else {
    j.connectedAnchor = worldAnchor;
  }
  const JointId id = w.joints.Insert(std::move(j));
  // The settings go through SetSpringJoint so that the clamping is done in one place; it finds the
  // joint by id, hence the insert first.
  SetSpringJoint(id, def.maxDistance, def.spring, def.damper, def.breakForce);
  return id;
}

// Takes effect the next time ApplySpringJoints runs. The break force is kept as given: with 0, the
// first pull of any strength breaks the joint.
void PhysicsWorld::SetSpringJoint(JointId id, float maxDistance, float spring, float damper, float breakForce) {
  JointRecord* j = impl_->joints.Get(id);
  if (!j || j->kind != JointKind::Spring) return;
  j->maxDistance = std::max(maxDistance, 0.0f);
  j->stiffness = std::max(spring, 0.0f);
  j->damper = std::max(damper, 0.0f);
  j->breakForce = breakForce;
}

// The force on the joint's own body as last computed by ApplySpringJoints, zero while the joint is
// slack.
Vec3 PhysicsWorld::SpringJointForce(JointId id) const {
  const JointRecord* j = impl_->joints.Get(id);
  return j && j->kind == JointKind::Spring ? FromBt(j->lastForce) : Vec3{};
}

void PhysicsWorld::Impl::ApplySpringJoints(float) {
  std::vector<JointId> broken;
  joints.ForEach([&](JointId id, JointRecord& j) {
    if (j.kind != JointKind::Spring) return;
    // Relies on a joint never outliving its own body, which is why RemoveJointsOf has to run when
    // a body goes.
    btRigidBody& a = *Body(j.body)->body;
    BodyRecord* b = Body(j.connected);
    const btVector3 pa = a.getCenterOfMassTransform() * j.anchor;
    const btVector3 pb = b ? b->body->getCenterOfMassTransform() * j.connectedAnchor : j.connectedAnchor;
    const btVector3 d = pa - pb;
    const btScalar length = d.length();
    btVector3 force(0, 0, 0);
    // The joint acts like a rope, with no force up to maxDistance. The small lower bound avoids
    // dividing by zero when maxDistance is 0 and the anchors meet.
    if (length > j.maxDistance && length > btScalar(1e-6)) {
      const btVector3 n = d / length;
      btVector3 relative = a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition());
      if (b) relative -= b->body->getVelocityInLocalPoint(pb - b->body->getCenterOfMassPosition());
      // The direction n runs from the connected anchor to this one, so separating speed counts as
      // positive. With stiffness 100, maxDistance 2, length 2.5, damper 10 and separation at 1,
      // the pull is 50 + 10 = 60, directed back at the connected anchor.
      const btScalar pull = j.stiffness * (length - j.maxDistance) + j.damper * relative.dot(n);
      force = -pull * n;
    }
    j.lastForce = force;
    const float magnitude = force.length();
    // The force that breaks a joint is reported but not applied. The event is recorded now, while
    // the record still exists.
    if (magnitude > j.breakForce) {
      breakEvents.push_back({id, j.body, j.userData, magnitude});
      broken.push_back(id);
      return;
    }
    // A slack joint wakes nobody, so bodies hanging on one can fall asleep.
    if (magnitude == 0) return;
    a.activate();
    a.applyForce(force, pa - a.getCenterOfMassPosition());
    if (b) {
      b->body->activate();
      b->body->applyForce(-force, pb - b->body->getCenterOfMassPosition());
    }
  });
  // Removal waits until the walk is over, because erasing inside ForEach would change the table
  // being walked.
  for (JointId id : broken) RemoveJoint(id);
}

void PhysicsWorld::Impl::RemoveJoint(JointId id) {
  JointRecord* j = joints.Get(id);
  if (!j) return;
  if (j->constraint) {
    world.removeConstraint(j->constraint.get());
    // Sleeping bodies would otherwise stay where the constraint held them. Either record may be
    // absent, so both are checked.
    if (BodyRecord* a = Body(j->body)) a->body->activate();
    if (BodyRecord* b = Body(j->connected)) b->body->activate();
  }
  joints.Erase(id);
}

// Covers joints that have the body on either side. Pass a real id: joints attached to no live body
// store the empty id as connected and would match an empty one.
void PhysicsWorld::Impl::RemoveJointsOf(BodyId body) {
  std::vector<JointId> gone;
  joints.ForEach([&](JointId id, JointRecord& j) {
    if (j.body == body || j.connected == body) gone.push_back(id);
  });
  for (JointId id : gone) RemoveJoint(id);
}

void PhysicsWorld::DestroyJoint(JointId id) { impl_->RemoveJoint(id); }
bool PhysicsWorld::IsValid(JointId id) const { return impl_->joints.Get(id) != nullptr; }

// Returns the stored settings, or defaults for an unknown id.
JointSpring PhysicsWorld::HingeSpring(JointId id) const {
  const JointRecord* j = impl_->joints.Get(id);
  return j ? j->spring : JointSpring{};
}

void PhysicsWorld::SetHingeSpring(JointId id, const JointSpring& spring) {
  JointRecord* j = impl_->joints.Get(id);
  if (!j || j->kind != JointKind::Hinge) return;
  j->spring = spring;
  ApplySpring(*j);
  // A sleeping body would not respond to the new spring, so each of the hinge setters wakes it.
  impl_->BulletBody(j->body).activate();
}

bool PhysicsWorld::HingeUseSpring(JointId id) const {
  const JointRecord* j = impl_->joints.Get(id);
  return j && j->useSpring;
}

void PhysicsWorld::SetHingeUseSpring(JointId id, bool use) {
  JointRecord* j = impl_->joints.Get(id);
  if (!j || j->kind != JointKind::Hinge) return;
  j->useSpring = use;
  ApplySpring(*j);
  impl_->BulletBody(j->body).activate();
}

bool PhysicsWorld::HingeUseLimits(JointId id) const {
  const JointRecord* j = impl_->joints.Get(id);
  return j && j->useLimits;
}

void PhysicsWorld::SetHingeUseLimits(JointId id, bool use) {
  JointRecord* j = impl_->joints.Get(id);
  if (!j || j->kind != JointKind::Hinge) return;
  j->useLimits = use;
  ApplyLimits(*j);
  impl_->BulletBody(j->body).activate();
}

// Gives the limits in degrees and in the order they were set, even where ApplyLimits swapped them
// for Bullet.
JointLimits PhysicsWorld::HingeLimits(JointId id) const {
  const JointRecord* j = impl_->joints.Get(id);
  return j ? j->limits : JointLimits{};
}

void PhysicsWorld::SetHingeLimits(JointId id, const JointLimits& limits) {
  JointRecord* j = impl_->joints.Get(id);
  if (!j || j->kind != JointKind::Hinge) return;
  j->limits = limits;
  ApplyLimits(*j);
  impl_->BulletBody(j->body).activate();
}

float PhysicsWorld::HingeAngle(JointId id) const {
  const JointRecord* j = impl_->joints.Get(id);
  // The const_cast is there because Hinge and Bullet's calculateTransforms take non-const objects;
  // the joint's settings are not changed.
  btGeneric6DofSpring2Constraint* c = j ? Hinge(const_cast<JointRecord&>(*j)) : nullptr;
  if (!c) return 0;
  // Bullet caches the angle, so it is recomputed from the bodies' present poses before being read.
  // Angular index 2 is the same axis as kHingeAxis, which counts the three linear ones first.
  c->calculateTransforms();
  return kBulletAngleSign * c->getAngle(2) / kDegToRad;
}

}  // namespace crux::physics
