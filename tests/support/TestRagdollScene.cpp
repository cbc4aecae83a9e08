/*
 * Builds the test climber a second way, as scene objects carrying Rigidbody, collider and
 * HingeJoint components, from the same tables the plain physics builder uses. Objects and bodies
 * are made first and stored by BodyPart index; the joints then find their own object and their
 * parent's Rigidbody through that array. The pointers handed back refer to objects created in the
 * given scene.
 */
#include "support/TestRagdollScene.h"

#include <string>
#include <variant>

namespace crux::physics {

TestRagdollObjects BuildTestRagdollScene(Scene& scene, Vec3 pelvis) {
  TestRagdollObjects out;
  out.rock = &scene.CreateObject(ObjectDef{.name = "Rock_mesh", .layer = kRockLayer});
  auto& rock = out.rock->AddComponent<MeshCollider>();
  rock.SetExtrudedOutline(TestRockOutline(), -2, 2);
  rock.SetMaterial(0.8f, 0);

  for (const RagdollPartSpec& s : TestRagdollParts()) {
    const int index = static_cast<int>(s.part);
    // The name depends on Pelvis being value 0 of BodyPart.
    GameObject& o = scene.CreateObject(ObjectDef{.name = index == 0 ? "Bip01 Pelvis" : "Part " + std::to_string(index),
                                                 .layer = kClimberLayer,
                                                 .position = pelvis + s.offset});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(s.mass);
    rb.SetDrag(kTestRagdollLinearDamping);
    rb.SetAngularDrag(kTestRagdollAngularDamping);
    if (const auto* box = std::get_if<BoxShape>(&s.shape)) {
      // The shape holds half extents and the collider takes the full size: the pelvis's 0.15, 0.1,
      // 0.1 becomes 0.3, 0.2, 0.2.
      o.AddComponent<BoxCollider>().SetSize(box->halfExtents * 2);
    } else if (const auto* sphere = std::get_if<SphereShape>(&s.shape)) {
      o.AddComponent<SphereCollider>().SetRadius(sphere->radius);
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&s.shape)) {
      auto& c = o.AddComponent<CapsuleCollider>();
      c.SetRadius(capsule->radius);
      c.SetHeight(capsule->height);
    }
    out.parts[index] = &o;
  }
  // Valid only once the loop above has filled every part.
  const auto body = [&](BodyPart p) { return out.parts[static_cast<int>(p)]->GetComponent<Rigidbody>(); };
  for (const RagdollHingeSpec& h : TestRagdollHinges()) {
    auto& joint = out.parts[static_cast<int>(h.body)]->AddComponent<HingeJoint>();
    joint.SetConnectedBody(body(h.parent));
    joint.SetAnchor({0, h.anchorY, 0});
    joint.SetAxis({0, 0, 1});
    joint.SetSpring(h.spring);
    joint.SetUseSpring(true);
    joint.SetLimits(h.limits);
    joint.SetUseLimits(true);
    out.hinges[static_cast<int>(h.hinge)] = &joint;
  }
  // These joints get no spring and no range of their own, and they stay out of out.hinges, which
  // has slots for the eight spring hinges alone.
  for (const auto& [part, parent] : TestRagdollStiffJoints()) {
    auto& joint = out.parts[static_cast<int>(part)]->AddComponent<HingeJoint>();
    joint.SetConnectedBody(body(parent));
    joint.SetAxis({0, 0, 1});
    joint.SetUseLimits(true);
  }
  return out;
}

}  // namespace crux::physics
