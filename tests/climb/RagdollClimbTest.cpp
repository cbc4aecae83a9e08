#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "climber/ClimbRules.h"
#include "climber/PlayerController.h"
#include "climber/RagdollDef.h"
#include "support/TestClimb.h"

// The climb's rules as the game plays them: the real climber on the real ragdoll, headless.
namespace crux::testing {
namespace {

// The rock's holds are spaced by this: a full pull down from a hang with both feet on a ledge.
constexpr float kMinFullPullApex = 1.2f;

TEST(RagdollClimb, FullPullDownJumpsTheHandsToTheNextHold) {
  const ReachResult full = MeasureReach({.horizontal = 0, .vertical = -1});
  ASSERT_TRUE(full.jumped);
  EXPECT_TRUE(full.handsLetGo);
  EXPECT_FLOAT_EQ(full.impulse.y, 1.8f * GameRagdoll().groundKoeff);
  EXPECT_GE(full.left.apexDy, kMinFullPullApex);
  EXPECT_GE(full.right.apexDy, kMinFullPullApex);
  EXPECT_LE(full.left.apexDy, 1.8f);
  EXPECT_NEAR(full.left.apexDx, 0, 0.15f);

  const ReachResult half = MeasureReach({.horizontal = 0, .vertical = -0.5f});
  ASSERT_TRUE(half.jumped);
  EXPECT_LT(half.left.apexDy, 0.6f * full.left.apexDy);
}

TEST(RagdollClimb, SidewaysPullThrowsTheOtherWay) {
  const ReachResult right = MeasureReach({.horizontal = 1, .vertical = 0});
  ASSERT_TRUE(right.jumped);
  EXPECT_LT(right.impulse.x, 0);
  EXPECT_LT(right.left.sideReach + right.right.sideReach, -2 * 0.8f);
  const ReachResult left = MeasureReach({.horizontal = -1, .vertical = 0});
  EXPECT_NEAR(left.left.sideReach, -right.right.sideReach, 0.05f);  // the rig is mirrored
}

// Pushing counts the feet that are not cracked, grounded or not: hanging by the hands alone jumps
// as hard as standing, and each working foot gives its own share, so one foot's full pull is two
// feet's half pull, impulse and flight alike.
TEST(RagdollClimb, PushCountsWorkingFeetOneFootHalvesIt) {
  const ReachResult hanging = MeasureReach({.ledge = false});
  ASSERT_TRUE(hanging.jumped);
  EXPECT_TRUE(hanging.handsLetGo);
  EXPECT_FLOAT_EQ(hanging.impulse.y, 1.8f * GameRagdoll().groundKoeff);
  const ReachResult oneFoot = MeasureReach({.leftFootCracked = true});
  ASSERT_TRUE(oneFoot.jumped);
  EXPECT_TRUE(oneFoot.handsLetGo);
  EXPECT_FLOAT_EQ(oneFoot.impulse.y, 0.9f * GameRagdoll().groundKoeff);
  const ReachResult halfPull = MeasureReach({.vertical = -0.5f});
  ASSERT_TRUE(halfPull.jumped);
  EXPECT_FLOAT_EQ(oneFoot.impulse.y, halfPull.impulse.y);
  const ReachResult full = MeasureReach({});
  auto rise = [](const ReachResult& r) { return std::max(r.left.apexDy, r.right.apexDy); };
  EXPECT_LT(rise(oneFoot), 0.6f * rise(full)) << "a cracked foot's full pull is no full throw";
}

// A hand that closes on a hold anywhere in its flight, while still within reach of it and ready
// (once the body stops speeding up), keeps its grip for its whole grip time: the grip stops the
// body's momentum, and the body is light enough for that stop to stay under the break force. A
// sideways throw is caught by the leading hand, the one the throw carries toward the next hold.
struct Pull {
  const char* what;
  ReachCase jump;
  bool left;
};

// Test listings and failures name the pull by its words.
void PrintTo(const Pull& p, std::ostream* os) { *os << p.what; }

class RagdollClimbCatch : public ::testing::TestWithParam<Pull> {};

// "full pull down, right hand" runs as Pulls/RagdollClimbCatch.HandCatchingInFlightKeepsItsGrip/FullPullDownRightHand.
std::string PullName(const ::testing::TestParamInfo<Pull>& info) {
  std::string name;
  bool wordStart = true;
  for (const char* c = info.param.what; *c; ++c) {
    const unsigned char ch = static_cast<unsigned char>(*c);
    if (!std::isalnum(ch)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(ch)) : *c;
    wordStart = false;
  }
  return name;
}

TEST_P(RagdollClimbCatch, HandCatchingInFlightKeepsItsGrip) {
  const Pull& p = GetParam();
  int caught = 0;
  for (int frame : {1, 2, 3, 4, 6, 8, 12, 16, 20, 25, 30}) {
    const CatchResult r = MeasureCatch({.jump = p.jump, .catchFrame = frame, .left = p.left});
    if (!r.caught) continue;  // not ready yet, or fallen out of reach by then
    ++caught;
    EXPECT_EQ(r.breaks, 0) << p.what << ", caught " << frame << " frames after the release";
    EXPECT_FLOAT_EQ(r.heldSeconds, r.gripSeconds) << p.what << ", caught " << frame << " frames after the release";
    EXPECT_LT(r.maxGripForce, kGripBreakForce) << p.what;
  }
  EXPECT_GE(caught, 3) << p.what;  // the hand is in reach for a while, not only at the release
}

INSTANTIATE_TEST_SUITE_P(
    Pulls, RagdollClimbCatch,
    ::testing::Values(Pull{"full pull down", {.horizontal = 0, .vertical = -1}, true},
                      Pull{"full pull down, right hand", {.horizontal = 0, .vertical = -1}, false},
                      Pull{"half pull down", {.horizontal = 0, .vertical = -0.5f}, true},
                      Pull{"full pull right, thrown left", {.horizontal = 1, .vertical = 0}, true},
                      Pull{"full pull left, thrown right", {.horizontal = -1, .vertical = 0}, false}),
    PullName);

TEST(RagdollClimb, TwoHandHangHoldsForTheLongestGrip) {
  TestClimb sim({.ledge = false, .handsRating = 4});
  const Vec3 start = sim.Position(BodyPart::LHand);
  sim.Seconds(3.75f);
  EXPECT_TRUE(sim.Holding(true));
  EXPECT_TRUE(sim.Holding(false));
  EXPECT_EQ(sim.GripBreaks(), 0);
  EXPECT_LT(sim.MaxGripForce(), kGripBreakForce);
  EXPECT_FALSE(sim.Falling());
  // Settled, not jittering: the hand hangs within the slack and the stretch, nearly still.
  EXPECT_LT(Length(sim.Position(BodyPart::LHand) - start), 0.1f);
  EXPECT_LT(Length(sim.SpineVelocity()), 0.1f);
}

TEST(RagdollClimb, OneHandHangDoesNotTear) {
  TestClimb sim({.ledge = false, .handsRating = 4});
  sim.Seconds(1);
  sim.Drop(false);
  sim.Seconds(3);
  EXPECT_TRUE(sim.Holding(true));
  EXPECT_EQ(sim.GripBreaks(), 0);
}

TEST(RagdollClimb, StandsOnALedgeWithoutSliding) {
  TestClimb sim({.gripLeft = false, .gripRight = false});
  const Vec3 start = sim.Position(BodyPart::Pelvis);
  sim.Seconds(5);
  EXPECT_TRUE(sim.Grounded(true));
  EXPECT_TRUE(sim.Grounded(false));
  EXPECT_LT(Length(sim.Position(BodyPart::Pelvis) - start), 0.05f);
}

// After a jump the feet stand where they are on the rock once it has cooled down, and not where
// the jump threw them off it: no jump starts in the air.
TEST(RagdollClimb, FeetStandAfterAJumpOnlyOnTheRock) {
  struct Case {
    const char* what;
    float horizontal, vertical;
    bool onRock;  // where the feet are once the jump has cooled down
  } cases[] = {{"a hop back onto the ledge", 0, -0.2f, true}, {"thrown off the ledge's side", 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestClimb sim({.ledgeHalfWidth = 0.3f});
    sim.Seconds(1);
    sim.Press(c.horizontal, c.vertical);
    sim.Seconds(0.3f);
    sim.Release();
    sim.Frame();
    ASSERT_EQ(sim.JumpsMade(), 1);
    EXPECT_FALSE(sim.Holding(true) || sim.Holding(false)) << "the jump lets go";
    sim.Seconds(kJumpCooldown + 0.2f);
    for (bool left : {true, false}) {
      ASSERT_EQ(sim.FootTouchesRock(left), c.onRock) << "the case shows what it means to";
      EXPECT_EQ(sim.Grounded(left), c.onRock);
    }
    sim.Press(0, -0.2f);
    sim.Seconds(0.3f);
    sim.Release();
    sim.Frame();
    EXPECT_EQ(sim.JumpsMade(), c.onRock ? 2 : 1);
  }
}

// Neither holding nor standing, a climber whose body rests on the rock (wedged in a chimney, both
// grips run out, the feet off the rock) jumps again; one in the air, falling or held still away
// from the rock does not.
TEST(RagdollClimb, AClimberRestingOnTheRockByItsBodyJumps) {
  // Against the climber's back, from the hips to the shoulders.
  const RockBlock back{.center = {0, 1.2f, 0.25f}, .size = {0.5f, 0.6f, 0.6f}};
  struct Case {
    const char* name;
    bool held;  // spine and pelvis held where they are, as a body wedged between two walls is
    std::vector<RockBlock> rock;
    float seconds;  // from the start to the release
    bool jumps;
  } cases[] = {{"wedged", true, {back}, 0.6f, true},
               {"wedged, only just still", true, {back}, kRestingSeconds / 2, false},
               {"held still away from the rock", true, {}, 0.6f, false},
               {"falling", false, {}, 0.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestClimb climb({.ledge = false, .gripLeft = false, .gripRight = false, .blocks = c.rock});
    if (c.held) {
      climb.player().spineRB->SetConstraints(kFreezeAll);
      climb.player().pelvisRB->SetConstraints(kFreezeAll);
    }
    climb.Press(0, -1);
    climb.Seconds(c.seconds);
    ASSERT_FALSE(climb.Grounded(true) || climb.Grounded(false) || climb.Holding(true) || climb.Holding(false));
    EXPECT_EQ(climb.player().AirCheck(), !c.jumps);
    climb.Release();
    climb.Frames(2);
    EXPECT_EQ(climb.JumpsMade(), c.jumps ? 1 : 0);
  }
}

// Strikes take the spine's speed of the frame before: a real fall may crack a bone (7 m/s), a
// small hop may not. The light body keeps its lift for the first part of a fall and strikes
// slower than a heavy one from the same height, so the real fall here is 4 m, not 3.
constexpr float kRealFall = 4.0f;  // 7.8 m/s; 3 m strikes at 6.6
TEST(RagdollClimb, DropHeightSetsTheStrikeSpeed) {
  const auto fastest = [](float drop) {
    TestClimb sim({.ledgeDrop = drop, .gripLeft = false, .gripRight = false});
    sim.Seconds(3);
    float v = 0;
    for (const Strike& s : sim.Strikes()) v = std::max(v, s.speed);
    return v;
  };
  EXPECT_GE(fastest(kRealFall), 7);
  EXPECT_LT(fastest(kRealFall), 8.5f);
  EXPECT_LT(fastest(1), 7);
}

// Replays and the autopilot need the same inputs to give the same run, from the held start.
TEST(RagdollClimb, SameRunTwiceIsBitIdentical) {
  const auto run = [] {
    TestClimb sim({.holdPelvis = true});
    const Vec3 start = sim.Position(BodyPart::Spine);
    sim.Seconds(0.5f);
    sim.Press(0.4f, -0.9f);
    sim.Seconds(0.8f);
    sim.Release();
    sim.Seconds(1.5f);
    std::array<Vec3, kBodyPartCount + 1> out;
    for (int p = 0; p < kBodyPartCount; ++p) out[p] = sim.Position(static_cast<BodyPart>(p));
    out[kBodyPartCount] = start;
    return out;
  };
  const auto a = run(), b = run();
  EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(a)), 0);
  EXPECT_GT(Length(a[static_cast<int>(BodyPart::Spine)] - a[kBodyPartCount]), 0.5f) << "it jumped";
}

// The limbs follow the stick within a few frames and settle without swinging past the target.
TEST(RagdollClimb, LimbsAnswerTheStickWithoutOvershoot) {
  TestClimb sim({.holdPelvis = true, .gripLeft = false, .gripRight = false});
  sim.Seconds(0.5f);
  sim.Press(1, 1);  // arms down from the hold to 80, right thigh out
  float overshoot = 0;
  for (int f = 0; f < 45; ++f) {
    sim.Frame();
    overshoot = std::max(overshoot, 80 - sim.Angle(SpringHinge::LeftHand));
  }
  EXPECT_NEAR(sim.Target(SpringHinge::LeftHand), 80, 1);
  EXPECT_NEAR(sim.Angle(SpringHinge::LeftHand), 80, 12);
  EXPECT_NEAR(sim.Angle(SpringHinge::RightUp), sim.Target(SpringHinge::RightUp), 12);
  EXPECT_LT(overshoot, 10);
}

}  // namespace
}  // namespace crux::testing
