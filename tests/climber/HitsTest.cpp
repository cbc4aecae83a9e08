// Strikes, cracked bones and heals: the rules called directly, and falls with the real physics.

#include <gtest/gtest.h>

#include <limits>

#include "ClimbTestKit.h"
#include "common/DateTime.h"

namespace crux::testing {
namespace {

using HitsTest = ClimbTest;

TEST_F(HitsTest, DamageAndCrackThresholds) {
  // Damage is half the speed, and only above 1: 1.01 costs 0.505 and 7 costs 3.5. A speed of 10
  // costs 5, which would take a health of 3 to -2, so it stops at 0. The crack roll begins at
  // exactly 7.
  struct Case {
    float speed;
    float health;  // before
    float after;
    bool rolls;  // a crack is rolled (and the camera shakes)
  } cases[] = {
      {1.0f, 150, 150, false},  // exactly 1: nothing
      {1.01f, 150, 149.495f, false},  // just over 1 already hurts
      {1.5f, 150, 149.25f, false}, {6.99f, 150, 146.505f, false},
      {7.0f, 150, 146.5f, true},   {10, 3, 0, true},  // clamped at 0, not negative
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    player->health = c.health;
    // The rows share one climber, so what an earlier strike left behind is cleared first.
    player->shaking = false;
    player->shakeIntensity = 0;
    // With a chance of 1 a roll succeeds, so the cracked flag shows whether a roll was made at
    // all.
    player->bonecrackChance = 1;
    rig.leftHand->cracked = false;
    audio->plays.clear();
    // TakeHit takes the speed of the strike from oldvelocity, which is why the rules can be tested
    // without a collision.
    player->oldvelocity = c.speed;
    player->TakeHit(BodyPart::LForeArm);
    EXPECT_NEAR(player->health, c.after, 1e-4f);
    // The health is also written to the climber's record, and the bar shows it as a share of the
    // maximum of 150.
    EXPECT_NEAR(Climber().health, c.after, 1e-4f);
    EXPECT_NEAR(rig.healthBar->fillAmount(), c.after / 150, 1e-5f);
    EXPECT_EQ(rig.leftHand->cracked, c.rolls);
    EXPECT_EQ(player->shaking, c.rolls);
    if (c.rolls) {
      // These are the two intensities whose length FrameTest checks, so a strike shakes the camera
      // for 6 to 11 frames.
      EXPECT_GE(player->shakeIntensity, 0.051f);
      EXPECT_LE(player->shakeIntensity, 0.101f);
    }
    const bool hurt = c.speed > 1;
    EXPECT_EQ(audio->On(*rig.hitsound).size(), hurt ? 1u : 0u);
    EXPECT_EQ(audio->On(*rig.fallsound).size(), hurt ? 1u : 0u);
  }
  EXPECT_FALSE(Climber().hitTime.empty());
  EXPECT_TRUE(ParseDateTime(Climber().hitTime).has_value());
  // What was saved is what the next scene reads.
  XML fresh;
  // A second XML object loads the saved data, so these checks fail if the strikes changed only the
  // record in memory. The last row left the health at 0 and the left arm cracked; a strike on the
  // forearm is stored as LHandBone.
  fresh.Load();
  EXPECT_FLOAT_EQ(fresh.rocksxml.people[0].health, 0);
  EXPECT_TRUE(fresh.rocksxml.people[0].LHandBone);
}

TEST_F(HitsTest, CrackDrawAgainstTheChanceAndAlreadyCrackedBonesAreNotRolledAgain) {
  Build({.climber = [](People& p) { p.bonesRating = 4; }});
  // A bone rating of 4 gives a chance of 0.2, the value that the seeds below are chosen around.
  ASSERT_NEAR(player->bonecrackChance, 0.2f, 1e-6f);
  // Find seeds whose first draw is just under and just over the chance.
  auto firstDraw = [](std::uint64_t seed) {
    // The same seed gives the same draws again, so a seed found here can be replayed right before
    // a strike.
    Random::Seed(seed);
    return Random::Value();
  };
  // Zero stands for not found yet, which is why the search starts at seed 1.
  std::uint64_t under = 0, over = 0;
  for (std::uint64_t s = 1; (!under || !over) && s < 10000; ++s) {
    const float r = firstDraw(s);
    // The bands reach only 0.05 to either side of 0.2, so the two strikes together pin the chance
    // closely.
    if (!under && r > 0.15f && r <= 0.2f) under = s;
    if (!over && r > 0.2f && r < 0.25f) over = s;
  }
  ASSERT_TRUE(under && over);
  // A speed of 8 is above the crack limit of 7 and costs 4 health per strike.
  player->oldvelocity = 8;
  // Busy voice sources draw no clip, so the roll is the strike's first draw.
  audio->playing[rig.hitsound->Id().index] = audio->playing[rig.fallsound->Id().index] = true;
  // The draw that fails has to come first, since a bone once cracked is not rolled again.
  Random::Seed(over);
  player->TakeHit(BodyPart::RCalf);
  EXPECT_FALSE(rig.rFootCollision->cracked);
  // The first strike has used up a draw, so the generator is seeded anew.
  Random::Seed(under);
  player->TakeHit(BodyPart::RCalf);
  EXPECT_TRUE(rig.rFootCollision->cracked);
  EXPECT_EQ(rig.rfootIcon->color, kCrackedRed);
  EXPECT_FALSE(rig.rightSpringUp->useSpring() || rig.rightSpringDown->useSpring());
  EXPECT_FALSE(rig.rightSpringUp->useLimits() || rig.rightSpringDown->useLimits());
  EXPECT_TRUE(Climber().RFootBone);
  EXPECT_EQ(xml->rocksxml.cracks, 1);
  EXPECT_EQ(events.Count(ClimbEventKind::Crack), 1);
  EXPECT_EQ(events.Of(ClimbEventKind::Crack)[0].bone, "RFootBone");

  // Again on the cracked leg: health and a shake, no crack sound, no count.
  const auto cracksBefore = audio->On(*rig.sound).size();
  const float health = player->health;
  // The shake of the earlier strike is cleared so that the check below sees a new one.
  player->shaking = false;
  player->TakeHit(BodyPart::RFoot);
  EXPECT_FLOAT_EQ(player->health, health - 4);
  EXPECT_TRUE(player->shaking);
  EXPECT_EQ(audio->On(*rig.sound).size(), cracksBefore);
  EXPECT_EQ(xml->rocksxml.cracks, 1);
}

TEST_F(HitsTest, TheRecordStillSavesAfterACrackOnAFullCountOrAHitAtAClockOutOfRange) {
  Build();
  // One more crack would overflow the int, so the count must stay where it is.
  xml->rocksxml.cracks = std::numeric_limits<int>::max();
  player->bonecrackChance = 1;
  player->oldvelocity = 20;
  // The year 10000 does not fit a date with a four-digit year, so the strike is stored with the
  // last second of 9999. The call returns the clock used before, which is needed to put it back.
  const WallClock previous = SetWallClock([] { return DateTime{10000, 1, 1, 0, 0, 0}; });
  player->TakeHit(BodyPart::RCalf);
  // The clock is restored before the first ASSERT, because a failed ASSERT leaves the test at once
  // and would keep this clock in place for later tests.
  SetWallClock(previous);
  ASSERT_TRUE(rig.rFootCollision->cracked);
  EXPECT_EQ(xml->rocksxml.cracks, std::numeric_limits<int>::max()) << "the count stops rather than wraps";
  EXPECT_EQ(Climber().hitTime, "12/31/9999 23:59:59");
  EXPECT_TRUE(xml->Save());
}

TEST_F(HitsTest, StrikesOnTheTrunkCostHealthAndCrackNothing) {
  Build();
  player->bonecrackChance = 1;
  // At 20 each strike costs 10, so three of them take the health from 150 to 120. The speed is
  // well above 7 and the chance is 1, so a limb struck like this would crack.
  player->oldvelocity = 20;
  for (BodyPart p : {BodyPart::Pelvis, BodyPart::Spine, BodyPart::Head}) player->TakeHit(p);
  EXPECT_FLOAT_EQ(player->health, 120);
  EXPECT_FALSE(rig.leftHand->cracked || rig.rightHand->cracked || rig.lFootCollision->cracked ||
               rig.rFootCollision->cracked);
  EXPECT_EQ(xml->rocksxml.cracks, 0);
  EXPECT_EQ(events.Count(ClimbEventKind::Hit), 3);
  // A busy voice source stays busy: the next strike is silent there.
  audio->plays.clear();
  // Marking the source as playing stands in for a clip that has not ended. The other source is
  // left free, to show that each is judged on its own.
  audio->playing[rig.hitsound->Id().index] = true;
  player->TakeHit(BodyPart::Head);
  EXPECT_TRUE(audio->On(*rig.hitsound).empty());
  EXPECT_EQ(audio->On(*rig.fallsound).size(), 1u);
  // The three strikes on the trunk and this one make four; a silent source does not hold back the
  // dust.
  EXPECT_EQ(dust->Emitted(), 4) << "one puff per strike";
  EXPECT_FLOAT_EQ(dust->emissions.back().at.z, -5);
}

TEST_F(HitsTest, HealNowMendsEveryLimbAndRestartsTheBestHeight) {
  Build({.climber = [](People& p) {
    p.LHandBone = p.RFootBone = true;
    p.health = 20;
  }});
  // The frames give a best height above 0, so that its restart can be seen after the heal.
  Frames(2);
  ASSERT_GT(player->GetMaxHeight(), 0);
  player->HealPlayerNow();
  EXPECT_FLOAT_EQ(player->health, player->maxhealth);
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), 1);
  EXPECT_FLOAT_EQ(player->GetMaxHeight(), 0);
  EXPECT_FALSE(rig.leftHand->cracked || rig.rFootCollision->cracked);
  EXPECT_EQ(rig.lhandMeter->color, kHealedHandMeter);
  EXPECT_EQ(rig.rhandMeter->color, kHealedHandMeter);
  EXPECT_FLOAT_EQ(rig.lhandMeter->fillAmount(), 0);
  EXPECT_EQ(rig.rfootIcon->color, kHealedFootIcon);
  // The loop covers the hinges of healthy limbs as well, so a heal that switched one of them off
  // would also fail.
  for (HingeJoint* h : Hinges()) EXPECT_TRUE(h->useSpring() && h->useLimits());
  EXPECT_FALSE(Climber().LHandBone || Climber().RFootBone);
  EXPECT_FLOAT_EQ(Climber().health, Climber().maxhealth);
  XML fresh;
  fresh.Load();
  EXPECT_FALSE(fresh.rocksxml.people[0].LHandBone);
}

// Falls with the real physics: the rig is let go above the rock floor.
TEST_F(HitsTest, AFallFromHeightCostsHealthAndEndsAtRest) {
  // With the pelvis not held the whole body can drop, unlike in the tests that set the spine's
  // speed by hand.
  Build({.spine = {0, 3.5f, 0}, .holdPelvis = false});
  // No draw can fall under a negative chance, so no limb cracks and goes limp during this landing.
  player->bonecrackChance = -1;  // this one is about health
  host.RunUntil([&] { return player->isFalling; }, 60);
  ASSERT_TRUE(player->isFalling);
  EXPECT_FALSE(rig.force->enabled());
  // The wait also returns when its 300 frames run out, so the result is checked again after it.
  host.RunUntil([&] { return !player->isFalling; }, 300);
  EXPECT_FALSE(player->isFalling) << "came to rest";
  EXPECT_LT(player->health, 150);
  EXPECT_GT(player->health, 100);
  EXPECT_FLOAT_EQ(Climber().health, player->health);
  EXPECT_GE(events.Count(ClimbEventKind::Hit), 1);
  // Contacts at a speed of 1 or less cost nothing and must not be reported as strikes.
  for (const ClimbEvent& e : events.Of(ClimbEventKind::Hit)) EXPECT_GT(e.speed, 1);
  EXPECT_EQ(events.Count(ClimbEventKind::FallEnd), 1);
  EXPECT_TRUE(ui->results.empty());
}

TEST_F(HitsTest, AHardLandingCracksALimbThatThenHangsLimpAndIgnoresTheStick) {
  // The body starts higher than in the test before so that a limb lands fast enough to crack.
  Build({.spine = {0, 6, 0}, .holdPelvis = false});
  player->bonecrackChance = 1;
  host.RunUntil([&] { return !events.Of(ClimbEventKind::Crack).empty(); }, 120);
  const auto cracks = events.Of(ClimbEventKind::Crack);
  ASSERT_FALSE(cracks.empty()) << "a limb struck at 7 m/s or more";
  // A strike counts here only if it meets both conditions, a part with a bone at risk and a speed
  // of 7 or more. A hard strike on the trunk alone would not explain the crack.
  bool hardLimbStrike = false;
  for (const ClimbEvent& hit : events.Of(ClimbEventKind::Hit))
    hardLimbStrike = hardLimbStrike || (BoneAtRiskOf(hit.part) != BoneAtRisk::None && hit.speed >= 7);
  EXPECT_TRUE(hardLimbStrike);
  host.RunUntil([&] { return !player->isFalling; }, 300);
  ASSERT_FALSE(player->isFalling);

  // The cracked flags are copied when the table is filled, so this has to come after the body is
  // at rest.
  struct Limb {
    bool cracked;
    HingeJoint* a;
    HingeJoint* b;
  } limbs[] = {{rig.leftHand->cracked, rig.leftSpringHand, rig.leftSpringForehand},
               {rig.rightHand->cracked, rig.rightSpringHand, rig.rightSpringForehand},
               {rig.lFootCollision->cracked, rig.leftSpringUp, rig.leftSpringDown},
               {rig.rFootCollision->cracked, rig.rightSpringUp, rig.rightSpringDown}};
  std::vector<float> targets;
  // The targets are noted before the stick moves, in the same order as the limbs, so one index
  // serves both lists.
  for (const Limb& l : limbs) targets.push_back(l.a->spring().targetPosition);
  // Aim with the stick full down and right for a second.
  player->isControlled = true;
  // The axes are set under the joystick's own names, so the input takes the same path as a real
  // stick.
  Input::SetAxis(rig.joystick->m_HorizontalVirtualAxis, 1);
  Input::SetAxis(rig.joystick->m_VerticalVirtualAxis, -1);
  Seconds(1);
  int cracked = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Limb& l = limbs[i];
    SCOPED_TRACE(i);
    if (l.cracked) {
      ++cracked;
      EXPECT_FALSE(l.a->useSpring() || l.b->useSpring() || l.a->useLimits() || l.b->useLimits());
      EXPECT_FLOAT_EQ(l.a->spring().targetPosition, targets[i]) << "the stick does not move it";
    } else {
      EXPECT_TRUE(l.a->useSpring());
      EXPECT_NE(l.a->spring().targetPosition, targets[i]);
    }
  }
  // The limbs found cracked, the crack events and the saved count must agree, so no crack is
  // counted twice or left unrecorded.
  EXPECT_EQ(cracked, static_cast<int>(cracks.size()));
  EXPECT_EQ(xml->rocksxml.cracks, cracked);
}

}  // namespace
}  // namespace crux::testing
