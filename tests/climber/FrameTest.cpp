// The climber's frame step: falls starting and ending, height and time, the camera shake, the
// hands getting ready.

#include <gtest/gtest.h>

#include "ClimbTestKit.h"

namespace crux::testing {
namespace {

using FrameTest = ClimbTest;

// A velocity set on the spine is what the next frame step reads: it runs before physics moves.
TEST_F(FrameTest, FallStartsBelowMinusFourAndNeverWhileAHandHolds) {
  Build();
  // Each row sets the vertical speed and which hands hold. The limit is strict: -4.1 starts a
  // fall, while -4.0 and -3.9 do not, and at -20 one holding hand, left or right, is enough to
  // prevent it.
  struct Case {
    float vy;
    bool leftHolds, rightHolds;
    bool falls;
  } cases[] = {{-3.9f, false, false, false},
               {-4.1f, false, false, true},
               {-20, true, false, false},
               {-20, false, true, false},
               {-4.0f, false, false, false}};
  for (const Case& c : cases) {
    // The rows share one rig, so the fall left by the -4.1 row has to be cleared or the next row
    // would begin already falling.
    player->isFalling = false;
    rig.leftHand->taked = c.leftHolds;
    rig.rightHand->taked = c.rightHolds;
    player->spineRB->SetVelocity({0, c.vy, 0});
    host.RunFrame();
    EXPECT_EQ(player->isFalling, c.falls) << c.vy << " " << c.leftHolds << c.rightHolds;
  }
  rig.leftHand->taked = rig.rightHand->taked = false;
}

TEST_F(FrameTest, FallSwitchesArmAndLegSpringsOffAndBackOnOnlyForHealthyLimbs) {
  // The right leg comes cracked from the climber's record, so the end of the fall has one limb
  // that must not get its springs back.
  Build({.climber = [](People& p) { p.RFootBone = true; }});
  // Sounds played while the scene was built are dropped, so the count below covers the fall alone.
  audio->plays.clear();
  player->spineRB->SetVelocity({0, -6, 0});
  host.RunFrame();
  ASSERT_TRUE(player->isFalling);
  EXPECT_FALSE(rig.force->enabled());
  EXPECT_EQ(audio->On(*rig.sound).size(), 1u) << "one fall voice";
  for (HingeJoint* h : {rig.leftSpringHand, rig.rightSpringHand, rig.leftSpringUp, rig.leftSpringDown})
    EXPECT_FALSE(h->useSpring());
  EXPECT_TRUE(rig.leftSpringForehand->useSpring() && rig.rightSpringForehand->useSpring()) << "forearms keep theirs";
  EXPECT_TRUE(rig.leftSpringUp->useLimits()) << "limits stay";
  ASSERT_EQ(events.Count(ClimbEventKind::FallStart), 1);
  // The event carries the signed vertical speed, so a fall reads as negative.
  EXPECT_FLOAT_EQ(events.Of(ClimbEventKind::FallStart)[0].speed, -6);

  // The pelvis is held, so the body comes to rest at once.
  player->spineRB->SetVelocity({});
  host.RunFrame();
  EXPECT_FALSE(player->isFalling);
  EXPECT_TRUE(rig.force->enabled());
  for (HingeJoint* h : {rig.leftSpringHand, rig.rightSpringHand, rig.leftSpringUp, rig.leftSpringDown})
    EXPECT_TRUE(h->useSpring());
  EXPECT_FALSE(rig.rightSpringUp->useSpring() || rig.rightSpringDown->useSpring()) << "the cracked leg stays limp";
  EXPECT_TRUE(ui->results.empty()) << "alive";
}

TEST_F(FrameTest, DeathWaitsForTheBodyToRestAndEndsOnce) {
  Build();
  player->spineRB->SetVelocity({0, -6, 0});
  host.RunFrame();
  ASSERT_TRUE(player->isFalling);
  player->health = 0;
  // The frame before ran physics, which changes the spine's speed, so it is set again. With health
  // at 0 this frame must still see a moving body.
  player->spineRB->SetVelocity({0, -6, 0});
  host.RunFrame();
  EXPECT_TRUE(ui->results.empty()) << "not dead while still moving";
  player->spineRB->SetVelocity({});
  // Three frames rather than one: if the end were reported on each frame at rest, the list would
  // hold more than one result.
  Frames(3);
  ASSERT_EQ(ui->results.size(), 1u);
  EXPECT_EQ(ui->results[0].status, "Die");
  EXPECT_EQ(engine().time().timeScale(), 0);
  EXPECT_EQ(events.Count(ClimbEventKind::Outcome), 1);
}

TEST_F(FrameTest, HeightIsClampedToTheRockAndTimeStandsStillWhenPaused) {
  Build({.spine = {0, 3, 0}});
  Frames(2);
  // The height is the spine's y plus 0.62, so a spine at 3 reads 3.62.
  EXPECT_NEAR(player->GetCurrentHeight(), 3.62f, 0.01f);
  EXPECT_EQ(rig.meter->text, "3.62m");
  // Far above the rock: the label stops at its height.
  player->rockHeight = 2;
  // Lowering the rock to 2 puts the climber above its top. Only the shown height is cut to 2.00m;
  // the best height was taken earlier and keeps 3.62.
  host.RunFrame();
  EXPECT_EQ(rig.meter->text, "2.00m");
  EXPECT_NEAR(player->GetMaxHeight(), 3.62f, 0.01f) << "the best height never drops";
  const float before = player->GetPlayTime();
  // Build runs one frame itself; with the two and the one above that makes four frames of 1/30 s.
  EXPECT_NEAR(before, 4.0f / 30, 1e-4f);
  engine().time().SetTimeScale(0);
  Frames(5);
  EXPECT_FLOAT_EQ(player->GetPlayTime(), before);
  engine().time().SetTimeScale(1);
  // The timer label is compared only after a running frame, so it shows the play time that this
  // frame has just added to.
  host.RunFrame();
  EXPECT_EQ(rig.timer->text, PlayerController::FormatSeconds(player->GetPlayTime()));
  // Below the ground: never less than 0.
  player->rockHeight = 30;
  player->spineTransform = &rig.dustEmitter->transform();  // any node below the offset
  // With the offset of 0.62 this node would read -4.38, which the label has to show as 0.00m. The
  // rock is back at 30, so the upper limit plays no part.
  rig.dustEmitter->transform().SetPosition({0, -5, 0});
  host.RunFrame();
  EXPECT_EQ(rig.meter->text, "0.00m");
}

TEST_F(FrameTest, ShakeCountsFramesEvenWhilePausedThenResetsTheCamera) {
  // The two rows differ by 0.05 in intensity and by 5 in frames, which makes one frame for each
  // 0.01.
  struct Case {
    float intensity;
    int frames;
  } cases[] = {{0.051f, 6}, {0.101f, 11}};
  Build();
  // Time is stopped before the first shake, so a shake driven by scaled time would not end and the
  // frame counts would fail.
  engine().time().SetTimeScale(0);
  for (const Case& c : cases) {
    player->DoShake(c.intensity);
    int shaken = 0;
    // The cap of 100 turns a shake that does not end into a failed count instead of a test that
    // hangs.
    while (player->shaking && shaken < 100) {
      host.RunFrame();
      // The frame that ends the shake also puts the camera back, so it is neither counted nor
      // checked for an offset.
      if (player->shaking) {
        ++shaken;
        EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
        EXPECT_LE(std::abs(camera->transform().position().x), 0.2f);
      }
    }
    EXPECT_EQ(shaken, c.frames) << c.intensity;
    EXPECT_EQ(camera->transform().position(), (Vec3{0, player->originalPos.y, -10}));
  }
}

TEST_F(FrameTest, HandsGetReadyOnTheFirstFrameThatDoesNotSpeedUpOnceBetweenJumps) {
  Build();
  ASSERT_TRUE(rig.leftHand->isActive) << "at rest on the first frame";
  // Build's own frame has already made the hands ready. Both the readiness and the flags that
  // remember it are cleared, or HandsActivation would leave the hands alone.
  rig.leftHand->isActive = rig.rightHand->isActive = false;
  player->lefthandWasActive = player->righthandWasActive = false;
  player->oldvelocity = 1;
  player->spineRB->SetVelocity({0, 2, 0});
  // HandsActivation is called directly rather than through a frame, so physics cannot change the
  // speed between these steps. The spine moves at 2 against a remembered 1, which counts as
  // speeding up.
  player->HandsActivation();
  EXPECT_FALSE(rig.leftHand->isActive) << "still speeding up";
  player->oldvelocity = 2;
  player->HandsActivation();
  EXPECT_TRUE(rig.leftHand->isActive && rig.rightHand->isActive) << "as fast as before counts as not speeding up";
  // Dropped (a time-out), the hand is not made ready again until a jump resets its flag.
  rig.leftHand->Drop();
  player->HandsActivation();
  EXPECT_FALSE(rig.leftHand->isActive);
  // This clears the flag that Drop left set, so the next HandsActivation may make the hand ready
  // again.
  player->DeactivateLeftHand();
  player->HandsActivation();
  EXPECT_TRUE(rig.leftHand->isActive);
}

TEST(PlayClock, AnHourOrADayOfFramesAddsUpToItself) {
  // At 30 frames a second these are 108,000 and 2,592,000 additions. The carry passed along with
  // the total has to keep what a single float would round away.
  for (const int seconds : {3600, 86400}) {
    GuardedFloat total = 0, carry = 0;
    const float dt = 1.0f / 30;
    for (int frame = 0; frame < seconds * 30; ++frame) PlayerController::AddPlayTime(total, carry, dt);
    // Within a float step of the exact sum; a plain float sum was 4.9 s off after an hour.
    const double exact = static_cast<double>(dt) * seconds * 30;
    // The bound grows with the sum: about 0.0007 s after an hour and 0.017 s after a day. The
    // exact value uses the same float dt, so the rounding of 1/30 itself does not count as drift.
    EXPECT_NEAR(total, exact, exact * 2e-7) << seconds;
  }
}

}  // namespace
}  // namespace crux::testing
