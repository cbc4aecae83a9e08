// The hands on the rock with the real physics: the grab, the hold with its meter, the time-out,
// the torn grip; and the arms following the stick.

#include <gtest/gtest.h>

#include "ClimbTestKit.h"

namespace crux::testing {
namespace {

// The scene is kept apart from the gtest fixture so that a test can also create it as a local
// variable, as the table of grab conditions does for a new scene per row.
class GripScene : public ClimbTestScene {
 public:
  // A rock ledge that starts out of reach; Reach() slides it under the left hand.
  void BuildWithLedge(int layer = kRockLayer) {
    // The callback runs while the scene is being built and stores the ledge's address, so Reach
    // may only be called after this has returned.
    Build({.extra = [this, layer](Scene& s) {
      ledge = &s.CreateObject(ObjectDef{.name = "Ledge", .layer = layer, .position = {5, 0, 0}});
      ledge->AddComponent<BoxCollider>().SetSize({0.3f, 0.2f, 0.4f});
    }});
  }
  void Reach() {
    const Vec3 hand = rig.leftHand->transform().position();
    // The ledge is 0.2 high, so 0.1 is half of it, and 0.15 is the distance from the hand's centre
    // down to the contact. The extra 0.004 makes them overlap slightly: a hand at y 2 puts the
    // ledge at 1.754 and its top at 1.854. Without the overlap the next step might find no
    // contact.
    ledge->transform().SetPosition({hand.x, hand.y - 0.15f - 0.1f + 0.004f, 0});
  }
  // The joint is looked up on each call, so the result turns null once the hand has let go. A
  // pointer kept from before a drop does not show that.
  SpringJoint* Grip() const { return rig.leftHand->GetComponent<SpringJoint>(); }

  // The scene owns the ledge; this is only a reference to it, null until the scene is built.
  GameObject* ledge = nullptr;
};

class GripTest : public ::testing::Test, public GripScene {};

TEST_F(GripTest, HeldHandDrainsItsMeterAndLetsGoAfterItsGripTime) {
  BuildWithLedge();
  ASSERT_TRUE(rig.leftHand->isActive);
  Reach();
  Frames(2);
  ASSERT_TRUE(rig.leftHand->taked);
  SpringJoint* grip = Grip();
  ASSERT_NE(grip, nullptr);
  EXPECT_FLOAT_EQ(grip->maxDistance(), 0.02f);
  EXPECT_FLOAT_EQ(grip->spring(), 12000);
  EXPECT_FLOAT_EQ(grip->breakForce(), 700);
  EXPECT_EQ(grip->connectedBody(), nullptr) << "a static rock: held to the world";
  EXPECT_EQ(events.Count(ClimbEventKind::Grab), 1);
  EXPECT_FALSE(audio->On(*rig.sound).empty()) << "a footstep at the grab";

  // Climber 0 holds 3.5 s. Half-way the meter is half full.
  const float grabbedAt = engine().time().time() - 1.0f / 30;
  host.RunUntil([&] { return engine().time().time() - grabbedAt >= 1.75f; }, 200);
  // Half of 3.5 s is 1.75 s. The tolerance of 0.03 is worth about 0.1 s of holding, or three
  // frames.
  EXPECT_NEAR(rig.lhandMeter->fillAmount(), 0.5f, 0.03f);
  EXPECT_TRUE(rig.leftHand->taked);
  EXPECT_NEAR(rig.leftHand->transform().position().y, ledge->transform().position().y + 0.25f, 0.05f) << "held";

  // Together with the 1.75 s already held this makes about 3.65 s, just past the grip time of 3.5
  // s.
  Seconds(1.9f);
  EXPECT_FALSE(rig.leftHand->taked);
  EXPECT_FALSE(rig.leftHand->isActive);
  EXPECT_EQ(Grip(), nullptr);
  EXPECT_FLOAT_EQ(rig.lhandMeter->fillAmount(), 0);
  // The countdown is back at its full length, ready for the next hold.
  EXPECT_FLOAT_EQ(rig.leftHand->timetodrop, 3.5f);
  EXPECT_EQ(events.Count(ClimbEventKind::Drop), 1);
  // Still touching the rock, it stays idle until a jump resets it.
  Seconds(1);
  EXPECT_FALSE(rig.leftHand->isActive || rig.leftHand->taked);
}

TEST_F(GripTest, TornGripStaysReadyAndGrabsAgainWithAFullMeter) {
  BuildWithLedge();
  Reach();
  Frames(2);
  ASSERT_TRUE(rig.leftHand->taked);
  // A second of holding drains the meter to about 0.71, so the nearly full meter checked after the
  // second grab can only come from a refill.
  Seconds(1);
  auto& pull = rig.leftHand->gameObject().AddComponent<ConstantForce>();
  // Across the forearm, so that the grip and not the elbow takes the pull.
  pull.SetForce({-1500, 0, 0});
  // The pull of 1500 is more than twice the break force of 700. The wait stops after 30 frames
  // either way, so the state is asserted afterwards.
  host.RunUntil([&] { return !rig.leftHand->taked; }, 30);
  ASSERT_FALSE(rig.leftHand->taked);
  ASSERT_EQ(events.Count(ClimbEventKind::GripTorn), 1);
  EXPECT_GT(events.Of(ClimbEventKind::GripTorn)[0].force, 700);
  // This is the difference from a time-out, which clears the readiness. A torn hand keeps it and
  // can grab again without a jump.
  EXPECT_TRUE(rig.leftHand->isActive) << "torn off, still ready";
  EXPECT_EQ(Grip(), nullptr);
  EXPECT_FLOAT_EQ(rig.lhandMeter->fillAmount(), 0);
  // Let go of the hand: it swings back onto the ledge and holds again.
  pull.SetEnabled(false);
  host.RunUntil([&] { return rig.leftHand->taked; }, 90);
  ASSERT_TRUE(rig.leftHand->taked);
  EXPECT_EQ(events.Count(ClimbEventKind::Grab), 2);
  // The new hold is already draining when it is read, so the meter is checked against 0.95 and not
  // 1. That allows about 0.17 s, or five frames.
  EXPECT_GT(rig.lhandMeter->fillAmount(), 0.95f);
  EXPECT_FLOAT_EQ(rig.leftHand->timetodropMax, 3.5f);
}

TEST(Grip, OnlyAReadyHealthyFreeHandGrabsTheRockLayer) {
  // The first row meets all the conditions and grabs; each later row changes just one of them, so
  // a failure points at that condition.
  struct Case {
    const char* name;
    int layer;
    bool ready, cracked, falling, holding;
    bool grabs;
  } cases[] = {
      {"rock", kRockLayer, true, false, false, false, true},
      {"ground layer", kGroundLayer, true, false, false, false, false},
      {"default layer", kDefaultLayer, true, false, false, false, false},
      {"not ready", kRockLayer, false, false, false, false, false},
      {"cracked", kRockLayer, true, true, false, false, false},
      {"falling", kRockLayer, true, false, true, false, false},
      {"already holding", kRockLayer, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row keeps a joint, a flag or an event of one row from reaching the
    // next.
    GripScene t;
    t.BuildWithLedge(c.layer);
    HandCollision& hand = *t.rig.leftHand;
    hand.isActive = c.ready;
    hand.cracked = c.cracked;
    hand.taked = c.holding;
    // The flag says that the hand has already been made ready since the last jump. Without it the
    // frame below could ready the hand by itself and spoil the row that is not ready.
    t.player->lefthandWasActive = true;
    if (c.falling) {
      t.player->isFalling = true;
      t.player->spineRB->SetVelocity({0, -1, 0});  // still moving, so the fall goes on
    }
    t.Reach();
    t.Frames(1);
    // The row that already holds sets only the flag and has no joint, so a null joint here means
    // that no second grab was made.
    EXPECT_EQ(t.Grip() != nullptr, c.grabs);
    EXPECT_EQ(t.events.Count(ClimbEventKind::Grab), c.grabs ? 1 : 0);
  }
}

TEST_F(GripTest, DropOnAnIdleHandOnlyClearsReadinessAndMeter) {
  BuildWithLedge();
  // The meter starts above 0 so that clearing it can be seen.
  rig.lhandMeter->SetFillAmount(0.7f);
  rig.leftHand->Drop();
  EXPECT_FALSE(rig.leftHand->isActive);
  EXPECT_FLOAT_EQ(rig.lhandMeter->fillAmount(), 0);
  EXPECT_EQ(events.Count(ClimbEventKind::Drop), 0) << "nothing was let go";
}

TEST_F(GripTest, ArmsFollowTheVerticalStickMirroredAndCrackedArmsStay) {
  // The rows fit 120 degrees times the stick, kept between 20 and 80: 0.5 gives 60, 1 would give
  // 120 and stops at 80, and -1 stops at 20. The right arm takes the same angles with the sign
  // turned.
  struct Case {
    float vertical;
    float left, right;
  } cases[] = {{1, 80, -80}, {-1, 20, -20}, {0.5f, 60, -60}};
  BuildWithLedge();
  for (const Case& c : cases) {
    player->vertical = c.vertical;
    // The calls are repeated to let the target settle before it is compared. No frames run, so
    // physics has no part in the result.
    for (int i = 0; i < 90; ++i) player->HandsControl();
    EXPECT_NEAR(rig.leftSpringHand->spring().targetPosition, c.left, 0.01f) << c.vertical;
    EXPECT_NEAR(rig.leftSpringForehand->spring().targetPosition, c.left, 0.01f);
    EXPECT_NEAR(rig.rightSpringHand->spring().targetPosition, c.right, 0.01f);
    EXPECT_NEAR(rig.rightSpringForehand->spring().targetPosition, c.right, 0.01f);
    // The player keeps its own copy of the joint's spring, which must agree with what was written
    // to the hinge.
    EXPECT_FLOAT_EQ(player->lefthandJoint.targetPosition, rig.leftSpringHand->spring().targetPosition);
    EXPECT_FLOAT_EQ(rig.leftSpringHand->spring().spring, 120) << "spring and damper stay as cached";
  }
  rig.rightHand->cracked = true;
  player->vertical = 1;
  for (int i = 0; i < 90; ++i) player->HandsControl();
  // The last row left this arm at 0.5 * -120 = -60. A healthy arm would have gone on to -80 with
  // the stick at 1.
  EXPECT_NEAR(rig.rightSpringHand->spring().targetPosition, 0.5f * -120 + 0, 0.01f) << "unchanged";
}

}  // namespace
}  // namespace crux::testing
