// The climber's ragdoll built as scene objects: what it is made of, and how the climb moves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "climber/BodyCollision.h"
#include "climber/ClimberRig.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climber/RagdollDef.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SkinnedMeshRenderer.h"
#include "climb/ClimberBody.h"
#include "look/ClimberLookMesh.h"
#include "support/TestClimb.h"

namespace crux {
namespace {

// Builds the ragdoll from the game's definition and compares the result with that definition:
// parts, joints, rig references and start pose. Bodies are created inside a scene's builder, so
// the tests register a scene, load it and run a frame before they look at the pointers it filled
// in. Those pointers belong to the scene and are good only while the host lives. The last test
// leaves the ragdoll aside and checks a single hinge, whose angles are counted from the straight
// pose and not from the pose it was made in.
TEST(ClimberBody, FifteenNamedPartsOnTheClimberLayerWithTheirJoints) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  ClimberBody body;
  host.engine().scenes().Register("Climb", [&](Scene& s) {
    // Built away from the origin, so a part or joint that ignored the position asked for would
    // show up in the hinge angles below.
    body = BuildClimberBody(s, testing::GameRagdoll(), {.position = {1, 2, 0}});
  });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();

  EXPECT_EQ(body.Part(BodyPart::Pelvis)->name(), "Bip01 Pelvis");
  EXPECT_EQ(host.engine().Find("Bip01 Pelvis"), body.Part(BodyPart::Pelvis));
  for (int p = 0; p < kBodyPartCount; ++p) {
    const auto part = static_cast<BodyPart>(p);
    const RagdollBody& def = *testing::GameRagdoll().Body(part);
    GameObject* o = body.Part(part);
    ASSERT_NE(o, nullptr) << BodyPartName(part);
    EXPECT_EQ(o->name(), def.name);
    EXPECT_EQ(o->layer(), kClimberLayer) << def.name;
    ASSERT_EQ(body.Body(part), o->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(body.Body(part)->mass(), def.mass);
    EXPECT_EQ(o->GetComponents<Collider>().size(), 1u) << def.name;
    // The parts that strike first sweep their moves: without it a fast hand passed through rock.
    const bool sweeps = part == BodyPart::LHand || part == BodyPart::RHand || part == BodyPart::LForeArm ||
                        part == BodyPart::RForeArm || part == BodyPart::LCalf || part == BodyPart::RCalf ||
                        part == BodyPart::LFoot || part == BodyPart::RFoot;
    EXPECT_EQ(body.Body(part)->continuousCollision(), sweeps) << def.name;
    // The pelvis starts frozen on every axis, which holds the climber at the start; the other
    // parts take the definition's own freeze flags.
    EXPECT_EQ(body.Body(part)->constraints(), part == BodyPart::Pelvis ? std::uint8_t{kFreezeAll} : testing::GameRagdoll().freeze)
        << def.name;
    // The skin finds its bones by index, so bone p has to be the transform of body part p; a
    // different order would bend the wrong limb.
    EXPECT_EQ(body.skin->bones[static_cast<std::size_t>(p)].Get(), &o->transform()) << "bone " << p;
  }
  EXPECT_EQ(body.leftHand, body.Part(BodyPart::LHand));
  EXPECT_EQ(body.rightFoot, body.Part(BodyPart::RFoot));
  EXPECT_EQ(body.pelvisRB, body.Body(BodyPart::Pelvis));
  EXPECT_EQ(body.spineRB, body.Body(BodyPart::Spine));
  ASSERT_NE(body.force, nullptr);
  EXPECT_EQ(&body.force->gameObject(), body.Part(BodyPart::Spine));
  EXPECT_EQ(body.force->force(), testing::GameRagdoll().constantForce);
  EXPECT_FLOAT_EQ(body.groundKoeff, testing::GameRagdoll().groundKoeff);

  ASSERT_EQ(body.joints.size(), testing::GameRagdoll().joints.size());
  for (int h = 0; h < kSpringHingeCount; ++h) {
    const std::string_view name = SpringHingeName(static_cast<SpringHinge>(h));
    const RagdollJoint& def = *testing::GameRagdoll().Joint(name);
    HingeJoint* hinge = body.Spring(static_cast<SpringHinge>(h));
    ASSERT_NE(hinge, nullptr) << name;
    // A spring hinge can be reached by its enum value or by its name, and both must lead to the
    // same joint.
    EXPECT_EQ(hinge, body.Joint(name));
    EXPECT_EQ(hinge->gameObject().name(), def.body) << name;
    EXPECT_EQ(&hinge->connectedBody()->gameObject(), host.engine().Find(def.connected)) << name;
    EXPECT_EQ(hinge->spring(), def.spring) << name;
    EXPECT_TRUE(hinge->useSpring() && hinge->useLimits()) << name;
    // Built where the climb starts, each hinge still reads its bend from the bind pose.
    EXPECT_NEAR(hinge->angle(), def.startAngle, 0.5f) << name;
  }
  // An unknown name gives null and not an error, so callers that look joints up by name have to
  // check.
  EXPECT_EQ(body.Joint("no such joint"), nullptr);
}

// The controller's rig gets the body's references and a contact handler on every part.
TEST(ClimberBody, PutsItselfIntoTheControllersRig) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  ClimberBody body;
  ClimberRig rig;
  ClimberSkins skins;
  // All ten slots share one empty mesh, and the materials likewise: this test follows the
  // references and never looks at what they draw.
  skins.skinMeshs.assign(10, std::make_shared<gfx::Mesh>());
  skins.skinMats.assign(10, std::make_shared<gfx::Material>());
  host.engine().scenes().Register("Climb", [&](Scene& s) {
    body = BuildClimberBody(s, testing::GameRagdoll());
    // The body must be built first, because the rig takes its pointers from it and the contact
    // handlers go onto its parts.
    AddClimberBodyToRig(body, skins, rig);
  });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();
  EXPECT_EQ(rig.spineRB, body.spineRB);
  EXPECT_EQ(rig.pelvisRB, body.pelvisRB);
  EXPECT_EQ(rig.leftSpringForehand, body.leftSpringForehand);
  EXPECT_EQ(rig.rightSpringUp, body.rightSpringUp);
  EXPECT_EQ(rig.force, body.force);
  EXPECT_FLOAT_EQ(rig.groundKoeff, testing::GameRagdoll().groundKoeff);
  EXPECT_EQ(rig.playerSkin, body.skin);
  EXPECT_EQ(rig.skinMeshs, skins.skinMeshs);
  EXPECT_EQ(rig.skinMats.size(), 10u);
  ASSERT_NE(rig.leftHand, nullptr);
  EXPECT_EQ(&rig.leftHand->gameObject(), body.leftHand);
  EXPECT_TRUE(rig.leftHand->isLeft);
  EXPECT_EQ(&rig.rightHand->gameObject(), body.rightHand);
  EXPECT_FALSE(rig.rightHand->isLeft);
  EXPECT_EQ(&rig.lFootCollision->gameObject(), body.leftFoot);
  EXPECT_EQ(&rig.rFootCollision->gameObject(), body.rightFoot);
  ASSERT_EQ(rig.bodyParts.size(), static_cast<std::size_t>(kBodyPartCount));
  for (int p = 0; p < kBodyPartCount; ++p) {
    const auto part = static_cast<BodyPart>(p);
    EXPECT_EQ(rig.bodyParts[p]->bodyPart, part);
    // Comparing the whole list shows that each part has exactly one handler and that it is the one
    // the rig knows; a second one would report each contact twice.
    EXPECT_EQ(body.Part(part)->GetComponents<BodyCollision>(), std::vector<BodyCollision*>{rig.bodyParts[p]});
  }
}

// The start pose is where the content puts it, shifted by the position asked for.
TEST(ClimberBody, PartsStartInTheStartPoseAtThePosition) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  const Vec3 at{-3, 5, 0};
  // The checks run inside the scene's builder, which would go unnoticed if it were never called;
  // this flag proves that it was.
  bool built = false;
  host.engine().scenes().Register("Climb", [&](Scene& s) {
    // Compared straight after building, before a physics step can move a part away from its start
    // pose.
    const ClimberBody body = BuildClimberBody(s, testing::GameRagdoll(), {.position = at});
    // Poses come in the order of the definition's bodies, so index i means the same body in both
    // lists.
    const std::vector<RagdollPose> pose = StartPose(testing::GameRagdoll(), at);
    for (std::size_t i = 0; i < testing::GameRagdoll().bodies.size(); ++i) {
      const Vec3 p = body.Part(testing::GameRagdoll().bodies[i].part)->transform().position();
      EXPECT_LT(Length(p - pose[i].position), 1e-5f) << testing::GameRagdoll().bodies[i].name;
    }
    // Hands raised to the hold above the head.
    EXPECT_GT(body.Part(BodyPart::LHand)->transform().position().y, at.y + 1.9f);
    built = true;
  });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();
  EXPECT_TRUE(built);
}

// Until the first jump the pelvis waits where the climb starts, whatever the limbs do.
TEST(ClimberBody, HeldPelvisStaysUntilTheFirstJump) {
  // With no ledge and neither hand gripping, the hold on the pelvis is all that keeps the climber
  // from falling.
  testing::TestClimb climb({.holdPelvis = true, .ledge = false, .gripLeft = false, .gripRight = false});
  const Vec3 start = climb.Position(BodyPart::Pelvis);
  // A diagonal pull sets the limbs swinging, and they tug at the pelvis through the joints. The
  // stick is not released, so no jump ends the hold.
  climb.Press(1, -1);
  climb.Seconds(1.5f);
  EXPECT_LT(Length(climb.Position(BodyPart::Pelvis) - start), 1e-4f);
}

// A hinge made in a bent pose reads, aims and stops from the straight one: a spring aimed at the
// bend it was made in holds still, and limits around that bend do not jolt it.
TEST(HingeReferenceAngle, MeasuresFromTheStraightPose) {
  struct Case {
    float axisZ, reference;
  };
  // Both axis directions are covered, along with a large negative reference and a zero one, where
  // the bent pose and the straight pose are the same.
  for (const Case c : {Case{1, 40}, Case{-1, 40}, Case{1, -150}, Case{-1, 0}}) {
    engine::HeadlessHost host;
    host.engine().AddSystem<engine::PhysicsSystem>();
    HingeJoint* hinge = nullptr;
    Rigidbody* arm = nullptr;
    host.engine().scenes().Register("Hinge", [&](Scene& s) {
      GameObject& post = s.CreateObject(ObjectDef{.name = "Post"});
      // The post is kinematic, so the spring can turn only the arm and the angle depends on one
      // body.
      post.AddComponent<Rigidbody>().SetIsKinematic(true);
      post.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
      GameObject& o = s.CreateObject(ObjectDef{.name = "Arm", .position = {0, -0.3f, 0}});
      arm = &o.AddComponent<Rigidbody>();
      // Without gravity, only the spring and the limits can turn the arm, so any movement in the
      // first 15 frames comes from a wrongly measured angle.
      arm->SetUseGravity(false);
      o.AddComponent<BoxCollider>().SetSize({0.05f, 0.5f, 0.05f});
      hinge = &o.AddComponent<HingeJoint>();
      hinge->SetConnectedBody(post.GetComponent<Rigidbody>());
      // The arm's centre is at y -0.3 and the anchor 0.3 above it, so the hinge turns about the
      // origin, the centre of the post.
      hinge->SetAnchor({0, 0.3f, 0});
      hinge->SetAxis({0, 0, c.axisZ});
      hinge->SetReferenceAngle(c.reference);
      hinge->SetSpring({.spring = 50, .damper = 2, .targetPosition = c.reference});
      hinge->SetUseSpring(true);
      // The limits are absolute angles around the reference: 30 to 50 for 40, and -160 to -140 for
      // -150.
      hinge->SetLimits({c.reference - 10, c.reference + 10});
      hinge->SetUseLimits(true);
    });
    host.engine().scenes().LoadScene("Hinge");
    host.RunFrame();
    EXPECT_NEAR(hinge->angle(), c.reference, 0.01f) << c.axisZ << " " << c.reference;
    host.RunFrames(15);
    EXPECT_NEAR(hinge->angle(), c.reference, 0.01f) << "a spring aimed at its start holds still";
    EXPECT_LT(Length(arm->angularVelocity()), 1e-3f);
    // Aimed 30 further, it turns the way the angle grows and stops at the limit, 10 on.
    hinge->SetSpring({.spring = 50, .damper = 2, .targetPosition = c.reference + 30});
    host.RunFrames(30);
    // For a reference of 40 the spring now aims at 70, but the upper limit holds the arm at about
    // 50.
    EXPECT_NEAR(hinge->angle(), c.reference + 10, 1.0f) << c.axisZ << " " << c.reference;
    // The arm was created unrotated, so its own turn is 10 whatever the reference. About the
    // reversed axis the same growth turns it to -10, which reads as 350.
    EXPECT_NEAR(EulerAngles(arm->rotation()).z - (c.axisZ > 0 ? 10 : 350), 0, 1.5f) << c.axisZ << " " << c.reference;
  }
}

}  // namespace
}  // namespace crux
