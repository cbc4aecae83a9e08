/*
 * Keeps the rigid bodies of a Bullet world behind handles: it creates and destroys them, reads and
 * changes their state, filters pairs by layer and advances time. The public methods look up a
 * record by handle, so a handle that finds none reads as a default or does nothing. The record
 * holds the wanted settings (type, mass, freeze, factors, layer, gravity use), and the Impl
 * helpers push them into the Bullet body when they change or the body switches between dynamic and
 * kinematic. Step notes the velocities, queues forces, lets Bullet advance and then gathers
 * contacts; events pile up until they are taken.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsWorldImpl.h"
#include "platform/Log.h"

namespace crux::physics {
namespace {

// Bullet calls this for every new point on a body flagged for it: our triangle meshes. It drops
// the bumps a box gets where it slides over the shared edge of two triangles.
bool AdjustMeshEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1) {
  // Each call returns at once unless its first wrapper is a triangle of a mesh.
  btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  // Bullet makes no use of this result; the correction is already written into cp.
  return false;
}

// A layer serves both as an index into layerMasks and as a shift count, so it has to pass here
// before it is used as either.
bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Kinematic bodies carry Bullet's static flag while their mass is zero; only the kinematic flag
// tells them from the rock.
bool Fixed(const btCollisionObject& o) { return o.isStaticObject() && !o.isKinematicObject(); }

}  // namespace

// Both sides must accept the other. A body on layer 2 (group 4) pairs with one on layer 5 (group
// 32) only if mask 2 has bit 5 and mask 5 has bit 2. Two fixed bodies are refused even then, while
// a kinematic body still pairs with a fixed one.
bool NoFixedPairs::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  return !(Fixed(*static_cast<const btCollisionObject*>(p0->m_clientObject)) &&
           Fixed(*static_cast<const btCollisionObject*>(p1->m_clientObject)));
}

// Since steps skip fixed bodies, code that adds, moves or refilters one must call updateSingleAabb
// itself, as AddToWorld, SetPose and RefreshFilter do. Otherwise the broadphase goes on looking
// for it in its old place.
void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!Fixed(*o)) updateSingleAabb(o);
  }
}

PhysicsWorld::Impl::Impl(const WorldDef& def) : gravity(ToBt(def.gravity)) {
  world.setGravity(gravity);
  world.getSolverInfo().m_numIterations = def.solverIterations;
  // Sorts the pairs before they are processed, so the order of solving does not hang on how the
  // pair cache happens to store them; repeatable runs need this.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  // The world keeps only the pointer. pairFilter is declared before world and so is destroyed
  // after it.
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  // Every bit set: each layer starts out colliding with all layers, itself included.
  layerMasks.fill(~0u);
  // A process-wide hook of Bullet; every world sets the same function.
  gContactAddedCallback = AdjustMeshEdgeContact;
}

// The slot maps are declared after the world and are destroyed before it, so the world must let go
// of its pointers here. Joints go first because their constraints refer to the bodies.
PhysicsWorld::Impl::~Impl() {
  joints.ForEach([this](JointId, JointRecord& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
  });
  bodies.ForEach([this](BodyId, BodyRecord& r) { world.removeRigidBody(r.body.get()); });
}

btRigidBody& PhysicsWorld::Impl::BulletBody(BodyId id) {
  BodyRecord* r = Body(id);
  return r ? *r->body : fixedBody;
}

// A freeze bit beats the factor of its axis, and the record keeps both, so lifting the freeze
// brings the factor back. With X frozen and a linear factor of (0.5, 1, 1) Bullet gets (0, 1, 1);
// once unfrozen it gets (0.5, 1, 1) again.
void PhysicsWorld::Impl::ApplyFactors(BodyRecord& r) {
  const auto axis = [&](std::uint8_t bit, float factor) { return (r.freeze & bit) ? 0.0f : factor; };
  r.body->setLinearFactor(btVector3(axis(kFreezePositionX, r.linearFactor.x), axis(kFreezePositionY, r.linearFactor.y),
                                    axis(kFreezePositionZ, r.linearFactor.z)));
  r.body->setAngularFactor(btVector3(axis(kFreezeRotationX, r.angularFactor.x),
                                     axis(kFreezeRotationY, r.angularFactor.y),
                                     axis(kFreezeRotationZ, r.angularFactor.z)));
  // Bullet's factors scale forces and impulses only; a velocity the body already has on a frozen
  // axis would carry on.
  r.body->setLinearVelocity(r.body->getLinearVelocity() * r.body->getLinearFactor());
  r.body->setAngularVelocity(r.body->getAngularVelocity() * r.body->getAngularFactor());
}

void PhysicsWorld::Impl::AddToWorld(BodyRecord& r) {
  // The group is the single bit of the body's layer (layer 3 gives 8) and the mask is that layer's
  // row. Bullet copies both into the proxy, so later changes to layerMasks reach the body only
  // through RefreshFilter.
  world.addRigidBody(r.body.get(), static_cast<int>(1u << r.layer), static_cast<int>(layerMasks[r.layer]));
  // The box a step would have given it, contact margin included; steps leave fixed bodies alone.
  if (r.type == BodyType::Static) world.updateSingleAabb(r.body.get());
}

// Brings the proxy's copy of group and mask up to date after a layer or mask change. The fields
// must be written before the refresh, which builds the new proxy from them.
void PhysicsWorld::Impl::RefreshFilter(BodyRecord& r) {
  btBroadphaseProxy* proxy = r.body->getBroadphaseHandle();
  // A body outside the world has no proxy; AddToWorld reads the same record when it goes in.
  if (!proxy) return;
  proxy->m_collisionFilterGroup = static_cast<int>(1u << r.layer);
  proxy->m_collisionFilterMask = static_cast<int>(layerMasks[r.layer]);
  // Drops the body's pairs; those that still pass are found again at once, and the next step
  // refills their points, so only pairs that stopped colliding end.
  world.refreshBroadphaseProxy(r.body.get());
  // The refresh computes the box without the contact margin, and no step will widen it for a fixed
  // body.
  if (r.type == BodyType::Static) world.updateSingleAabb(r.body.get());
}

// Switches a body that is already in the world. Mass and inertia stay in the record while Bullet
// holds zero, which is how a release can restore them. Both directions leave the body at rest, so
// calling this for a state it already has would still stop it.
void PhysicsWorld::Impl::MakeKinematic(BodyRecord& r, bool kinematic) {
  btRigidBody& b = *r.body;
  if (kinematic) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // The solver reads the inverse mass, not the flag: without this a kinematic body still
    // takes impulses.
    b.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps changes only the local inverse inertia; the solver uses the world-space tensor
    // computed from it here.
    b.updateInertiaTensor();
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    // Bullet takes a kinematic body's velocity from the gap between this pose and the current one.
    // Making them equal lets it start with no velocity.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    // Bullet skips sleeping bodies when it derives kinematic velocities, so the body must stay
    // awake.
    b.forceActivationState(DISABLE_DEACTIVATION);
    r.type = BodyType::Kinematic;
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A nonzero mass also clears the static flag that the zero mass had set.
    b.setMassProps(r.mass, r.inertia);
    b.updateInertiaTensor();
    // Bullet gives world gravity only when a dynamic body is added; the mass changed since.
    b.setGravity(r.useGravity ? gravity : btVector3(0, 0, 0));
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, the state the
    // kinematic phase put the body in.
    b.forceActivationState(r.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    b.activate(true);
    r.type = BodyType::Dynamic;
  }
  ApplyFactors(r);
}

PhysicsWorld::PhysicsWorld(const WorldDef& def) : impl_(std::make_unique<Impl>(def)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0)) throw std::logic_error("PhysicsWorld::Step needs a positive time step");
  Impl& w = *impl_;
  w.bodies.ForEach([](BodyId, BodyRecord& r) {
    // Taken before any force or solving, since after the step the velocities already contain the
    // bounce.
    r.linearBefore = r.body->getLinearVelocity();
    r.angularBefore = r.body->getAngularVelocity();
    // A zero force is skipped because activate would keep the body awake for nothing. A kinematic
    // body keeps its force in the record, and it acts again after release.
    if (r.constantForceOn && r.type == BodyType::Dynamic && !(r.constantForce == Vec3{})) {
      r.body->activate();
      r.body->applyCentralForce(ToBt(r.constantForce));
    }
  });
  w.ApplySpringJoints(dt);
  // One internal step per call: forces applied above act exactly once, and the caller's fixed
  // tick is the simulation's.
  w.world.stepSimulation(dt, 0, dt);
  // Must follow the simulation, as it reads the contacts that step produced.
  w.UpdateContacts();
}

// The exchange leaves an empty list behind, so each event is handed out once.
std::vector<ContactEvent> PhysicsWorld::TakeContactEvents() { return std::exchange(impl_->contactEvents, {}); }
std::vector<JointBreakEvent> PhysicsWorld::TakeJointBreaks() { return std::exchange(impl_->breakEvents, {}); }

// Settles the record first (shape, type, mass, inertia, layer), then builds the Bullet body from
// it, and only after insertion sets what needs the handle or a body already in the world. Bad mass
// or layer values are replaced with a warning instead of failing.
BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  Impl& w = *impl_;
  BodyRecord r;
  r.shape = detail::BuildShape(def.shapes);
  r.type = def.type;
  if (r.shape.concave && r.type == BodyType::Dynamic) {
    log::Warning("physics: a mesh collider cannot move freely; its body is made kinematic");
    r.type = BodyType::Kinematic;
  }
  // The comparison also turns NaN into 1. A static body gets 1 in its record too, but without a
  // warning, and Bullet is given zero for it.
  r.mass = def.mass > 0 ? def.mass : 1.0f;
  if (r.type != BodyType::Static && !(def.mass > 0)) log::Warning("physics: body mass must be positive; using 1");
  // A solid ball has 2/5 m r², which for r = 0.1 is 0.004 m: a 5 kg body gets 0.02 on each axis.
  if (r.shape.concave || r.shape.empty) {
    // Bullet has no inertia for these; that of a 10 cm ball keeps the body turning sensibly.
    r.inertia = btVector3(1, 1, 1) * (0.004f * r.mass);
  } else {
    r.shape.root->calculateLocalInertia(r.mass, r.inertia);
  }
  r.layer = ValidLayer(def.layer) ? def.layer : kDefaultLayer;
  if (!ValidLayer(def.layer)) log::Warning("physics: layer " + std::to_string(def.layer) + " is out of range; using 0");
  r.trigger = def.isTrigger;
  r.useGravity = def.useGravity;
  r.canSleep = def.canSleep;
  r.freeze = def.freeze;
  r.linearFactor = def.linearFactor;
  r.angularFactor = def.angularFactor;
  r.userData = def.userData;

  // Kinematic bodies start dynamic and are switched: a body added with zero mass counts as static
  // for good in Bullet and would never move once released.
  const bool isStatic = r.type == BodyType::Static;
  // There is no motion state, so the body's world transform is the one place its pose is read and
  // written.
  btRigidBody::btRigidBodyConstructionInfo info(isStatic ? 0.0f : r.mass, nullptr, r.shape.root.get(),
                                                isStatic ? btVector3(0, 0, 0) : r.inertia);
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  info.m_linearDamping = def.linearDamping;
  info.m_angularDamping = def.angularDamping;
  info.m_startWorldTransform = btTransform(ToBt(def.rotation), ToBt(def.position));
  r.body = std::make_unique<btRigidBody>(info);
  btRigidBody& b = *r.body;
  // Starts from the flags Bullet has set, or the static flag of a zero-mass body would be lost.
  int flags = b.getCollisionFlags();
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (r.shape.needsEdgeFix) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  b.setCollisionFlags(flags);
  // Must be set before AddToWorld, because adding a body gives it the world's gravity unless this
  // flag is present.
  if (!r.useGravity) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);

  const BodyType wanted = r.type;
  // The record has to match the Bullet body, which is dynamic until MakeKinematic switches it
  // below.
  if (wanted == BodyType::Kinematic) r.type = BodyType::Dynamic;
  const BodyId id = w.bodies.Insert(std::move(r));
  // r has been moved from; from here on only the stored record is valid.
  BodyRecord& rec = *w.Body(id);
  rec.id = id;
  // Index and generation together let code that holds only the Bullet object rebuild the handle.
  rec.body->setUserIndex(static_cast<int>(id.index));
  rec.body->setUserIndex2(static_cast<int>(id.generation));
  w.AddToWorld(rec);
  if (!isStatic) {
    if (!rec.useGravity) rec.body->setGravity(btVector3(0, 0, 0));
    // Set before ApplyFactors, which then removes the parts on frozen axes. For a kinematic body
    // MakeKinematic clears them altogether.
    rec.body->setLinearVelocity(ToBt(def.velocity));
    rec.body->setAngularVelocity(ToBt(def.angularVelocity));
    if (!rec.canSleep) rec.body->forceActivationState(DISABLE_DEACTIVATION);
    // Moves longer than the smallest half size are swept with a sphere slightly smaller than that,
    // so it fits inside the body. Bounds of 0.2 x 0.4 x 1 m give a threshold of 0.1 and a radius
    // of 0.09; with a 1/200 s step the sweep begins above 20 m/s.
    if (def.continuousCollision) {
      btVector3 lo, hi;
      rec.shape.root->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * 0.5f;
      const float smallest = std::min(half.x(), std::min(half.y(), half.z()));
      rec.body->setCcdMotionThreshold(smallest);
      rec.body->setCcdSweptSphereRadius(0.9f * smallest);
    }
    w.ApplyFactors(rec);
    if (wanted == BodyType::Kinematic) w.MakeKinematic(rec, true);
  }
  return id;
}

// Erase must come last: the record owns the btRigidBody that the joints, the contacts and the
// world refer to until the calls before it have let go.
void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodyRecord* r = w.Body(id);
  if (!r) return;
  w.RemoveJointsOf(id);
  w.EndContactsOf(id);
  w.world.removeRigidBody(r->body.get());
  w.bodies.Erase(id);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Body(id) != nullptr; }
std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.Size(); }

Vec3 PhysicsWorld::Position(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? FromBt(r->body->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::Rotation(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? FromBt(r->body->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation) {
  BodyRecord* r = impl_->Body(id);
  if (!r) return;
  const btTransform t(ToBt(rotation), ToBt(position));
  r->body->setWorldTransform(t);
  // With both poses equal a kinematic body derives no velocity from the jump, so a teleport does
  // not push what it lands near. A dynamic body keeps the velocity it had.
  r->body->setInterpolationWorldTransform(t);
  if (r->type == BodyType::Static) impl_->world.updateSingleAabb(r->body.get());
  r->body->activate();
}

// Leaves the interpolation pose behind on purpose: the gap is the motion. Moving 0.01 m before a
// 1/200 s step gives 2 m/s, which contacts then feel. Position returns the new pose at once, even
// before the step.
void PhysicsWorld::MoveKinematic(BodyId id, Vec3 position, Quat rotation) {
  BodyRecord* r = impl_->Body(id);
  if (!r) return;
  if (r->type != BodyType::Kinematic) {
    // Other bodies have no derived velocity, so for them this is a plain teleport.
    SetPose(id, position, rotation);
    return;
  }
  // Bullet derives the kinematic velocity from the last step's pose to this one.
  r->body->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
}

Vec3 PhysicsWorld::Velocity(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? FromBt(r->body->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type != BodyType::Dynamic) return;
  // Bullet's setter ignores the factors, so they are applied here; otherwise a frozen axis would
  // start to move.
  r->body->setLinearVelocity(ToBt(velocity) * r->body->getLinearFactor());
  r->body->activate();
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? FromBt(r->body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->setAngularVelocity(ToBt(velocity) * r->body->getAngularFactor());
  r->body->activate();
}

Vec3 PhysicsWorld::VelocityAtPoint(BodyId id, Vec3 worldPoint) const {
  const BodyRecord* r = impl_->Body(id);
  if (!r) return {};
  // Despite its name the Bullet call wants an offset from the center of mass in world axes.
  // Spinning at (0, 0, 2) rad/s, a point 0.5 m along x adds (0, 1, 0) m/s to the linear velocity.
  return FromBt(r->body->getVelocityInLocalPoint(ToBt(worldPoint) - r->body->getCenterOfMassPosition()));
}

// Acts on the velocity at once, without waiting for a step: 6 N s on a free 2 kg body adds 3 m/s.
// Kinematic and static bodies ignore it.
void PhysicsWorld::AddImpulse(BodyId id, Vec3 impulse) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->activate();
  r->body->applyCentralImpulse(ToBt(impulse));
}

void PhysicsWorld::AddImpulseAtPoint(BodyId id, Vec3 impulse, Vec3 worldPoint) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->activate();
  // The offset from the center of mass is the lever arm, so an off-center impulse also spins the
  // body.
  r->body->applyImpulse(ToBt(impulse), ToBt(worldPoint) - r->body->getCenterOfMassPosition());
}

// Forces add up until the next step, which uses and clears them. 10 N on 2 kg over 1/200 s adds
// 0.025 m/s, so a lasting push has to be repeated every tick.
void PhysicsWorld::AddForce(BodyId id, Vec3 force) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->activate();
  r->body->applyCentralForce(ToBt(force));
}

void PhysicsWorld::AddForceAtPoint(BodyId id, Vec3 force, Vec3 worldPoint) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->activate();
  r->body->applyForce(ToBt(force), ToBt(worldPoint) - r->body->getCenterOfMassPosition());
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 torque) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->activate();
  r->body->applyTorque(ToBt(torque));
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  BodyRecord* r = impl_->Body(id);
  // Asking for the state the body already has must stop here, because MakeKinematic would zero its
  // velocities.
  if (!r || r->type == BodyType::Static || (r->type == BodyType::Kinematic) == kinematic) return;
  // Bullet cannot simulate a moving triangle mesh, the same limit CreateBody enforces.
  if (!kinematic && r->shape.concave) {
    log::Warning("physics: a body with a mesh collider stays kinematic");
    return;
  }
  impl_->MakeKinematic(*r, kinematic);
}

bool PhysicsWorld::IsKinematic(BodyId id) const { return Type(id) == BodyType::Kinematic; }

BodyType PhysicsWorld::Type(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? r->type : BodyType::Static;
}

// A kinematic body reports the mass it will get back on release, not the zero Bullet holds
// meanwhile.
float PhysicsWorld::Mass(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r && r->type != BodyType::Static ? r->mass : 0.0f;
}

// Inertia is recomputed with the mass, as the two must match. For a kinematic body only the record
// changes, and MakeKinematic applies it on release; giving Bullet the mass now would let impulses
// move the body.
void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type == BodyType::Static) return;
  if (!(mass > 0)) {
    log::Warning("physics: body mass must be positive; kept " + std::to_string(r->mass));
    return;
  }
  if (r->shape.concave || r->shape.empty) {
    r->inertia = btVector3(1, 1, 1) * (0.004f * mass);
  } else {
    r->shape.root->calculateLocalInertia(mass, r->inertia);
  }
  r->mass = mass;
  if (r->type == BodyType::Dynamic) {
    r->body->setMassProps(mass, r->inertia);
    r->body->updateInertiaTensor();
    // Bullet stores gravity as a force, mass times acceleration, so it is set again for the new
    // mass: 2 kg at -9.81 m/s² needs -19.62 N.
    r->body->setGravity(r->useGravity ? impl_->gravity : btVector3(0, 0, 0));
  }
}

void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type == BodyType::Static) return;
  r->useGravity = use;
  btRigidBody& b = *r->body;
  // The flag governs what Bullet does when world gravity is handed out; the body's own gravity is
  // a separate value and is set on the next line. A kinematic body gets its gravity on release.
  b.setFlags(use ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (r->type == BodyType::Dynamic) b.setGravity(use ? impl_->gravity : btVector3(0, 0, 0));
  // A body asleep in mid-air would otherwise hang there after gravity is turned on.
  b.activate();
}

void PhysicsWorld::SetFreeze(BodyId id, std::uint8_t freeze) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type == BodyType::Static) return;
  r->freeze = freeze;
  impl_->ApplyFactors(*r);
  // A sleeping body would not react to an axis that has just been freed.
  r->body->activate();
}

std::uint8_t PhysicsWorld::GetFreeze(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? r->freeze : 0;
}

void PhysicsWorld::SetLinearFactor(BodyId id, Vec3 factor) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type == BodyType::Static) return;
  r->linearFactor = factor;
  impl_->ApplyFactors(*r);
}

void PhysicsWorld::SetAngularFactor(BodyId id, Vec3 factor) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type == BodyType::Static) return;
  r->angularFactor = factor;
  impl_->ApplyFactors(*r);
}

void PhysicsWorld::ClearMovementConstraints(BodyId id) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->type == BodyType::Static) return;
  r->freeze = kFreezeNone;
  r->linearFactor = {1, 1, 1};
  r->angularFactor = {1, 1, 1};
  impl_->ApplyFactors(*r);
  r->body->activate();
}

// Damping, friction and restitution live in the Bullet body alone; the record has no copy to keep
// in step.
void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
  if (BodyRecord* r = impl_->Body(id)) r->body->setDamping(linear, angular);
}
void PhysicsWorld::SetFriction(BodyId id, float friction) {
  if (BodyRecord* r = impl_->Body(id)) r->body->setFriction(friction);
}
void PhysicsWorld::SetRestitution(BodyId id, float restitution) {
  if (BodyRecord* r = impl_->Body(id)) r->body->setRestitution(restitution);
}

std::uint64_t PhysicsWorld::UserData(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? r->userData : 0;
}
void PhysicsWorld::SetUserData(BodyId id, std::uint64_t data) {
  if (BodyRecord* r = impl_->Body(id)) r->userData = data;
}

int PhysicsWorld::Layer(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? r->layer : kDefaultLayer;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
  BodyRecord* r = impl_->Body(id);
  if (!r || r->layer == layer) return;
  if (!ValidLayer(layer)) {
    log::Warning("physics: layer " + std::to_string(layer) + " is out of range; kept " + std::to_string(r->layer));
    return;
  }
  r->layer = layer;
  // The proxy still carries the old layer's group and mask until this call.
  impl_->RefreshFilter(*r);
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r && r->trigger;
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
  BodyRecord* r = impl_->Body(id);
  if (!r) return;
  r->trigger = trigger;
  btRigidBody& b = *r->body;
  // Bullet still finds overlaps for a body with this flag but solves no response, so nothing is
  // pushed.
  const int flag = btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.setCollisionFlags(trigger ? b.getCollisionFlags() | flag : b.getCollisionFlags() & ~flag);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    log::Warning("physics: layer pair " + std::to_string(a) + ", " + std::to_string(b) + " is out of range");
    return;
  }
  Impl& w = *impl_;
  // Refreshing drops and finds pairs again for every body on both layers, so an unchanged setting
  // is not worth it.
  if (collide == LayersCollide(a, b)) return;
  // The filter needs both sides to agree, so both rows change. Turning off 2 and 5 clears bit 5 of
  // mask 2 and bit 2 of mask 5. When a equals b the same bit is simply written twice.
  const auto set = [&](int x, int y) {
    w.layerMasks[x] = collide ? w.layerMasks[x] | (1u << y) : w.layerMasks[x] & ~(1u << y);
  };
  set(a, b);
  set(b, a);
  w.bodies.ForEach([&](BodyId, BodyRecord& r) {
    if (r.layer == a || r.layer == b) w.RefreshFilter(r);
  });
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // One row is enough, as SetLayersCollide always writes both.
  return (impl_->layerMasks[a] >> b) & 1u;
}

// Only stores the values; Step applies them, and only to dynamic bodies. Disabling keeps the
// force, so ConstantForce still returns it.
void PhysicsWorld::SetConstantForce(BodyId id, Vec3 force, bool enabled) {
  BodyRecord* r = impl_->Body(id);
  if (!r) return;
  r->constantForce = force;
  r->constantForceOn = enabled;
}

Vec3 PhysicsWorld::ConstantForce(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r ? r->constantForce : Vec3{};
}

bool PhysicsWorld::ConstantForceEnabled(BodyId id) const {
  const BodyRecord* r = impl_->Body(id);
  return r && r->constantForceOn;
}

}  // namespace crux::physics
