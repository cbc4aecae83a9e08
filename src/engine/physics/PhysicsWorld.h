#pragma once
// The rigid-body world on Bullet: bodies, colliders, layers, joints, constant forces and contact
// events. The caller steps it once per fixed tick; the same creation order, inputs and steps give
// the same run bit for bit.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shapes.h"

namespace crux::physics {

using crux::kClimberLayer;
using crux::kDefaultLayer;
using crux::kGroundLayer;
using crux::kLayerCount;
using crux::kRockLayer;

// 200 Hz, by measurement (bench/PhysicsBench.cpp): Bullet's springs are explicit, so their error
// grows with the step. Against a 2 kHz run a forearm-sized hinge spring strays about twice as far
// at 120 Hz as at 200 Hz, and 240 Hz gains little more for a fifth more time per frame; the
// 12000 N/m grip on a 1 kg hand stays well inside the stable range.
inline constexpr float kFixedStep = 1.0f / 200.0f;

enum class BodyType : std::uint8_t { Static, Dynamic, Kinematic };

// Movement constraints on world axes, as a mask of RigidbodyConstraints.
using crux::kFreezeAll;
using crux::kFreezePosition;
using crux::kFreezePositionX;
using crux::kFreezePositionY;
using crux::kFreezePositionZ;
using crux::kFreezeRotation;
using crux::kFreezeRotationX;
using crux::kFreezeRotationY;
using crux::kFreezeRotationZ;
inline constexpr std::uint8_t kFreezeNone = crux::kConstraintsNone;

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  std::vector<ShapePart> shapes;
  float mass = 1;  // dynamic and kinematic bodies; the mass a kinematic body gets back when released
  Vec3 position;
  Quat rotation;
  Vec3 velocity;
  Vec3 angularVelocity;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  float friction = 0.6f;
  float restitution = 0;
  int layer = kDefaultLayer;
  bool isTrigger = false;  // reports enter and exit, pushes nothing
  bool useGravity = true;
  bool canSleep = true;
  // Sweeps fast moves so that a small body cannot step through a collider; costs a sweep per step
  // on every move longer than the body's smallest half size.
  bool continuousCollision = false;
  std::uint8_t freeze = kFreezeNone;
  Vec3 linearFactor{1, 1, 1};
  Vec3 angularFactor{1, 1, 1};
  std::uint64_t userData = 0;  // lets the scene find the owning object
};

struct WorldDef {
  Vec3 gravity{0, -9.81f, 0};
  int solverIterations = 20;
};

// A hinge about `axis` through `anchor` (both in the body's own frame), to `connected` or the
// world. The angle is 0 where the joint was made and grows as the body turns counter-clockwise
// about the axis (right-hand rule) relative to the connected body. A hinge made in a bent pose
// can read that bend instead of 0 through `referenceAngle`; spring targets and limits count from
// the same zero.
struct HingeDef {
  BodyId body;
  BodyId connected;
  Vec3 anchor;
  Vec3 axis{0, 0, 1};
  bool useSpring = false;
  JointSpring spring;
  bool useLimits = false;
  JointLimits limits;
  float referenceAngle = 0;  // degrees the hinge reads where it is made
  std::uint64_t userData = 0;
};

// Holds two bodies (or a body and the world) in their pose at creation.
struct FixedJointDef {
  BodyId body;
  BodyId connected;
  std::uint64_t userData = 0;
};

// Pulls `anchor` on the body toward the connected anchor once they are more than `maxDistance`
// apart. The connected anchor is where the body's anchor is at creation, so a new joint keeps the
// body where it is. Breaks when its force exceeds `breakForce`.
struct SpringJointDef {
  BodyId body;
  BodyId connected;
  Vec3 anchor;
  float maxDistance = 0;
  float spring = 10;
  float damper = 0.2f;
  float breakForce = 1e30f;
  std::uint64_t userData = 0;
};

struct ContactPoint {
  Vec3 point;   // on the surface of b
  Vec3 normal;  // from b toward a
  float separation = 0;
};

enum class ContactKind : std::uint8_t { Begin, End, TriggerEnter, TriggerExit };

// One event per pair of bodies, a < b. Begin events carry the points, the normal and the velocity
// of a relative to b at the contact just before the step; end events only the pair.
struct ContactEvent {
  ContactKind kind = ContactKind::Begin;
  BodyId a, b;
  std::uint64_t userA = 0, userB = 0;
  int layerA = 0, layerB = 0;
  Vec3 normal;
  Vec3 relativeVelocity;
  std::vector<ContactPoint> points;
};

// The nearest non-trigger surface a segment crosses.
struct RayHit {
  Vec3 point;
  Vec3 normal;  // out of the surface struck
  BodyId body;
  std::uint64_t userData = 0;
  float fraction = 0;  // of the way from `from` to `to`
};

struct JointBreakEvent {
  JointId joint;
  BodyId body;
  std::uint64_t userData = 0;
  float force = 0;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed tick of `dt` seconds (normally kFixedStep): constant forces and spring joints act,
  // Bullet steps once, then joint breaks and contacts are gathered as events.
  void Step(float dt = kFixedStep);

  // Events since they were last taken, in a stable order.
  std::vector<ContactEvent> TakeContactEvents();
  std::vector<JointBreakEvent> TakeJointBreaks();
  // Whether the body touches a body of that layer after the last step (triggers aside): the
  // contacts its events have begun and not yet ended.
  bool TouchesLayer(BodyId id, int layer) const;

  // Bodies. Calls with a handle that is gone do nothing and read as zero.
  BodyId CreateBody(const BodyDef& def);
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;
  std::size_t BodyCount() const;

  Vec3 Position(BodyId id) const;
  Quat Rotation(BodyId id) const;
  void SetPose(BodyId id, Vec3 position, Quat rotation);        // teleport
  void MoveKinematic(BodyId id, Vec3 position, Quat rotation);  // arrives at the next step, pushing
  Vec3 Velocity(BodyId id) const;
  void SetVelocity(BodyId id, Vec3 velocity);
  Vec3 AngularVelocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, Vec3 velocity);
  Vec3 VelocityAtPoint(BodyId id, Vec3 worldPoint) const;

  void AddImpulse(BodyId id, Vec3 impulse);
  void AddImpulseAtPoint(BodyId id, Vec3 impulse, Vec3 worldPoint);
  void AddForce(BodyId id, Vec3 force);  // acts during the next step only
  void AddForceAtPoint(BodyId id, Vec3 force, Vec3 worldPoint);
  void AddTorque(BodyId id, Vec3 torque);

  void SetKinematic(BodyId id, bool kinematic);
  bool IsKinematic(BodyId id) const;
  BodyType Type(BodyId id) const;
  float Mass(BodyId id) const;
  void SetMass(BodyId id, float mass);
  void SetUseGravity(BodyId id, bool use);

  void SetFreeze(BodyId id, std::uint8_t freeze);
  std::uint8_t GetFreeze(BodyId id) const;
  void SetLinearFactor(BodyId id, Vec3 factor);
  void SetAngularFactor(BodyId id, Vec3 factor);
  void ClearMovementConstraints(BodyId id);  // no freeze, factors back to 1

  void SetDamping(BodyId id, float linear, float angular);
  void SetFriction(BodyId id, float friction);
  void SetRestitution(BodyId id, float restitution);
  std::uint64_t UserData(BodyId id) const;
  void SetUserData(BodyId id, std::uint64_t data);
  int Layer(BodyId id) const;
  void SetLayer(BodyId id, int layer);
  bool IsTrigger(BodyId id) const;
  void SetTrigger(BodyId id, bool trigger);

  // Which layers collide; all pairs do at first. Symmetric; out-of-range layers are ignored.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // A force (world frame) applied every step while enabled.
  void SetConstantForce(BodyId id, Vec3 force, bool enabled);
  Vec3 ConstantForce(BodyId id) const;
  bool ConstantForceEnabled(BodyId id) const;

  // Joints. Bodies linked by a hinge or fixed joint do not collide with each other.
  JointId CreateHinge(const HingeDef& def);
  JointId CreateFixedJoint(const FixedJointDef& def);
  JointId CreateSpringJoint(const SpringJointDef& def);
  void DestroyJoint(JointId id);
  bool IsValid(JointId id) const;

  JointSpring HingeSpring(JointId id) const;
  void SetHingeSpring(JointId id, const JointSpring& spring);
  bool HingeUseSpring(JointId id) const;
  void SetHingeUseSpring(JointId id, bool use);
  bool HingeUseLimits(JointId id) const;
  void SetHingeUseLimits(JointId id, bool use);
  JointLimits HingeLimits(JointId id) const;
  void SetHingeLimits(JointId id, const JointLimits& limits);
  float HingeAngle(JointId id) const;  // degrees

  void SetSpringJoint(JointId id, float maxDistance, float spring, float damper, float breakForce);
  Vec3 SpringJointForce(JointId id) const;  // the force of the last step on the body

  // Bodies on layers in `layerMask` (bit n: layer n) only; triggers are never struck.
  std::optional<RayHit> Raycast(Vec3 from, Vec3 to, std::uint32_t layerMask = ~0u) const;

 // The Bullet world inside, for benchmarks that clone it into bare Bullet to see what the
  // wrapper costs.
  struct Impl;
  Impl& internals() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace crux::physics
