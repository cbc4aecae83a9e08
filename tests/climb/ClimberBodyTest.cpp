// The climber's ragdoll built as scene objects: what it is made of, and that it moves like the
// raw-world build the rig was tuned on.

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
#include "support/RagdollClimb.h"

namespace crux {
namespace {

const RagdollDef& Def() {
  static const std::optional<RagdollDef> def = LoadRagdollDef();
  if (!def) throw std::runtime_error("content/ragdoll.json does not load");
  return *def;
}

constexpr int kLeft = 0, kRight = 1;

// Notes a foot's footing on the rock, as the climb's foot handler does.
class Footing : public Behaviour<Footing> {
 public:
  bool grounded = false;

 protected:
  void OnCollisionEnter(const Collision& c) override {
    if (c.layer() == kRockLayer) grounded = true;
  }
  void OnCollisionExit(const Collision& c) override {
    if (c.layer() == kRockLayer) grounded = false;
  }
};

// The rules of ClimbSim (tests/support/RagdollClimb) played on the component build: grips as spring
// joints to the world, the stick bending the limbs, the jump and the fall test, each frame after
// the frame's physics steps as ClimbSim runs them.
class ComponentClimb {
 public:
  explicit ComponentClimb(const ClimbSceneDef& scene) : scene_(scene) {
    host_.engine().AddSystem<engine::PhysicsSystem>();
    host_.SetFrameTime(kFrameTime);
    host_.engine().scenes().Register("Climb", [this](Scene& s) { Build(s); });
    host_.engine().scenes().LoadScene("Climb");
    firstFrame_ = true;
  }

  void Frame() {
    host_.RunFrame();
    time_ += kFrameTime;
    if (firstFrame_) {
      // The scene came alive in this frame's first step: the grips were made in the start pose.
      firstFrame_ = false;
      for (int h = 0; h < kSpringHingeCount; ++h) cached_[h] = body_.Spring(static_cast<SpringHinge>(h))->spring();
    }
    horizontal_ = stickH_;
    vertical_ = stickV_;
    if (controlled_) ControlLimbs();
    FallTest();
    for (int i = 0; i < 2; ++i) {
      if (!grip_[i]) continue;
      timeToDrop_[i] -= kFrameTime;
      if (timeToDrop_[i] <= 0) Drop(i == kLeft);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrameTime + 0.5f)); }

  void Press(float horizontal, float vertical) {
    stickH_ = horizontal;
    stickV_ = vertical;
    if (!falling_) controlled_ = true;
  }
  void Release() {
    stickH_ = stickV_ = 0;
    controlled_ = false;
    MakeJump();
  }
  void Drop(bool left) {
    Ref<SpringJoint>& grip = grip_[left ? kLeft : kRight];
    if (grip) host_.engine().Destroy(*grip);
    grip.Reset();
  }
  bool Holding(bool left) const { return static_cast<bool>(grip_[left ? kLeft : kRight]); }
  int JumpsMade() const { return jumps_; }
  Vec3 Position(BodyPart p) const { return body_.Body(p)->position(); }
  const ClimberBody& Body() const { return body_; }

 private:
  void Build(Scene& s) {
    body_ = BuildClimberBody(s, Def(), {.position = scene_.origin, .holdPelvis = scene_.holdPelvis});
    firstJump_ = scene_.holdPelvis;
    feet_[kLeft] = &body_.leftFoot->AddComponent<Footing>();
    feet_[kRight] = &body_.rightFoot->AddComponent<Footing>();
    if (scene_.ledge) {
      const std::vector<RagdollPose> pose = StartPose(Def(), scene_.origin);
      float sole = 1e9f, x = 0;
      for (std::size_t i = 0; i < Def().bodies.size(); ++i) {
        const RagdollBody& b = Def().bodies[i];
        if (b.part != BodyPart::LFoot && b.part != BodyPart::RFoot) continue;
        sole = std::min(sole, pose[i].position.y - b.collider.halfExtents.y);
        x += 0.5f * pose[i].position.x;
      }
      GameObject& ledge = s.CreateObject(
          ObjectDef{.name = "Ledge", .layer = kRockLayer, .position = {x, sole - scene_.ledgeDrop - 0.5f, 0}});
      auto& box = ledge.AddComponent<BoxCollider>();
      box.SetSize({2 * scene_.ledgeHalfWidth, 1, 2});
      box.SetMaterial(0.8f, 0);
    }
    for (int i : {kLeft, kRight}) {
      if (!(i == kLeft ? scene_.gripLeft : scene_.gripRight)) continue;
      auto& grip = (i == kLeft ? body_.leftHand : body_.rightHand)->AddComponent<SpringJoint>();
      grip.SetMaxDistance(kGripMaxDistance);
      grip.SetSpring(kGripSpring);
      grip.SetBreakForce(kGripBreakForce);
      grip_[i] = grip;
      timeToDrop_[i] = scene_.gripTime;
    }
  }

  float Target(SpringHinge h) const { return cached_[static_cast<std::size_t>(h)].targetPosition; }
  void SetTarget(SpringHinge h, float target) {
    JointSpring& s = cached_[static_cast<std::size_t>(h)];
    s.targetPosition = target;
    body_.Spring(h)->SetSpring(s);
  }

  void ControlLimbs() {
    const float k = 5 * kFrameTime;
    const auto follow = [&](SpringHinge h, float goal) {
      SetTarget(h, Target(h) + (goal - Target(h)) * std::clamp(k, 0.0f, 1.0f));
    };
    follow(SpringHinge::RightUp, std::clamp(horizontal_, 0.0f, 1.0f) * -90);
    follow(SpringHinge::RightDown, std::clamp(vertical_, -1.0f, 0.0f) * -90);
    follow(SpringHinge::LeftUp, std::clamp(horizontal_, -1.0f, 0.0f) * -90);
    follow(SpringHinge::LeftDown, std::clamp(vertical_, -1.0f, 0.0f) * -90);
    follow(SpringHinge::LeftHand, std::clamp(vertical_ * 120, 20.0f, 80.0f));
    follow(SpringHinge::LeftForehand, std::clamp(vertical_ * 120, 20.0f, 80.0f));
    follow(SpringHinge::RightHand, std::clamp(vertical_ * -120, -80.0f, -20.0f));
    follow(SpringHinge::RightForehand, std::clamp(vertical_ * -120, -80.0f, -20.0f));
  }

  void MakeJump() {
    const bool airborne = !Holding(true) && !Holding(false) && !feet_[kLeft]->grounded && !feet_[kRight]->grounded;
    if (time_ < readyAt_ || airborne) return;
    if (firstJump_) {
      firstJump_ = false;
      body_.pelvisRB->SetConstraints(kConstraintsNone);
    }
    Vec3 j;
    for (int i : {kRight, kLeft}) {
      feet_[i]->grounded = false;
      j = j + Vec3{Def().groundKoeff * horizontal_ * kJumpPush, Def().groundKoeff * vertical_ * kJumpPush, 0};
    }
    body_.spineRB->AddForce(j, ForceMode::Impulse);
    Drop(true);
    Drop(false);
    SetTarget(SpringHinge::LeftHand, 120);
    SetTarget(SpringHinge::LeftForehand, 120);
    SetTarget(SpringHinge::RightHand, -120);
    SetTarget(SpringHinge::RightForehand, -120);
    SetTarget(SpringHinge::RightUp, 0);
    SetTarget(SpringHinge::RightDown, 45);
    SetTarget(SpringHinge::LeftUp, 0);
    SetTarget(SpringHinge::LeftDown, 45);
    ++jumps_;
    readyAt_ = time_ + kJumpCooldown;
  }

  void FallTest() {
    const Vec3 v = body_.spineRB->velocity();
    const auto springs = [&](bool on) {
      for (SpringHinge h : {SpringHinge::RightHand, SpringHinge::LeftHand, SpringHinge::RightUp, SpringHinge::RightDown,
                            SpringHinge::LeftUp, SpringHinge::LeftDown})
        body_.Spring(h)->SetUseSpring(on);
    };
    if (falling_) {
      if (Length(v) <= kRestSpeed) {
        springs(true);
        falling_ = false;
        body_.force->SetEnabled(true);
      }
    } else if (v.y < kFallStartSpeed && !Holding(true) && !Holding(false)) {
      falling_ = true;
      body_.force->SetEnabled(false);
      springs(false);
    }
  }

  ClimbSceneDef scene_;
  engine::HeadlessHost host_;
  ClimberBody body_;
  std::array<Footing*, 2> feet_{};
  std::array<Ref<SpringJoint>, 2> grip_{};  // gone once a grip breaks
  std::array<float, 2> timeToDrop_{};
  std::array<JointSpring, kSpringHingeCount> cached_{};
  bool firstFrame_ = true;
  float time_ = 0, readyAt_ = 0;
  bool controlled_ = false, falling_ = false, firstJump_ = true;
  float stickH_ = 0, stickV_ = 0, horizontal_ = 0, vertical_ = 0;
  int jumps_ = 0;
};

// MeasureReach's protocol on the component build: the hands' highest rise after a release.
HandReach ComponentReach(const ReachCase& c) {
  ComponentClimb climb({.ledge = c.ledge});
  climb.Seconds(1.0f);
  climb.Press(c.horizontal, c.vertical);
  climb.Seconds(c.aimSeconds);
  const Vec3 start = climb.Position(BodyPart::LHand);
  climb.Release();
  EXPECT_EQ(climb.JumpsMade(), 1);
  HandReach reach{.apexDy = -1e9f};
  for (int f = 0; f < 45; ++f) {
    climb.Frame();
    const Vec3 d = climb.Position(BodyPart::LHand) - start;
    if (d.y > reach.apexDy) reach = {.apexDy = d.y, .apexDx = d.x};
  }
  return reach;
}

TEST(ClimberBody, FifteenNamedPartsOnTheClimberLayerWithTheirJoints) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  ClimberBody body;
  host.engine().scenes().Register("Climb", [&](Scene& s) {
    body = BuildClimberBody(s, Def(), {.position = {1, 2, 0}});
  });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();

  EXPECT_EQ(body.Part(BodyPart::Pelvis)->name(), "Bip01 Pelvis");
  EXPECT_EQ(host.engine().Find("Bip01 Pelvis"), body.Part(BodyPart::Pelvis));
  for (int p = 0; p < kBodyPartCount; ++p) {
    const auto part = static_cast<BodyPart>(p);
    const RagdollBody& def = *Def().Body(part);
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
    EXPECT_EQ(body.Body(part)->constraints(), part == BodyPart::Pelvis ? std::uint8_t{kFreezeAll} : Def().freeze)
        << def.name;
    EXPECT_EQ(body.skin->bones[static_cast<std::size_t>(p)].Get(), &o->transform()) << "bone " << p;
  }
  EXPECT_EQ(body.leftHand, body.Part(BodyPart::LHand));
  EXPECT_EQ(body.rightFoot, body.Part(BodyPart::RFoot));
  EXPECT_EQ(body.pelvisRB, body.Body(BodyPart::Pelvis));
  EXPECT_EQ(body.spineRB, body.Body(BodyPart::Spine));
  ASSERT_NE(body.force, nullptr);
  EXPECT_EQ(&body.force->gameObject(), body.Part(BodyPart::Spine));
  EXPECT_EQ(body.force->force(), Def().constantForce);
  EXPECT_FLOAT_EQ(body.groundKoeff, Def().groundKoeff);

  ASSERT_EQ(body.joints.size(), Def().joints.size());
  for (int h = 0; h < kSpringHingeCount; ++h) {
    const std::string_view name = SpringHingeName(static_cast<SpringHinge>(h));
    const RagdollJoint& def = *Def().Joint(name);
    HingeJoint* hinge = body.Spring(static_cast<SpringHinge>(h));
    ASSERT_NE(hinge, nullptr) << name;
    EXPECT_EQ(hinge, body.Joint(name));
    EXPECT_EQ(hinge->gameObject().name(), def.body) << name;
    EXPECT_EQ(&hinge->connectedBody()->gameObject(), host.engine().Find(def.connected)) << name;
    EXPECT_EQ(hinge->spring(), def.spring) << name;
    EXPECT_TRUE(hinge->useSpring() && hinge->useLimits()) << name;
    // Built where the climb starts, each hinge still reads its bend from the bind pose.
    EXPECT_NEAR(hinge->angle(), def.startAngle, 0.5f) << name;
  }
  EXPECT_EQ(body.Joint("no such joint"), nullptr);
}

// The controller's rig gets the body's references and a contact handler on every part.
TEST(ClimberBody, PutsItselfIntoTheControllersRig) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  ClimberBody body;
  ClimberRig rig;
  ClimberSkins skins;
  skins.skinMeshs.assign(10, std::make_shared<gfx::Mesh>());
  skins.skinMats.assign(10, std::make_shared<gfx::Material>());
  host.engine().scenes().Register("Climb", [&](Scene& s) {
    body = BuildClimberBody(s, Def());
    AddClimberBodyToRig(body, skins, rig);
  });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();
  EXPECT_EQ(rig.spineRB, body.spineRB);
  EXPECT_EQ(rig.pelvisRB, body.pelvisRB);
  EXPECT_EQ(rig.leftSpringForehand, body.leftSpringForehand);
  EXPECT_EQ(rig.rightSpringUp, body.rightSpringUp);
  EXPECT_EQ(rig.force, body.force);
  EXPECT_FLOAT_EQ(rig.groundKoeff, Def().groundKoeff);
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
    EXPECT_EQ(body.Part(part)->GetComponents<BodyCollision>(), std::vector<BodyCollision*>{rig.bodyParts[p]});
  }
}

// The start pose is where the content puts it, shifted by the position asked for.
TEST(ClimberBody, PartsStartInTheStartPoseAtThePosition) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  const Vec3 at{-3, 5, 0};
  bool built = false;
  host.engine().scenes().Register("Climb", [&](Scene& s) {
    const ClimberBody body = BuildClimberBody(s, Def(), {.position = at});
    const std::vector<RagdollPose> pose = StartPose(Def(), at);
    for (std::size_t i = 0; i < Def().bodies.size(); ++i) {
      const Vec3 p = body.Part(Def().bodies[i].part)->transform().position();
      EXPECT_LT(Length(p - pose[i].position), 1e-5f) << Def().bodies[i].name;
    }
    // Hands raised to the hold above the head.
    EXPECT_GT(body.Part(BodyPart::LHand)->transform().position().y, at.y + 1.9f);
    built = true;
  });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();
  EXPECT_TRUE(built);
}

// The rig was tuned on the raw world; the component build must climb the same. The two agree to
// a millimetre until the release; the throw then spreads small differences, as it does in the
// raw world alone: moving its ledge by 0.1 mm moves the apex 2.6 cm sideways, by 3 mm 5.6 cm.
TEST(ClimberBody, JumpsAsHighAndAsFarAsTheRawBuild) {
  struct Case {
    float horizontal, vertical;
  };
  for (const Case c : {Case{0, -1}, Case{0.5f, -0.87f}, Case{1, 0}}) {
    const ReachResult raw = MeasureReach(Def(), {.horizontal = c.horizontal, .vertical = c.vertical});
    const HandReach built = ComponentReach({.horizontal = c.horizontal, .vertical = c.vertical});
    EXPECT_NEAR(built.apexDy, raw.left.apexDy, 0.04f) << "stick " << c.horizontal << ", " << c.vertical;
    EXPECT_NEAR(built.apexDx, raw.left.apexDx, 0.08f) << "stick " << c.horizontal << ", " << c.vertical;
  }
}

TEST(ClimberBody, HangsLikeTheRawBuild) {
  ClimbSim raw(Def(), {.ledge = false, .gripTime = 10});
  ComponentClimb built({.ledge = false, .gripTime = 10});
  raw.Seconds(3.75f);
  built.Seconds(3.75f);
  EXPECT_TRUE(built.Holding(true));
  EXPECT_TRUE(built.Holding(false));
  for (BodyPart p : {BodyPart::LHand, BodyPart::Pelvis, BodyPart::Spine, BodyPart::LFoot, BodyPart::RCalf})
    EXPECT_LT(Length(built.Position(p) - raw.Position(p)), 0.02f) << BodyPartName(p);
  EXPECT_LT(Length(built.Body().spineRB->velocity()), 0.1f);
}

TEST(ClimberBody, TheSameRunTwiceIsBitIdentical) {
  const auto run = [] {
    ComponentClimb climb({.holdPelvis = true});
    climb.Frame();
    const Vec3 start = climb.Position(BodyPart::Spine);
    climb.Seconds(0.5f);
    climb.Press(0.4f, -0.9f);
    climb.Seconds(0.8f);
    climb.Release();
    climb.Seconds(1.5f);
    std::array<Vec3, kBodyPartCount + 1> out;
    for (int p = 0; p < kBodyPartCount; ++p) out[p] = climb.Position(static_cast<BodyPart>(p));
    out[kBodyPartCount] = start;
    return out;
  };
  const auto a = run(), b = run();
  EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(a)), 0);
  EXPECT_GT(Length(a[static_cast<int>(BodyPart::Spine)] - a[kBodyPartCount]), 0.5f) << "it jumped";
}

// Until the first jump the pelvis waits where the climb starts, whatever the limbs do.
TEST(ClimberBody, HeldPelvisStaysUntilTheFirstJump) {
  ComponentClimb climb({.holdPelvis = true, .ledge = false, .gripLeft = false, .gripRight = false});
  climb.Frame();
  const Vec3 start = climb.Position(BodyPart::Pelvis);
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
  for (const Case c : {Case{1, 40}, Case{-1, 40}, Case{1, -150}, Case{-1, 0}}) {
    engine::HeadlessHost host;
    host.engine().AddSystem<engine::PhysicsSystem>();
    HingeJoint* hinge = nullptr;
    Rigidbody* arm = nullptr;
    host.engine().scenes().Register("Hinge", [&](Scene& s) {
      GameObject& post = s.CreateObject(ObjectDef{.name = "Post"});
      post.AddComponent<Rigidbody>().SetIsKinematic(true);
      post.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
      GameObject& o = s.CreateObject(ObjectDef{.name = "Arm", .position = {0, -0.3f, 0}});
      arm = &o.AddComponent<Rigidbody>();
      arm->SetUseGravity(false);
      o.AddComponent<BoxCollider>().SetSize({0.05f, 0.5f, 0.05f});
      hinge = &o.AddComponent<HingeJoint>();
      hinge->SetConnectedBody(post.GetComponent<Rigidbody>());
      hinge->SetAnchor({0, 0.3f, 0});
      hinge->SetAxis({0, 0, c.axisZ});
      hinge->SetReferenceAngle(c.reference);
      hinge->SetSpring({.spring = 50, .damper = 2, .targetPosition = c.reference});
      hinge->SetUseSpring(true);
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
    EXPECT_NEAR(hinge->angle(), c.reference + 10, 1.0f) << c.axisZ << " " << c.reference;
    EXPECT_NEAR(EulerAngles(arm->rotation()).z - (c.axisZ > 0 ? 10 : 350), 0, 1.5f) << c.axisZ << " " << c.reference;
  }
}

}  // namespace
}  // namespace crux
