/*
 * Turns a ragdoll definition into a jointed physics body in the scene, then hands its pieces to
 * the climber's rig. The build goes in a fixed order: a root, a body with its collider for each
 * definition entry, the hinges between those bodies, the named springs picked out of the hinges,
 * and last the constant force and the skin. Parts and bodies are stored by body part and joints by
 * name, and the later stages find everything through these. The rig is filled from a finished
 * body, which gets its collision components only then.
 */
#include "climb/ClimberBody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "climber/BodyCollision.h"
#include "climber/ClimberRig.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "common/Math.h"
#include "common/Quat.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/SkinnedMeshRenderer.h"
#include "look/ClimberLookShade.h"
#include "look/ClimberLookMesh.h"

namespace crux {
namespace {


// From the world frame into a body's frame turned by `degrees` about z.
Vec3 Unturn(Vec3 v, float degrees) {
  // The angle is negated to undo the turn: with 90 degrees, (0, 1) comes back as (1, 0).
  const float a = -degrees / kRadToDeg;
  return {std::cos(a) * v.x - std::sin(a) * v.y, std::sin(a) * v.x + std::cos(a) * v.y, v.z};
}

void AddCollider(GameObject& object, const RagdollBody& b) {
  Collider* collider = nullptr;
  switch (b.collider.kind) {
    case RagdollCollider::Kind::Box: {
      auto& box = object.AddComponent<BoxCollider>();
      // The definition holds half extents and the box takes its full size: a half extent of 0.2
      // gives a side of 0.4.
      box.SetSize(b.collider.halfExtents * 2);
      collider = &box;
      break;
    }
    case RagdollCollider::Kind::Capsule: {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.SetRadius(b.collider.radius);
      capsule.SetHeight(b.collider.height);
      capsule.SetDirection(1);
      collider = &capsule;
      break;
    }
    case RagdollCollider::Kind::Sphere: {
      auto& sphere = object.AddComponent<SphereCollider>();
      sphere.SetRadius(b.collider.radius);
      collider = &sphere;
      break;
    }
  }
  // Each case above must set the collider, since it is used here without a null check; a new kind
  // needs its own case.
  collider->SetMaterial(b.friction, 0);
}

}  // namespace

// Null for a value without a case, and also for a spring whose joint the definition does not name.
HingeJoint* ClimberBody::Spring(SpringHinge h) const {
  switch (h) {
    case SpringHinge::LeftUp:
      return leftSpringUp;
    case SpringHinge::LeftDown:
      return leftSpringDown;
    case SpringHinge::RightUp:
      return rightSpringUp;
    case SpringHinge::RightDown:
      return rightSpringDown;
    case SpringHinge::LeftHand:
      return leftSpringHand;
    case SpringHinge::RightHand:
      return rightSpringHand;
    case SpringHinge::LeftForehand:
      return leftSpringForehand;
    case SpringHinge::RightForehand:
      return rightSpringForehand;
  }
  return nullptr;
}

HingeJoint* ClimberBody::Joint(std::string_view name) const {
  // The names are compared exactly and the first match wins; null when there is none.
  for (const auto& [jointName, joint] : joints)
    if (jointName == name) return joint;
  return nullptr;
}

ClimberBody BuildClimberBody(Scene& scene, const RagdollDef& def, const ClimberBodyDef& options) {
  // Only the count is checked here. The arrays below are indexed by part, so the definition must
  // also hold each part exactly once, or a slot stays unfilled.
  if (def.bodies.size() != kBodyPartCount) throw std::logic_error("BuildClimberBody needs a validated ragdoll");
  ClimberBody out;
  out.groundKoeff = def.groundKoeff;
  // The root stays at the origin so that each part's local pose is its world pose, bit for bit
  // the start pose of the definition.
  out.root = &scene.CreateObject(ObjectDef{.name = options.name, .layer = def.layer});

  // Bodies in the definition's order: the physics makes them in the order they register, and the
  // same order gives the same run every time.
  const std::vector<RagdollPose> poses = StartPose(def, options.position);
  for (std::size_t i = 0; i < def.bodies.size(); ++i) {
    const RagdollBody& b = def.bodies[i];
    GameObject& object =
        scene.CreateObject(ObjectDef{.name = b.name,
                                     .layer = def.layer,
                                     .parent = &out.root->transform(),
                                     .position = poses[i].position,
                                     .rotation = Quat::AngleAxis(poses[i].angle * kRadToDeg, {0, 0, 1})});
    auto& rb = object.AddComponent<Rigidbody>();
    rb.SetMass(b.mass);
    rb.SetDrag(b.linearDamping);
    rb.SetAngularDrag(b.angularDamping);
    rb.SetContinuousCollision(b.continuousCollision);
    const bool pelvis = b.part == BodyPart::Pelvis;
    // With holdPelvis the pelvis gets its own set of frozen axes; the other bodies take the common
    // set either way.
    rb.SetConstraints(pelvis && options.holdPelvis ? def.pelvisFreeze : def.freeze);
    AddCollider(object, b);
    // Stored by part and not by i, so the definition may list its bodies in an order other than
    // the enum's.
    const auto index = static_cast<std::size_t>(b.part);
    out.parts[index] = &object;
    out.bodies[index] = &rb;
  }

  // An unknown name gives bodies.size(), one past the end, and the loop below indexes with it
  // unchecked: joints must name bodies of this definition.
  const auto indexOf = [&](const std::string& name) {
    return static_cast<std::size_t>(
        std::find_if(def.bodies.begin(), def.bodies.end(), [&](const RagdollBody& b) { return b.name == name; }) -
        def.bodies.begin());
  };
  // A second pass, because a joint may connect to a body that stands later in the definition than
  // its own.
  for (const RagdollJoint& j : def.joints) {
    const std::size_t child = indexOf(j.body), parent = indexOf(j.connected);
    const RagdollBody& body = def.bodies[child];
    GameObject& object = *out.parts[static_cast<std::size_t>(body.part)];
    auto& hinge = object.AddComponent<HingeJoint>();
    hinge.SetConnectedBody(out.bodies[static_cast<std::size_t>(def.bodies[parent].part)]);
    // The anchor in the body's own frame is the same in every pose.
    hinge.SetAnchor(Unturn(j.anchor - body.position, body.angle));
    // Only a real hinge carries an axis sign from the definition; a fixed joint simply takes +z.
    hinge.SetAxis({0, 0, j.kind == RagdollJoint::Kind::Hinge ? j.axisZ : 1});
    if (j.kind == RagdollJoint::Kind::Fixed) {
      // No fixed joint among the components: a hinge locked at the angle it is made in.
      hinge.SetLimits({0, 0});
      hinge.SetUseLimits(true);
    } else {
      hinge.SetSpring(j.spring);
      hinge.SetUseSpring(j.useSpring);
      hinge.SetLimits({j.limitMin, j.limitMax});
      hinge.SetUseLimits(j.useLimits);
      hinge.SetReferenceAngle(j.startAngle);
    }
    // Both kinds are listed under their names, and the spring lookups below search this list, so
    // they have to come after the loop.
    out.joints.emplace_back(j.name, &hinge);
  }

  out.leftSpringUp = out.Joint(SpringHingeName(SpringHinge::LeftUp));
  out.leftSpringDown = out.Joint(SpringHingeName(SpringHinge::LeftDown));
  out.rightSpringUp = out.Joint(SpringHingeName(SpringHinge::RightUp));
  out.rightSpringDown = out.Joint(SpringHingeName(SpringHinge::RightDown));
  out.leftSpringHand = out.Joint(SpringHingeName(SpringHinge::LeftHand));
  out.rightSpringHand = out.Joint(SpringHingeName(SpringHinge::RightHand));
  out.leftSpringForehand = out.Joint(SpringHingeName(SpringHinge::LeftForehand));
  out.rightSpringForehand = out.Joint(SpringHingeName(SpringHinge::RightForehand));

  out.pelvisRB = out.Body(BodyPart::Pelvis);
  out.spineRB = out.Body(BodyPart::Spine);
  out.leftHand = out.Part(BodyPart::LHand);
  out.rightHand = out.Part(BodyPart::RHand);
  out.leftFoot = out.Part(BodyPart::LFoot);
  out.rightFoot = out.Part(BodyPart::RFoot);

  // The name must belong to a body of the definition, as the result is used without a null check.
  GameObject& lifted = *out.parts[static_cast<std::size_t>(def.Body(def.constantForceBody)->part)];
  out.force = &lifted.AddComponent<ConstantForce>();
  out.force->SetForce(def.constantForce);

  out.skin = &out.root->AddComponent<SkinnedMeshRenderer>();
  // Bones go in by body part, not in the definition's order, so a bone's index is its part's
  // number.
  for (GameObject* part : out.parts) out.skin->bones.emplace_back(part->transform());
  // The body stands in the rock's light: it shades the wall as the holds do.
  AddClimberShade(*out.skin);
  return out;
}

// Meant to run once for a body: each call adds a new set of collision components to the same
// objects, while the rig would point only at the newest.
void AddClimberBodyToRig(const ClimberBody& body, const ClimberSkins& skins, ClimberRig& rig) {
  rig.spineRB = body.spineRB;
  rig.pelvisRB = body.pelvisRB;
  rig.leftSpringUp = body.leftSpringUp;
  rig.leftSpringDown = body.leftSpringDown;
  rig.rightSpringUp = body.rightSpringUp;
  rig.rightSpringDown = body.rightSpringDown;
  rig.leftSpringHand = body.leftSpringHand;
  rig.rightSpringHand = body.rightSpringHand;
  rig.leftSpringForehand = body.leftSpringForehand;
  rig.rightSpringForehand = body.rightSpringForehand;
  rig.force = body.force;
  rig.groundKoeff = body.groundKoeff;
  rig.playerSkin = body.skin;
  rig.skinMats = skins.skinMats;
  rig.skinMeshs = skins.skinMeshs;

  rig.leftHand = &body.leftHand->AddComponent<HandCollision>();
  // Only the left hand is marked; the right keeps the component's default.
  rig.leftHand->isLeft = true;
  rig.rightHand = &body.rightHand->AddComponent<HandCollision>();
  rig.lFootCollision = &body.leftFoot->AddComponent<FootCollision>();
  rig.rFootCollision = &body.rightFoot->AddComponent<FootCollision>();
  rig.bodyParts.clear();
  // Hands and feet get this component too, beside their own. Pushing in enum order makes the index
  // in bodyParts equal the part's number.
  for (int p = 0; p < kBodyPartCount; ++p) {
    auto& part = body.parts[static_cast<std::size_t>(p)]->AddComponent<BodyCollision>();
    part.bodyPart = static_cast<BodyPart>(p);
    rig.bodyParts.push_back(&part);
  }
}

}  // namespace crux
