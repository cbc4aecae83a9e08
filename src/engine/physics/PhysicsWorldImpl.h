#pragma once
// The inside of PhysicsWorld, shared by its source files.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeBuilder.h"

namespace crux::physics {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

template <class T>
struct Slot {
  std::uint32_t generation = 0;  // odd while in use: 0 never names a live slot
  std::optional<T> value;
};

// Slots reused last-freed first, so the same sequence of calls gives the same handles.
template <class T, class Id>
class SlotMap {
 public:
  Id Insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot<T>& slot = slots_[index];
    slot.generation += 1;
    slot.value.emplace(std::move(value));
    return Id{index + 1, slot.generation};
  }
  T* Get(Id id) {
    if (!id || id.index == 0 || id.index > slots_.size()) return nullptr;
    Slot<T>& slot = slots_[id.index - 1];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }
  void Erase(Id id) {
    if (!Get(id)) return;
    Slot<T>& slot = slots_[id.index - 1];
    slot.value.reset();
    slot.generation += 1;
    free_.push_back(id.index - 1);
  }
  std::size_t Size() const { return slots_.size() - free_.size(); }
  // Visits live entries in slot order.
  template <class F>
  void ForEach(F&& f) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) f(Id{i + 1, slots_[i].generation}, *slots_[i].value);
    }
  }

 private:
  std::vector<Slot<T>> slots_;
  std::vector<std::uint32_t> free_;
};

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

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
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
