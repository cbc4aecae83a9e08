#pragma once
// The physics components' engine: one PhysicsWorld behind the components of platform/Physics.h,
// stepped by the frame loop's fixed steps. Before a step it builds the bodies and joints that
// components asked for and takes the poses of objects the game moved; after it, bodies move their
// objects and contact, trigger and joint-break notices go to the components of the objects.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/SlotMap.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/EngineSystem.h"
#include "platform/Physics.h"

namespace crux::engine {

class PhysicsSystem final : public EngineSystem {
 public:
  explicit PhysicsSystem(const physics::WorldDef& def = {});
  ~PhysicsSystem() override;

  physics::PhysicsWorld& world() { return world_; }
  // Which layers collide; all do at first.
  void SetLayersCollide(int a, int b, bool collide) { world_.SetLayersCollide(a, b, collide); }

  void FixedStep(float dt) override;

  // The nearest collider a segment crosses, in the world as of the last step.
  struct RayHit {
    Vec3 point, normal;
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
  };
  std::optional<RayHit> Raycast(Vec3 from, Vec3 to, std::uint32_t layerMask = ~0u);

  // The system of the engine a component lives in, if it has one.
  static PhysicsSystem* Of(const Component& component);

  // For the components.
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ShapeChanged(Collider& collider);
  void Register(HingeJoint& joint);
  void Register(SpringJoint& joint);
  void Register(ConstantForce& force);
  void Unregister(Component& jointOrForce);
  void JointChanged(Component& joint);

  // The live body or joint, after building what is pending; none when the component has none.
  physics::BodyId BodyOf(const Rigidbody& body);
  physics::JointId JointOf(const Component& joint);
  void ApplySettings(const Rigidbody& body);

 private:
  struct LinkTag;
  using LinkId = physics::Handle<LinkTag>;

  // One body of the world and what it stands for.
  struct BodyLink {
    physics::BodyId body;
    Ref<GameObject> object;
    Ref<Rigidbody> rigidbody;  // none: static, or a trigger volume of its own
    std::vector<Ref<Collider>> colliders;
    bool trigger = false;
    bool stale = false;  // a collider changed: make the body again
    Vec3 writtenPosition;
    Quat writtenRotation;
    std::uint64_t writtenAt = 0;  // Transform::ChangeClock() when the written pose was taken
  };
  struct Retired {
    std::uint64_t key;
    BodyLink link;
    std::uint64_t step;
  };
  struct JointLink {
    Ref<Component> component;
    physics::JointId joint;
    bool broken = false;
  };

  void Sync();
  void Rebuild();
  void BuildBody(LinkId id, BodyLink& link);
  void DropBody(LinkId id);
  void BuildJoints();
  void PushPoses();
  void PullPoses();
  void Dispatch();
  const BodyLink* Find(std::uint64_t key) const;
  Collider* FirstCollider(const BodyLink& link) const;

  physics::PhysicsWorld world_;
  SlotMap<BodyLink, LinkId> links_;
  std::vector<Retired> retired_;
  std::vector<Ref<Rigidbody>> rigidbodies_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<ConstantForce>> forces_;
  std::vector<JointLink> joints_;
  bool structureDirty_ = false;
  bool jointsDirty_ = false;
  std::uint64_t step_ = 0;
};

}  // namespace crux::engine
