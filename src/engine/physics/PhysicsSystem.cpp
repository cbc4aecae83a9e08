/*
 * Keeps a physics world in step with the game's components, which register here and set dirty
 * flags instead of building bodies at once. Sync turns those flags into bodies first and joints
 * second, and both the fixed step and the queries go through it. A step then pushes poses the game
 * changed, runs the world, writes dynamic bodies back to their transforms and sends the notices.
 * The link table ties it together: a link's key sits in the component that owns the body and in
 * the body's user data, so events find their way back to objects.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace crux::engine {
namespace {

using physics::BodyId;
using physics::JointId;

// Mirrored objects have negative scale; sizes use the magnitude, so a scale of -2 still doubles a
// shape.
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Undoes Handle::Key: index in the high half, generation in the low. Key 0x0000000500000002 gives
// index 5, generation 2, and key 0 gives generation 0, which means none.
template <class H>
H Decode(std::uint64_t key) {
  return H{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xffffffffu)};
}

// Sweeps out references that have died as well as the item itself, so the list may shrink by more
// than one.
template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == &item || !r; });
}

// The shape of one collider in the frame of the object its body follows.
physics::ShapePart PartOf(const Collider& c, const Transform& bodyFrame) {
  const Transform& own = c.transform();
  const Vec3 scale = Abs(own.lossyScale());
  physics::ShapePart part;
  const Quat toBody = Inverse(bodyFrame.rotation());
  // Through world space and back by the body's rotation and position only. The body's scale is not
  // divided out, so offsets stay in world units, matching the scaled sizes below.
  part.center = toBody * (own.TransformPoint(c.center()) - bodyFrame.position());
  part.rotation = Normalized(toBody * own.rotation());
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // The box shape gets half extents: a size of 2 under a scale of 3 is 6 across, so 3 here.
    part.shape = physics::BoxShape{Abs(Scale(box->size(), scale)) * 0.5f};
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under (1, 2, 3) becomes
    // 1.5.
    part.shape = physics::SphereShape{sphere->radius() * std::max({scale.x, scale.y, scale.z})};
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    // Height follows the scale along the capsule's axis, radius the larger of the other two. With
    // axis 1 and scale (1, 2, 3), height doubles and radius triples.
    const float across = axis == 0   ? std::max(scale.y, scale.z)
                         : axis == 1 ? std::max(scale.x, scale.z)
                                     : std::max(scale.x, scale.y);
    part.shape =
        physics::CapsuleShape{capsule->radius() * across, capsule->height() * along, static_cast<physics::Axis>(axis)};
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    // An outline takes precedence over a shared mesh. Its points scale by x and y, its front and
    // back distances by z.
    if (!mesh->outline().empty()) {
      physics::OutlineShape outline{.frontDistance = mesh->frontDistance() * scale.z,
                                    .backDistance = mesh->backDistance() * scale.z};
      for (const OutlinePoint p : mesh->outline()) outline.outline.push_back({p.x * scale.x, p.y * scale.y});
      part.shape = std::move(outline);
    } else {
      physics::MeshShape shape;
      // Without a mesh the part still gets a mesh shape, with no vertices or indices.
      if (mesh->sharedMesh()) {
        shape.indices = mesh->sharedMesh()->indices;
        for (const Vec3 v : mesh->sharedMesh()->vertices) shape.vertices.push_back(Scale(v, scale));
      }
      part.shape = std::move(shape);
    }
  }
  return part;
}

}  // namespace

PhysicsSystem::PhysicsSystem(const physics::WorldDef& def) : world_(def) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Of(const Component& component) { return component.engine().GetSystem<PhysicsSystem>(); }

void PhysicsSystem::Register(Rigidbody& body) {
  rigidbodies_.emplace_back(body);
  structureDirty_ = true;
}

void PhysicsSystem::Unregister(Rigidbody& body) {
  EraseRef(rigidbodies_, body);
  // Dropped now, not at the next sync, while the component can still receive the body's last
  // velocities.
  if (body.link_.id) DropBody(Decode<LinkId>(body.link_.id));
  structureDirty_ = true;
}

void PhysicsSystem::Register(Collider& collider) {
  colliders_.emplace_back(collider);
  structureDirty_ = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
  EraseRef(colliders_, collider);
  // Only a collider with a body of its own carries a link id. One that is part of a rigidbody's
  // body has 0 here and is dealt with by the stale mark that ShapeChanged sets.
  if (collider.link_.id) DropBody(Decode<LinkId>(collider.link_.id));
  ShapeChanged(collider);
}

void PhysicsSystem::ShapeChanged(Collider& collider) {
  // The body holding it is made again at the next sync.
  links_.ForEach([&](LinkId, BodyLink& link) {
    // A dead reference also marks the link stale, since the body was built with a shape whose
    // collider is gone.
    for (const Ref<Collider>& c : link.colliders)
      if (c.Get() == &collider || !c) link.stale = true;
  });
  structureDirty_ = true;
}

void PhysicsSystem::Register(HingeJoint& joint) {
  // The joint id starts out empty; BuildJoints fills it in once the joint's own rigidbody has a
  // body.
  joints_.push_back({Ref<Component>(static_cast<Component&>(joint)), {}});
  jointsDirty_ = true;
}

void PhysicsSystem::Register(SpringJoint& joint) {
  joints_.push_back({Ref<Component>(static_cast<Component&>(joint)), {}});
  jointsDirty_ = true;
}

void PhysicsSystem::Register(ConstantForce& force) { forces_.emplace_back(force); }

void PhysicsSystem::Unregister(Component& component) {
  if (auto* force = dynamic_cast<ConstantForce*>(&component)) {
    EraseRef(forces_, *force);
    // PushPoses no longer visits this force once it is off the list, so the body's force is
    // switched off here.
    if (Rigidbody* rb = force->GetComponent<Rigidbody>(); rb && rb->link_.id) {
      if (const BodyLink* link = links_.Get(Decode<LinkId>(rb->link_.id)))
        world_.SetConstantForce(link->body, {}, false);
    }
    return;
  }
  std::erase_if(joints_, [&](const JointLink& j) {
    if (j.component.Get() != &component && j.component) return false;
    world_.DestroyJoint(j.joint);
    return true;
  });
}

// Only discards the old joint. The next sync builds it again from the component's current values,
// and a component not in the list changes nothing.
void PhysicsSystem::JointChanged(Component& component) {
  for (JointLink& j : joints_) {
    if (j.component.Get() != &component) continue;
    world_.DestroyJoint(j.joint);
    j.joint = {};
    jointsDirty_ = true;
  }
}

// May rebuild bodies and joints before answering, so an id obtained earlier can be out of date
// after this call.
BodyId PhysicsSystem::BodyOf(const Rigidbody& body) {
  Sync();
  const BodyLink* link = body.link_.id ? links_.Get(Decode<LinkId>(body.link_.id)) : nullptr;
  return link ? link->body : BodyId{};
}

JointId PhysicsSystem::JointOf(const Component& component) {
  Sync();
  for (const JointLink& j : joints_)
    if (j.component.Get() == &component) return j.joint;
  return {};
}

// Updates the body in place, so its velocity is not reset. If a rebuild was pending, BodyOf has
// already built the body from these same values and writing them again changes nothing.
void PhysicsSystem::ApplySettings(const Rigidbody& rb) {
  const BodyId body = BodyOf(rb);
  if (!body) return;
  world_.SetMass(body, rb.mass());
  world_.SetDamping(body, rb.drag(), rb.angularDrag());
  world_.SetUseGravity(body, rb.useGravity());
  world_.SetFreeze(body, rb.constraints());
  world_.SetKinematic(body, rb.isKinematic());
}

// Bodies come first because joints need their ids, and Rebuild always sets the joint flag, so one
// call settles both.
void PhysicsSystem::Sync() {
  if (structureDirty_) Rebuild();
  if (jointsDirty_) BuildJoints();
}

// Lists the bodies the components call for, keeps links that still match, replaces those that
// differ, then drops links nobody asked for.
void PhysicsSystem::Rebuild() {
  structureDirty_ = false;
  jointsDirty_ = true;
  // Must come before the loops below, which use the references without checking for null.
  std::erase_if(rigidbodies_, [](const Ref<Rigidbody>& r) { return !r; });
  std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });

  struct Want {
    Rigidbody* rigidbody = nullptr;
    Collider* solo = nullptr;  // a body of its own: static, or a trigger volume
    std::vector<Collider*> colliders;
  };
  std::vector<Want> wants;
  // Every registered rigidbody gets an entry, even with no colliders, and before the colliders are
  // sorted, so each solid one finds its owner's entry.
  for (const Ref<Rigidbody>& rb : rigidbodies_) wants.push_back({rb.Get(), nullptr, {}});
  const auto registered = [&](const Rigidbody* rb) {
    return std::any_of(rigidbodies_.begin(), rigidbodies_.end(),
                       [&](const Ref<Rigidbody>& r) { return r.Get() == rb; });
  };
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.Get();
    Rigidbody* owner = nullptr;
    // Starts at the collider's own object and climbs to the nearest registered rigidbody. One that
    // is not registered is passed over and the climb goes on.
    for (const Transform* t = &c->transform(); t && !owner; t = t->parent()) {
      Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
      if (rb && registered(rb)) owner = rb;
    }
    // Triggers get a body of their own even under a rigidbody. A rigidbody with two solid
    // colliders and one trigger makes two bodies: one with two shapes, one with the trigger.
    if (c->isTrigger() || !owner) {
      wants.push_back({owner, c, {c}});
      continue;
    }
    for (Want& w : wants)
      if (w.rigidbody == owner && !w.solo) w.colliders.push_back(c);
  }

  std::vector<LinkId> keep;
  for (Want& w : wants) {
    // A solo body's id lives in its collider, a shared body's in its rigidbody. That keeps a
    // trigger's id from overwriting the one of the rigidbody it rides on.
    PhysicsLink& owned = w.solo ? w.solo->link_ : w.rigidbody->link_;
    const LinkId id = Decode<LinkId>(owned.id);
    if (BodyLink* link = owned.id ? links_.Get(id) : nullptr) {
      // Order counts in this comparison. Both lists follow the registration order of the
      // colliders, so an unchanged set compares equal.
      const bool same = link->colliders.size() == w.colliders.size() &&
                        std::equal(w.colliders.begin(), w.colliders.end(), link->colliders.begin(),
                                   [](Collider* a, const Ref<Collider>& b) { return a == b.Get(); });
      // The rigidbody is compared too, because a trigger moved under another parent keeps the same
      // collider list but needs a new link.
      if (same && !link->stale && link->rigidbody.Get() == w.rigidbody) {
        keep.push_back(id);
        continue;
      }
      // Dropping first saves the old body's velocities in the rigidbody, where BuildBody picks
      // them up for the new one. It also clears the owner's id, which is set again below.
      DropBody(id);
    }
    BodyLink link;
    link.object = w.solo ? Ref<GameObject>(w.solo->gameObject()) : Ref<GameObject>(w.rigidbody->gameObject());
    link.rigidbody = w.rigidbody;
    link.trigger = w.solo && w.solo->isTrigger();
    for (Collider* c : w.colliders) link.colliders.emplace_back(*c);
    // Inserted before the body exists, because BuildBody needs the link's id for the body's user
    // data.
    const LinkId fresh = links_.Insert(std::move(link));
    owned.id = fresh.Key();
    BuildBody(fresh, *links_.Get(fresh));
    keep.push_back(fresh);
  }
  // Catches links whose owner no longer wants a separate body, such as a static collider that has
  // come under a rigidbody. They are gathered first so the table is not changed while it is being
  // walked.
  std::vector<LinkId> gone;
  links_.ForEach([&](LinkId id, BodyLink&) {
    if (std::find(keep.begin(), keep.end(), id) == keep.end()) gone.push_back(id);
  });
  for (LinkId id : gone) DropBody(id);
}

void PhysicsSystem::BuildBody(LinkId id, BodyLink& link) {
  GameObject& object = *link.object;
  const Transform& frame = object.transform();
  physics::BodyDef def;
  for (const Ref<Collider>& c : link.colliders) def.shapes.push_back(PartOf(*c, frame));
  def.position = frame.position();
  def.rotation = frame.rotation();
  def.layer = object.layer();
  def.isTrigger = link.trigger;
  // The way back from the world: contact events and ray hits carry this key, and Find turns it
  // into the link.
  def.userData = id.Key();
  // Friction and bounciness are set per body, so the first live collider decides them for all the
  // shapes.
  if (Collider* first = FirstCollider(link)) {
    def.friction = first->friction();
    def.restitution = first->bounciness();
  }
  Rigidbody* rb = link.rigidbody.Get();
  if (rb && !link.trigger) {
    def.type = rb->isKinematic() ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    def.mass = rb->mass();
    def.linearDamping = rb->drag();
    def.angularDamping = rb->angularDrag();
    def.useGravity = rb->useGravity();
    def.freeze = rb->constraints();
    def.continuousCollision = rb->continuousCollision();
    // A body made again goes on moving, since DropBody stored the old one's velocities here.
    def.velocity = rb->velocity_;
    def.angularVelocity = rb->angularVelocity_;
  } else {
    // A trigger riding on a moving body follows its object; other lone colliders stay put.
    def.type = rb ? physics::BodyType::Kinematic : physics::BodyType::Static;
  }
  link.body = world_.CreateBody(def);
  // Recording the starting pose keeps PushPoses from taking it for a move by the game.
  link.writtenPosition = def.position;
  link.writtenRotation = def.rotation;
  link.writtenAt = Transform::ChangeClock();
}

void PhysicsSystem::DropBody(LinkId id) {
  BodyLink* link = links_.Get(id);
  if (!link) return;
  // A trigger's link also names the rigidbody it rides on, but that rigidbody's id belongs to
  // another body. Comparing ids keeps the trigger from overwriting its velocity or clearing its
  // link.
  if (Rigidbody* rb = link->rigidbody.Get(); rb && rb->link_.id == id.Key()) {
    rb->velocity_ = world_.Velocity(link->body);
    rb->angularVelocity_ = world_.AngularVelocity(link->body);
    rb->link_.id = 0;
  }
  for (const Ref<Collider>& c : link->colliders)
    if (c && c->link_.id == id.Key()) c->link_.id = 0;
  // Its contacts end now; the notices go out after the next step and need the link until then.
  world_.DestroyBody(link->body);
  // Kept under its old key, so events that still carry that key can be resolved. The step number
  // tells Dispatch when to let it go.
  retired_.push_back({id.Key(), std::move(*link), step_});
  links_.Erase(id);
  jointsDirty_ = true;
}

void PhysicsSystem::BuildJoints() {
  // Cleared before the loop, which sets it again for joints that have to wait.
  jointsDirty_ = false;
  // Looks ids up directly. BodyOf would call Sync, which could enter this method again while a
  // joint is waiting.
  const auto bodyOf = [&](const Rigidbody* rb) {
    const BodyLink* link = rb && rb->link_.id ? links_.Get(Decode<LinkId>(rb->link_.id)) : nullptr;
    return link ? link->body : BodyId{};
  };
  for (JointLink& j : joints_) {
    Component* c = j.component.Get();
    // A broken joint is skipped so that it is not made anew before its component is destroyed.
    if (!c || j.broken || world_.IsValid(j.joint)) continue;
    const BodyId body = bodyOf(c->GetComponent<Rigidbody>());
    if (!body) {
      jointsDirty_ = true;  // waits for its body
      continue;
    }
    // Shapes are built in scaled units, so anchors are scaled to match: 0.5 under a scale of 2
    // lies 1 from the origin. The hinge axis is only a direction and stays as it is.
    const Vec3 scale = Abs(c->transform().lossyScale());
    if (auto* hinge = dynamic_cast<HingeJoint*>(c)) {
      j.joint = world_.CreateHinge({.body = body,
                                    .connected = bodyOf(hinge->connectedBody()),
                                    .anchor = Scale(hinge->anchor(), scale),
                                    .axis = hinge->axis(),
                                    .useSpring = hinge->useSpring(),
                                    .spring = hinge->spring(),
                                    .useLimits = hinge->useLimits(),
                                    .limits = hinge->limits(),
                                    .referenceAngle = hinge->referenceAngle()});
    } else if (auto* spring = dynamic_cast<SpringJoint*>(c)) {
      j.joint = world_.CreateSpringJoint({.body = body,
                                          .connected = bodyOf(spring->connectedBody()),
                                          .anchor = Scale(spring->anchor(), scale),
                                          .maxDistance = spring->maxDistance(),
                                          .spring = spring->spring(),
                                          .damper = spring->damper(),
                                          .breakForce = spring->breakForce()});
    }
  }
}

void PhysicsSystem::PushPoses() {
  links_.ForEach([&](LinkId, BodyLink& link) {
    GameObject* object = link.object.Get();
    if (!object) return;
    // Most bodies are rock nobody moves: their poses are worked out only when their transforms
    // (or their parents') were touched since.
    const Transform& t = object->transform();
    if (t.LastChange() > link.writtenAt) {
      // Noted even when the pose turns out unchanged, so the same touch is not worked out again at
      // every step.
      link.writtenAt = Transform::ChangeClock();
      const Vec3 position = t.position();
      const Quat rotation = t.rotation();
      if (!(position == link.writtenPosition) || !(rotation == link.writtenRotation)) {
        // The game moved the object: a kinematic body travels there during the step, others jump.
        if (world_.Type(link.body) == physics::BodyType::Kinematic) {
          world_.MoveKinematic(link.body, position, rotation);
        } else {
          world_.SetPose(link.body, position, rotation);
        }
        link.writtenPosition = position;
        link.writtenRotation = rotation;
      }
    }
    // Compared at every step, outside the transform check, because a layer change need not touch
    // the transform.
    if (object->layer() != world_.Layer(link.body)) world_.SetLayer(link.body, object->layer());
  });
  for (const Ref<ConstantForce>& ref : forces_) {
    ConstantForce* force = ref.Get();
    if (!force) continue;
    Rigidbody* rb = force->GetComponent<Rigidbody>();
    const BodyLink* link = rb && rb->link_.id ? links_.Get(Decode<LinkId>(rb->link_.id)) : nullptr;
    // Written at every step, so changes to the force, or to whether it is enabled, take effect
    // without a notice from the component.
    if (link) world_.SetConstantForce(link->body, force->force(), force->isActiveAndEnabled());
  }
}

void PhysicsSystem::PullPoses() {
  // Parents first: writing a parent's pose carries its children along, so a child body written
  // before its parent would end up displaced.
  struct Move {
    int depth;
    BodyLink* link;
  };
  std::vector<Move> moves;
  links_.ForEach([&](LinkId, BodyLink& link) {
    GameObject* object = link.object.Get();
    // Static and kinematic bodies follow their objects, not the other way round. A trigger under a
    // dynamic body is kinematic: its object is carried along by the parent here, and PushPoses
    // sends its body after it at the next step.
    if (!object || world_.Type(link.body) != physics::BodyType::Dynamic) return;
    int depth = 0;
    // A root object has depth 0 and its grandchild depth 2. Every ancestor counts, with or without
    // a body.
    for (const Transform* t = object->transform().parent(); t; t = t->parent()) ++depth;
    moves.push_back({depth, &link});
  });
  std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.depth < b.depth; });
  for (const Move& m : moves) {
    Transform& t = m.link->object->transform();
    t.SetPosition(world_.Position(m.link->body));
    t.SetRotation(world_.Rotation(m.link->body));
  }
  // What the transforms hold after their own arithmetic, read once all are written, so that an
  // object nobody moved is not taken for a teleport at the next step.
  for (const Move& m : moves) {
    m.link->writtenPosition = m.link->object->transform().position();
    m.link->writtenRotation = m.link->object->transform().rotation();
    // Read after all the pose writes, so none of them counts as a later change in PushPoses.
    m.link->writtenAt = Transform::ChangeClock();
  }
}

// Live links first, then retired ones, so a notice about a body dropped before or during this step
// still finds its objects. An old key cannot match a reused slot, as the generation differs.
const PhysicsSystem::BodyLink* PhysicsSystem::Find(std::uint64_t key) const {
  if (const BodyLink* link = links_.Get(Decode<LinkId>(key))) return link;
  for (const Retired& r : retired_)
    if (r.key == key) return &r.link;
  return nullptr;
}

Collider* PhysicsSystem::FirstCollider(const BodyLink& link) const {
  for (const Ref<Collider>& c : link.colliders)
    if (Collider* collider = c.Get()) return collider;
  return nullptr;
}

void PhysicsSystem::Dispatch() {
  // Hooks may add, remove or rebuild bodies and joints: every side is copied out as Refs first,
  // and each call checks again that what it names is still there.
  struct Side {
    Ref<GameObject> object;
    Ref<Rigidbody> rigidbody;
    Ref<Collider> collider;
  };
  const auto side = [&](std::uint64_t key) {
    const BodyLink* link = Find(key);
    // An unknown key gives an empty side, and the event is then skipped.
    return link ? Side{link->object, link->rigidbody, FirstCollider(*link)} : Side{};
  };
  for (const physics::ContactEvent& e : world_.TakeContactEvents()) {
    const Side a = side(e.userA), b = side(e.userB);
    if (!a.object || !b.object) continue;
    const bool enter = e.kind == physics::ContactKind::Begin || e.kind == physics::ContactKind::TriggerEnter;
    if (e.kind == physics::ContactKind::TriggerEnter || e.kind == physics::ContactKind::TriggerExit) {
      const auto send = [&](const Side& to, const Side& from) {
        GameObject* object = to.object.Get();
        Collider* other = from.collider.Get();
        if (!object || !other) return;
        enter ? object->SendTriggerEnter(*other) : object->SendTriggerExit(*other);
      };
      send(a, b);
      send(b, a);
      continue;
    }
    // Seen from `to`: the other's velocity relative to it, normals pointing toward it.
    const auto send = [&](const Side& to, const Side& from, float sign) {
      GameObject* object = to.object.Get();
      GameObject* other = from.object.Get();
      if (!object || !other) return;
      Collision c{.gameObject = other,
                  .rigidbody = from.rigidbody.Get(),
                  .collider = from.collider.Get(),
                  .relativeVelocity = e.relativeVelocity * -sign};
      // The first side gets normals as they are, the second gets them reversed. A normal of (0, 1,
      // 0) and a velocity of (0, -3, 0) reach the first as (0, 1, 0) and (0, 3, 0), the second as
      // (0, -1, 0) and (0, -3, 0).
      for (const physics::ContactPoint& p : e.points) c.contacts.push_back({p.point, p.normal * sign, p.separation});
      enter ? object->SendCollisionEnter(c) : object->SendCollisionExit(c);
    };
    send(a, b, 1);
    send(b, a, -1);
  }
  for (const physics::JointBreakEvent& e : world_.TakeJointBreaks()) {
    Ref<Component> broken;
    for (JointLink& j : joints_) {
      if (j.joint != e.joint) continue;
      // Set before the hook runs, because a hook that asks for a body or joint triggers Sync,
      // which would otherwise build this joint again.
      j.broken = true;
      broken = j.component;
      break;
    }
    if (Component* c = broken.Get()) {
      c->gameObject().SendJointBreak(e.force);
      // The engine removes a broken joint itself, unless a hook already did.
      if (Component* still = broken.Get()) engine().Destroy(*still);
    }
  }
  // A link dropped between steps 4 and 5 bears 4 and goes at the end of step 5, after its notices.
  // One dropped during step 5, by its sync or by a hook, bears 5 and lasts through step 6.
  std::erase_if(retired_, [&](const Retired& r) { return r.step < step_; });
}

void PhysicsSystem::FixedStep(float dt) {
  // Counted up first, so links dropped from here on bear the new number and outlive this step's
  // cleanup.
  ++step_;
  Sync();
  PushPoses();
  world_.Step(dt);
  // Before the notices, so hooks see objects where the step left them.
  PullPoses();
  Dispatch();
}

}  // namespace crux::engine
