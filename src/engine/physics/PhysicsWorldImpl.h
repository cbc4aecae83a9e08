#pragma once
// The inside of PhysicsWorld, shared by its source files.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/SlotMap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeBuilder.h"

namespace crux::physics {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyRecord {
  BodyId id;
  detail::BuiltShape shape;
  std::unique_ptr<btRigidBody> body;
  BodyType type = BodyType::Dynamic;
  float mass = 1;
  btVector3 inertia{0, 0, 0};
  int layer = 0;
  bool trigger = false;
  bool useGravity = true;
  bool canSleep = true;
  std::uint8_t freeze = 0;
  Vec3 linearFactor{1, 1, 1};
  Vec3 angularFactor{1, 1, 1};
  std::uint64_t userData = 0;
  Vec3 constantForce;
  bool constantForceOn = false;
  btVector3 linearBefore{0, 0, 0};  // velocities at the start of the step, for impact speeds
  btVector3 angularBefore{0, 0, 0};
};

enum class JointKind : std::uint8_t { Hinge, Fixed, Spring };

struct JointRecord {
  JointKind kind = JointKind::Hinge;
  BodyId body;
  BodyId connected;
  std::uint64_t userData = 0;
  std::unique_ptr<btTypedConstraint> constraint;  // hinge and fixed joints
  // Hinge.
  JointSpring spring;
  bool useSpring = false;
  bool useLimits = false;
  JointLimits limits;
  // Spring joint.
  btVector3 anchor{0, 0, 0};           // in the body's frame
  btVector3 connectedAnchor{0, 0, 0};  // in the connected body's frame, or the world's
  float maxDistance = 0;
  float stiffness = 0;
  float damper = 0;
  float breakForce = 0;
  btVector3 lastForce{0, 0, 0};
};

// A pair of bodies touching or overlapping after a step, a < b.
struct TouchPair {
  BodyId a, b;
  bool trigger = false;
  auto Key() const { return std::pair{a.Key(), b.Key()}; }
};

// A rock is many fixed pieces side by side. Bodies go in with explicit layer masks, which loses
// Bullet's own rule that fixed bodies never pair; without it every step sorted and walked hundreds
// of pairs that can never touch.
struct NoFixedPairs final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet refreshes every body's box each step, fixed ones included; a fixed body's box is set
// when it is added or moved and left alone otherwise. Sleeping bodies keep Bullet's handling.
class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

struct PhysicsWorld::Impl {
  explicit Impl(const WorldDef& def);
  ~Impl();

  BodyRecord* Body(BodyId id) { return bodies.Get(id); }
  const BodyRecord* Body(BodyId id) const { return bodies.Get(id); }
  btRigidBody& BulletBody(BodyId id);  // the fixed world body when `id` is none or gone
  void ApplyFactors(BodyRecord& r);
  void AddToWorld(BodyRecord& r);
  void RefreshFilter(BodyRecord& r);
  void MakeKinematic(BodyRecord& r, bool kinematic);

  void ApplySpringJoints(float dt);
  void RemoveJointsOf(BodyId body);
  void RemoveJoint(JointId id);
  void UpdateContacts();
  void EndContactsOf(BodyId body);
  ContactEvent EndEvent(const TouchPair& pair) const;

  // Bullet's pools hold 4096 contact manifolds and as many pair algorithms, 4 MB filled in at
  // once; a climb keeps a few dozen in use. Past the pool Bullet allocates each one by itself.
  static btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration configuration{Pools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  NoFixedPairs pairFilter;
  SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btRigidBody fixedBody{0, nullptr, nullptr};
  btVector3 gravity;
  std::array<std::uint32_t, kLayerCount> layerMasks{};

  SlotMap<BodyRecord, BodyId> bodies;
  SlotMap<JointRecord, JointId> joints;

  std::vector<TouchPair> touching;  // sorted by key
  std::vector<ContactEvent> contactEvents;
  std::vector<JointBreakEvent> breakEvents;
};

}  // namespace crux::physics
