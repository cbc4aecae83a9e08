// The physics components of platform/Physics.h, as thin fronts of the PhysicsSystem.

#include <algorithm>
#include <string>

#include "engine/physics/PhysicsSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"

namespace crux {
namespace {

using engine::PhysicsSystem;

// The system and the live body of a Rigidbody, or nothing.
struct Live {
  PhysicsSystem* system = nullptr;
  physics::BodyId body;
  // One test covers both parts, so code that has passed it may use the system and the body without
  // further checks.
  explicit operator bool() const { return system && body; }
};

// Empty for a disabled component, for one without a PhysicsSystem and for one that has no body.
// The getters then fall back to the component's own field or transform, and the force methods do
// nothing.
Live LiveBody(const Rigidbody& rb) {
  if (!rb.isActiveAndEnabled()) return {};
  PhysicsSystem* system = PhysicsSystem::Of(rb);
  return system ? Live{system, system->BodyOf(rb)} : Live{};
}

// ApplySettings is handed only the component, so a setter must store its new value before calling
// this. While the component is disabled the value just stays in its field.
void Reapply(const Rigidbody& rb) {
  if (!rb.isActiveAndEnabled()) return;
  if (PhysicsSystem* system = PhysicsSystem::Of(rb)) system->ApplySettings(rb);
}

// The system can come back with an empty joint id, when the component is enabled but has no joint.
// Setters that need the joint rebuilt test the system; those that adjust an existing joint test
// the id.
template <class Joint>
std::pair<PhysicsSystem*, physics::JointId> LiveJoint(const Joint& j) {
  if (!j.isActiveAndEnabled()) return {};
  PhysicsSystem* system = PhysicsSystem::Of(j);
  return system ? std::pair{system, system->JointOf(j)} : std::pair<PhysicsSystem*, physics::JointId>{};
}

}  // namespace

int Collision::layer() const { return gameObject ? gameObject->layer() : 0; }
// The static empty string outlives the call, so the returned reference stays valid when there is
// no object.
const std::string& Collision::name() const {
  static const std::string none;
  return gameObject ? gameObject->name() : none;
}
// Needs a non-null gameObject: unlike layer() and name(), it has no fallback.
Transform& Collision::transform() const { return gameObject->transform(); }

// Rigidbody.

void Rigidbody::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Register(*this);
}
void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN is refused together with zero and negative values. AddForce
  // multiplies by the stored mass, so it has to stay positive.
  if (!(mass > 0)) {
    log::Warning("physics: mass of \"" + name() + "\" must be positive; kept " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  Reapply(*this);
}
void Rigidbody::SetDrag(float drag) {
  // Values outside the range go to the nearer end: 1.5 is stored as 1, -0.2 as 0.
  drag_ = std::clamp(drag, 0.0f, 1.0f);
  Reapply(*this);
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::clamp(drag, 0.0f, 1.0f);
  Reapply(*this);
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Reapply(*this);
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  Reapply(*this);
}
// Replaces the whole mask. To add one constraint, pass the present mask with the new bit set in
// it.
void Rigidbody::SetConstraints(std::uint8_t constraints) {
  constraints_ = constraints;
  Reapply(*this);
}
void Rigidbody::SetContinuousCollision(bool on) {
  // An unchanged value stops here, since going on would throw away a body and make it again for
  // nothing.
  if (continuous_ == on) return;
  continuous_ = on;
  // Sweeping is set when the body is made: make it again.
  if (isActiveAndEnabled())
    if (PhysicsSystem* s = PhysicsSystem::Of(*this)) {
      // The old body goes first, and the flag is already stored by the time Register makes the new
      // one.
      s->Unregister(*this);
      s->Register(*this);
    }
}

// A live body answers from the physics world; otherwise the transform does. rotation() follows the
// same rule.
Vec3 Rigidbody::position() const {
  if (Live l = LiveBody(*this)) return l.system->world().Position(l.body);
  return transform().position();
}
Quat Rigidbody::rotation() const {
  if (Live l = LiveBody(*this)) return l.system->world().Rotation(l.body);
  return transform().rotation();
}
bool Rigidbody::TouchesLayer(int layer) const {
  const Live l = LiveBody(*this);
  return l && l.system->world().TouchesLayer(l.body, layer);
}
Vec3 Rigidbody::velocity() const {
  if (Live l = LiveBody(*this)) return l.system->world().Velocity(l.body);
  return velocity_;
}
// The value is kept in the field as well as sent to the body, so velocity() can return it while no
// body is live. SetAngularVelocity does the same.
void Rigidbody::SetVelocity(Vec3 velocity) {
  velocity_ = velocity;
  if (Live l = LiveBody(*this)) l.system->world().SetVelocity(l.body, velocity);
}
Vec3 Rigidbody::angularVelocity() const {
  if (Live l = LiveBody(*this)) return l.system->world().AngularVelocity(l.body);
  return angularVelocity_;
}
void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  angularVelocity_ = velocity;
  if (Live l = LiveBody(*this)) l.system->world().SetAngularVelocity(l.body, velocity);
}

// Without a live body the force is dropped, not kept for later. The world takes only forces and
// impulses, so the two modes that ignore mass are multiplied by it first: with mass 2, an
// acceleration of 10 becomes a force of 20, and a velocity change of 3 becomes an impulse of 6.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  Live l = LiveBody(*this);
  if (!l) return;
  physics::PhysicsWorld& w = l.system->world();
  switch (mode) {
    case ForceMode::Force:
      w.AddForce(l.body, force);
      break;
    case ForceMode::Acceleration:
      w.AddForce(l.body, force * mass_);
      break;
    case ForceMode::Impulse:
      w.AddImpulse(l.body, force);
      break;
    case ForceMode::VelocityChange:
      w.AddImpulse(l.body, force * mass_);
      break;
  }
}

// Scales by mass exactly as AddForce does and hands the position on unchanged; keep the two
// switches in step.
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  Live l = LiveBody(*this);
  if (!l) return;
  physics::PhysicsWorld& w = l.system->world();
  switch (mode) {
    case ForceMode::Force:
      w.AddForceAtPoint(l.body, force, position);
      break;
    case ForceMode::Acceleration:
      w.AddForceAtPoint(l.body, force * mass_, position);
      break;
    case ForceMode::Impulse:
      w.AddImpulseAtPoint(l.body, force, position);
      break;
    case ForceMode::VelocityChange:
      w.AddImpulseAtPoint(l.body, force * mass_, position);
      break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  Live l = LiveBody(*this);
  if (!l) return;
  physics::PhysicsWorld& w = l.system->world();
  const float dt = engine().time().fixedDeltaTime();
  // A torque impulse is a torque over one step.
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
      w.AddTorque(l.body, torque);
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      // With a step of 0.02, an impulse of 1 becomes a torque of 50, which over that one step adds
      // up to 1 again.
      w.AddTorque(l.body, torque * (1 / dt));
      break;
  }
}

// Colliders.

void Collider::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Register(*this);
}
void Collider::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Unregister(*this);
}
// Collider setters store their value and then call this, since ShapeChanged gets only the collider
// to read from. A disabled collider keeps the new values without telling the system.
void Collider::Changed() {
  if (!isActiveAndEnabled()) return;
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->ShapeChanged(*this);
}
void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  Changed();
}
void Collider::SetCenter(Vec3 center) {
  center_ = center;
  Changed();
}
void Collider::SetMaterial(float friction, float bounciness) {
  friction_ = std::max(friction, 0.0f);
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  Changed();
}
// Walks from the collider's own object up through its parents and takes the nearest enabled
// Rigidbody. A disabled one is passed over and the search goes on above it; a trigger belongs to
// none.
Rigidbody* Collider::attachedRigidbody() const {
  if (isTrigger_) return nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  Changed();
}
void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}
void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}
void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  Changed();
}
void CapsuleCollider::SetDirection(int axis) {
  // A wrong axis is logged and the old direction kept, so direction_ is never set here to anything
  // but 0, 1 or 2.
  if (axis < 0 || axis > 2) {
    log::Warning("physics: capsule direction " + std::to_string(axis) + " of \"" + name() + "\" is not 0, 1 or 2");
    return;
  }
  direction_ = axis;
  Changed();
}
void MeshCollider::Awake() {
  // A mesh or outline that was set beforehand wins over the MeshFilter's mesh. With no filter or
  // no mesh on it, the collider stays without a shape source.
  if (mesh_ || !outline_.empty()) return;
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  auto copy = std::make_shared<ColliderMesh>();
  copy->vertices = filter->sharedMesh->vertices;
  copy->indices = filter->sharedMesh->AllTriangles();
  mesh_ = std::move(copy);
}

// Mesh and outline exclude each other: setting one clears the other, so there is never a question
// which of them gives the shape.
void MeshCollider::SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh) {
  mesh_ = std::move(mesh);
  outline_.clear();
  Changed();
}
void MeshCollider::SetExtrudedOutline(std::vector<OutlinePoint> outline, float frontDistance, float backDistance) {
  outline_ = std::move(outline);
  // Front is held at or below 0 and back at or above 0, which guarantees the front <= back that
  // ExtrudeOutline asks for. A front of 0.5 becomes 0, while -2 stays.
  front_ = std::min(frontDistance, 0.0f);
  back_ = std::max(backDistance, 0.0f);
  mesh_.reset();
  Changed();
}

// Hinge.

void HingeJoint::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Register(*this);
}
void HingeJoint::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Unregister(*this);
}
void HingeJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  // The connected body is fixed when the joint is made, so the system is told to deal with the
  // change. Testing the system and not the id also reaches an enabled hinge that has no joint at
  // the moment.
  if (auto [s, j] = LiveJoint(*this); s) s->JointChanged(*this);
}
void HingeJoint::SetAnchor(Vec3 anchor) {
  anchor_ = anchor;
  if (auto [s, j] = LiveJoint(*this); s) s->JointChanged(*this);
}
void HingeJoint::SetAxis(Vec3 axis) {
  axis_ = axis;
  if (auto [s, j] = LiveJoint(*this); s) s->JointChanged(*this);
}
void HingeJoint::SetSpring(const JointSpring& spring) {
  spring_ = spring;
  // Spring, limits and their switches can be changed on the existing joint, so nothing is rebuilt.
  // Without a joint only the field changes.
  if (auto [s, j] = LiveJoint(*this); j) s->world().SetHingeSpring(j, spring);
}
void HingeJoint::SetUseSpring(bool use) {
  useSpring_ = use;
  if (auto [s, j] = LiveJoint(*this); j) s->world().SetHingeUseSpring(j, use);
}
void HingeJoint::SetLimits(const JointLimits& limits) {
  limits_ = limits;
  if (auto [s, j] = LiveJoint(*this); j) s->world().SetHingeLimits(j, limits);
}
void HingeJoint::SetUseLimits(bool use) {
  useLimits_ = use;
  if (auto [s, j] = LiveJoint(*this); j) s->world().SetHingeUseLimits(j, use);
}
void HingeJoint::SetReferenceAngle(float degrees) {
  referenceAngle_ = degrees;
  // CreateHinge works the reference angle into the connected body's frame, so it cannot be
  // adjusted on an existing joint.
  if (auto [s, j] = LiveJoint(*this); s) s->JointChanged(*this);
}
float HingeJoint::angle() const {
  auto [s, j] = LiveJoint(*this);
  return j ? s->world().HingeAngle(j) : 0.0f;
}

// Spring joint.

void SpringJoint::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Register(*this);
}
void SpringJoint::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Unregister(*this);
}
void SpringJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  if (auto [s, j] = LiveJoint(*this); s) s->JointChanged(*this);
}
void SpringJoint::SetAnchor(Vec3 anchor) {
  anchor_ = anchor;
  // The matching point on the connected side is worked out from this anchor when the joint is
  // made, so a new anchor goes through JointChanged and not Apply.
  if (auto [s, j] = LiveJoint(*this); s) s->JointChanged(*this);
}
Vec3 SpringJoint::force() const {
  auto [s, j] = LiveJoint(*this);
  return j ? s->world().SpringJointForce(j) : Vec3{};
}
// SetSpringJoint replaces the four values together, so each of the setters below sends them all,
// not just its own.
void SpringJoint::Apply() {
  if (auto [s, j] = LiveJoint(*this); j) s->world().SetSpringJoint(j, maxDistance_, spring_, damper_, breakForce_);
}
void SpringJoint::SetMaxDistance(float distance) {
  maxDistance_ = std::max(distance, 0.0f);
  Apply();
}
void SpringJoint::SetSpring(float spring) {
  spring_ = std::max(spring, 0.0f);
  Apply();
}
void SpringJoint::SetDamper(float damper) {
  damper_ = std::max(damper, 0.0f);
  Apply();
}
void SpringJoint::SetBreakForce(float force) {
  // Not clamped, unlike the three values above: the force is compared with it as given.
  breakForce_ = force;
  Apply();
}

// Constant force.

void ConstantForce::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Register(*this);
}
void ConstantForce::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Of(*this)) s->Unregister(*this);
}

}  // namespace crux
