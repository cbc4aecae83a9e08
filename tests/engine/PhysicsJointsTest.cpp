/*
 * Runs hinge and spring joints in small throwaway physics worlds and compares the simulated
 * angles, heights and forces with values worked out by hand. Two fixtures, a hanging rod and a
 * gripped block, build their whole world in the constructor, so the tests share no state. A test
 * steps the world until the joint has settled or been driven, then reads it through its id. Angles
 * are read in degrees while spring strength works per radian, which is why the expected sag is
 * converted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicsWorld.h"

namespace crux::physics {
namespace {

using testing::SecondsToSteps;
using testing::Steps;

// A forearm-sized rod hanging from a world hinge at its top end.
struct Pendulum {
  PhysicsWorld world;
  BodyId rod;
  JointId hinge;

  // def comes by value: the test chooses the spring and limits, while body and anchor are
  // overwritten here. The anchor is in the rod's own space, so half of the 0.3 height puts the
  // hinge at y = 1.15 above the centre at 1, and the rod hangs straight down at angle 0.
  explicit Pendulum(HingeDef def) {
    rod = world.CreateBody({.shapes = {{.shape = CapsuleShape{0.045f, 0.3f}}},
                            .mass = 1.5f,
                            .position = {0, 1, 0},
                            .linearDamping = 0.3f,
                            .angularDamping = 0.5f,
                            .canSleep = false});
    def.body = rod;
    def.anchor = {0, 0.15f, 0};
    hinge = world.CreateHinge(def);
  }
};

TEST(PhysicsHingeTest, AngleGrowsCounterClockwiseAboutTheAxis) {
  struct Case {
    Vec3 axis;
    Vec3 torque;
    bool turnConnected;
    float sign;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 1}, false, +1},
      {{0, 0, 1}, {0, 0, -1}, false, -1},
      {{0, 0, -1}, {0, 0, 1}, false, -1},
      {{0, 0, 1}, {0, 0, 1}, true, -1},  // the connected body turning the same way reads negative
  };
  // The arm starts at x = 2 with its anchor at -1, so the hinge line starts at x = 1. Gravity is
  // off, which leaves the torque as the only cause of an angle. Multiplying by sign turns every
  // row into the same check: more than 1 degree the expected way.
  for (const Case& c : cases) {
    PhysicsWorld world({.gravity = {0, 0, 0}});
    const BodyId base = world.CreateBody({.shapes = {{.shape = BoxShape{}}}, .canSleep = false});
    const BodyId arm = world.CreateBody({.shapes = {{.shape = BoxShape{}}}, .position = {2, 0, 0}, .canSleep = false});
    const JointId hinge = world.CreateHinge({.body = arm, .connected = base, .anchor = {-1, 0, 0}, .axis = c.axis});
    for (int i = 0; i < 20; ++i) {
      world.AddTorque(c.turnConnected ? base : arm, c.torque);
      world.Step();
    }
    EXPECT_GT(c.sign * world.HingeAngle(hinge), 1.0f) << "axis z " << c.axis.z << " torque " << c.torque.z;
  }
}

TEST(PhysicsHingeTest, SpringReachesAndHoldsTargetAgainstGravity) {
  Pendulum p({.useSpring = true, .spring = {150, 5, 60}});
  Steps(p.world, SecondsToSteps(2));
  // Gravity's torque on the rod at 60° (1.5 kg × 9.81 × 0.15 m × sin 60°) sags it by 1.9/150 rad.
  const float sag = 1.5f * 9.81f * 0.15f * std::sin(60 * kDegToRad) / 150 / kDegToRad;
  // The sag is 1.91 / 150 = 0.0127 rad, or 0.73°, so about 59.27° is expected. The tolerance is
  // smaller than the sag, so a spring resting exactly on 60° would fail.
  EXPECT_NEAR(p.world.HingeAngle(p.hinge), 60 - sag, 0.5f);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < SecondsToSteps(1); ++i) {
    p.world.Step();
    lo = std::min(lo, p.world.HingeAngle(p.hinge));
    hi = std::max(hi, p.world.HingeAngle(p.hinge));
  }
  EXPECT_LT(hi - lo, 0.2f);
  EXPECT_EQ(p.world.HingeSpring(p.hinge), (JointSpring{150, 5, 60}));
}

TEST(PhysicsHingeTest, LimpWithSpringAndLimitsOffAndRecoversWhenSwitchedOn) {
  Pendulum p({.useSpring = true, .spring = {150, 5, 60}, .useLimits = true, .limits = {-10, 45}});
  Steps(p.world, SecondsToSteps(2));
  EXPECT_NEAR(p.world.HingeAngle(p.hinge), 45, 1.5f) << "the limit stops the spring short of its target";

  p.world.SetHingeUseSpring(p.hinge, false);
  p.world.SetHingeUseLimits(p.hinge, false);
  EXPECT_EQ(p.world.HingeSpring(p.hinge), (JointSpring{150, 5, 60})) << "switching off keeps the record";
  // Swing the rod up: free, it goes far past the old limit.
  float highest = -1e9f;
  for (int i = 0; i < SecondsToSteps(1); ++i) {
    // 10 N·m outdoes gravity, which pulls back with at most 1.5 × 9.81 × 0.15 = 2.2 N·m. After ten
    // steps the rod coasts on to its peak.
    if (i < 10) p.world.AddTorque(p.rod, {0, 0, 10});
    p.world.Step();
    highest = std::max(highest, p.world.HingeAngle(p.hinge));
  }
  EXPECT_GT(highest, 90);
  Steps(p.world, SecondsToSteps(6));
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < SecondsToSteps(1); ++i) {
    p.world.Step();
    lo = std::min(lo, p.world.HingeAngle(p.hinge));
    hi = std::max(hi, p.world.HingeAngle(p.hinge));
  }
  // The rod may still be swinging, so one reading could lie anywhere in its arc; the middle of the
  // extremes is what has to be at 0.
  EXPECT_NEAR((lo + hi) / 2, 0, 1) << "limp, it swings about straight down";

  // No values are passed again: the joint has to take up the spring and limits it was created
  // with.
  p.world.SetHingeUseSpring(p.hinge, true);
  p.world.SetHingeUseLimits(p.hinge, true);
  Steps(p.world, SecondsToSteps(2));
  EXPECT_NEAR(p.world.HingeAngle(p.hinge), 45, 1.5f);
}

// A 2 kg block held from its top by a grip-like spring joint to the world or to a static rock.
struct Grip {
  PhysicsWorld world;
  BodyId block;
  BodyId rock;
  JointId joint;

  // Without toRock, rock stays a default id, and passing that as connected ties the joint to the
  // world. The anchor is the block's top face at y = 2.1, clear of the rock's underside at 2.3.
  // Block and joint carry different userData, so a break event shows whose number it reports.
  explicit Grip(bool toRock, bool gravity = true, float damper = 0.2f)
      : world({.gravity = gravity ? Vec3{0, -9.81f, 0} : Vec3{}}) {
    block = world.CreateBody({.shapes = {{.shape = BoxShape{{0.05f, 0.1f, 0.05f}}}},
                              .mass = 2,
                              .position = {0, 2, 0},
                              .canSleep = false,
                              .userData = 7});
    if (toRock) {
      rock = world.CreateBody({.type = BodyType::Static,
                               .shapes = {{.shape = BoxShape{{1, 0.2f, 1}}}},
                               .position = {0, 2.5f, 0},
                               .layer = kRockLayer});
    }
    joint = world.CreateSpringJoint({.body = block,
                                     .connected = rock,
                                     .anchor = {0, 0.1f, 0},
                                     .maxDistance = 0.02f,
                                     .spring = 12000,
                                     .damper = damper,
                                     .breakForce = 700,
                                     .userData = 42});
  }
};

TEST(PhysicsSpringJointTest, HoldsAHangingBodyWithinItsSlack) {
  for (const bool toRock : {false, true}) {
    Grip g(toRock);
    float lowest = 2, highest = 0;
    for (int i = 0; i < SecondsToSteps(3); ++i) {
      g.world.Step();
      // The first second is left out, so the extremes come from the bouncing that still goes on
      // later and not from the first fall alone.
      if (i > SecondsToSteps(1)) {
        lowest = std::min(lowest, g.world.Position(g.block).y);
        highest = std::max(highest, g.world.Position(g.block).y);
      }
    }
    // It falls through the slack and bounces on the spring with hardly any damping: down to
    // where the spring's energy matches the weight's plus the speed gained over the slack, back
    // up to where it started and never higher. The lowest point tells the spring acts as written.
    const float k = 12000, m = 2, g0 = 9.81f, slack = 0.02f;
    const float stretch = m * g0 / k;
    const float speed = std::sqrt(2 * g0 * slack);
    const float amplitude = std::sqrt(stretch * stretch + speed * speed * m / k);
    // With these numbers the stretch is 0.0016, the speed 0.63 and the amplitude 0.0083, so the
    // lowest point is about 1.9701. The spring then pulls with some 119 N, far below the 700 that
    // breaks it.
    EXPECT_NEAR(lowest, 2 - slack - stretch - amplitude, 0.0005f);
    EXPECT_LT(highest, 2.0001f);
    EXPECT_TRUE(g.world.TakeJointBreaks().empty());
    EXPECT_TRUE(g.world.IsValid(g.joint));
  }
}

TEST(PhysicsSpringJointTest, BreaksOnceUnderAPullAboveItsBreakForceOnly) {
  for (const float pull : {600.0f, 690.0f, 720.0f, 900.0f}) {
    // Damped, so that taking up the slack does not add a bounce to the pull.
    Grip g(/*toRock=*/false, /*gravity=*/false, /*damper=*/100);
    std::vector<JointBreakEvent> breaks;
    const int ramp = SecondsToSteps(1);
    for (int i = 0; i < ramp + SecondsToSteps(1); ++i) {
      // The pull grows evenly for one second and then stays at full strength for another. It
      // creeps past 700 instead of jumping there, so the force reported at the break is close
      // above the limit even when the final pull is 900.
      g.world.AddForce(g.block, {0, -pull * std::min(1.0f, float(i) / ramp), 0});
      g.world.Step();
      // Events are taken after each step and kept for the whole run, so a second report at a later
      // step would show in the count.
      for (const JointBreakEvent& e : g.world.TakeJointBreaks()) breaks.push_back(e);
    }
    if (pull < 700) {
      EXPECT_TRUE(breaks.empty()) << pull;
      EXPECT_TRUE(g.world.IsValid(g.joint));
      EXPECT_NEAR(g.world.SpringJointForce(g.joint).y, pull, 5) << "the spring carries the pull";
    } else {
      ASSERT_EQ(breaks.size(), 1u) << pull;
      EXPECT_EQ(breaks[0].joint, g.joint);
      EXPECT_EQ(breaks[0].body, g.block);
      EXPECT_EQ(breaks[0].userData, 42u);
      EXPECT_GT(breaks[0].force, 700);
      EXPECT_LT(breaks[0].force, 720);
      EXPECT_FALSE(g.world.IsValid(g.joint));
      EXPECT_LT(g.world.Position(g.block).y, 1.5f) << "free, the pull takes it away";
    }
  }
}

TEST(PhysicsSpringJointTest, GoesWithItsBody) {
  Grip g(/*toRock=*/true);
  // The rock is the connected side; the joint has to go although the block it was made for is
  // still there.
  g.world.DestroyBody(g.rock);
  EXPECT_FALSE(g.world.IsValid(g.joint));
  EXPECT_TRUE(g.world.TakeJointBreaks().empty()) << "a removed joint did not break";
}

}  // namespace
}  // namespace crux::physics
