#pragma once
// Rigid-body physics as components: a Rigidbody moves its object, colliders give it (or, without
// a Rigidbody, the static world) a shape, joints link bodies, a ConstantForce pushes every step.
// Contacts, trigger entries and exits and joint breaks reach the components of both objects
// through the hooks of Component.h, between frames.
//
// Setters work at any time: before the scene runs they set up, afterwards they change the live
// body or joint. A Rigidbody's body gathers the colliders on its object and on children that have
// no Rigidbody of their own; a collider under no Rigidbody is static; a trigger collider is a
// volume of its own that follows its object. A body exists while its component is enabled and its
// object active.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Quat.h"
#include "common/Vec3.h"
#include "platform/Component.h"
#include "platform/PhysicsTypes.h"

namespace crux {

class Rigidbody;
class Collider;

namespace engine {
class PhysicsSystem;
}

// Engine-side bookkeeping inside a component; a copied component starts unlinked.
struct PhysicsLink {
  std::uint64_t id = 0;
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // from the other object toward this one
  float separation = 0;
};

// A contact as one of the two objects sees it; valid for the call it is passed to.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Rigidbody* rigidbody = nullptr;    // the other object's body, none for the static world
  Collider* collider = nullptr;      // the first collider of the other body
  // The other object's velocity relative to this one at the contact, just before it began.
  Vec3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  int layer() const;
  const std::string& name() const;
  Transform& transform() const;
};

class Rigidbody final : public Behaviour<Rigidbody> {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  float angularDrag() const { return angularDrag_; }
  void SetDrag(float drag);
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  std::uint8_t constraints() const { return constraints_; }
  void SetConstraints(std::uint8_t constraints);
  // Sweeps fast moves so that a small body cannot pass through a collider in one step.
  bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);

  // The body's world pose; the object's own before the body exists.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Whether the body touches a collider of that layer after the last physics step: the contacts
  // begun and not yet ended. False while the body does not exist.
  bool TouchesLayer(int layer) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class engine::PhysicsSystem;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool continuous_ = false;
  std::uint8_t constraints_ = kConstraintsNone;
  Vec3 velocity_{};  // kept until the body exists
  Vec3 angularVelocity_{};
  PhysicsLink link_;
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset in the object's frame.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  void SetMaterial(float friction, float bounciness);
  // The body this collider is part of, if it moves.
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;
  void OnEnable() override;
  void OnDisable() override;
  // The shape changed: the body is rebuilt before the next step.
  void Changed();

 private:
  friend class engine::PhysicsSystem;
  bool isTrigger_ = false;
  Vec3 center_{};
  float friction_ = 0.6f;
  float bounciness_ = 0;
  PhysicsLink link_;
};

class BoxCollider final : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<SphereCollider>(*this); }
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<CapsuleCollider>(*this); }
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included.
  float height() const { return height_; }
  void SetHeight(float height);
  // 0 = x, 1 = y, 2 = z.
  int direction() const { return direction_; }
  void SetDirection(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// Triangles in the object's frame. Static or kinematic bodies only: on a moving Rigidbody the
// body is made kinematic.
struct ColliderMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// Made on an object that has a MeshFilter and no mesh set yet, it takes a copy of that mesh.
class MeshCollider final : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshCollider>(*this); }
  const std::shared_ptr<const ColliderMesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh);
  // The prism of a 2D outline between two depths, built as convex pieces, which hold a fast limb
  // better than the same prism as triangles. Replaces the shared mesh.
  void SetExtrudedOutline(std::vector<OutlinePoint> outline, float frontDistance, float backDistance);
  const std::vector<OutlinePoint>& outline() const { return outline_; }
  float frontDistance() const { return front_; }
  float backDistance() const { return back_; }

 protected:
  void Awake() override;

 private:
  friend class engine::PhysicsSystem;
  std::shared_ptr<const ColliderMesh> mesh_;
  std::vector<OutlinePoint> outline_;
  float front_ = 0;
  float back_ = 0;
};

class HingeJoint final : public Behaviour<HingeJoint> {
 public:
  // None holds the object to the world.
  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  // In the object's frame.
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(Vec3 anchor);
  Vec3 axis() const { return axis_; }
  void SetAxis(Vec3 axis);
  JointSpring spring() const { return spring_; }
  void SetSpring(const JointSpring& spring);
  bool useSpring() const { return useSpring_; }
  void SetUseSpring(bool use);
  JointLimits limits() const { return limits_; }
  void SetLimits(const JointLimits& limits);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  // What the hinge reads in the pose it is made in, degrees (0 by default): a joint made in a bent
  // pose can measure, aim its spring and hold its limits from the straight one.
  float referenceAngle() const { return referenceAngle_; }
  void SetReferenceAngle(float degrees);
  // Degrees counter-clockwise about the axis from the pose the joint was made in, plus the
  // reference angle.
  float angle() const;

  void VisitRefs(RefVisitor& v) override { v(connectedBody_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class engine::PhysicsSystem;
  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{};
  Vec3 axis_{1, 0, 0};
  JointSpring spring_;
  bool useSpring_ = false;
  JointLimits limits_;
  bool useLimits_ = false;
  float referenceAngle_ = 0;
  PhysicsLink link_;
};

// Pulls the object toward where it was when the joint was made (on the connected body, or in the
// world), once it is more than maxDistance away; breaks above breakForce, telling the object's
// components through OnJointBreak and removing itself.
class SpringJoint final : public Behaviour<SpringJoint> {
 public:
  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  // Remakes the joint: the object is held where it is now.
  void SetConnectedBody(Rigidbody* body);
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(Vec3 anchor);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);
  float spring() const { return spring_; }
  void SetSpring(float spring);
  float damper() const { return damper_; }
  void SetDamper(float damper);
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  // The pull of the last physics step on the object, newtons; zero before the first step.
  Vec3 force() const;

  void VisitRefs(RefVisitor& v) override { v(connectedBody_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class engine::PhysicsSystem;
  void Apply();
  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{};
  float maxDistance_ = 0;
  float spring_ = 10;
  float damper_ = 0.2f;
  float breakForce_ = 1e30f;
  PhysicsLink link_;
};

// A force in world axes on the object's Rigidbody every step while the component is enabled.
class ConstantForce final : public Behaviour<ConstantForce> {
 public:
  Vec3 force() const { return force_; }
  void SetForce(Vec3 force) { force_ = force; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 force_{};
};

}  // namespace crux
