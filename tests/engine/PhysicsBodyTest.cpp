/*
 * Drives a bare PhysicsWorld, with no engine or scene, and checks how bodies answer to handles,
 * freezes, kinematic switches, forces and moves. Each test builds its own worlds and advances them
 * in fixed steps, with SecondsToSteps turning a time into a step count. Calls made between steps
 * take effect in the steps that follow, so most tests change something, step, and compare the pose
 * with free-fall arithmetic. The last test runs one scripted ragdoll scene twice and compares the
 * results bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestRagdoll.h"

namespace crux::physics {
namespace {

using testing::SecondsToSteps;
using testing::Steps;

TEST(PhysicsBodyTest, HandlesOfDestroyedBodiesReadAsGone) {
  PhysicsWorld world;
  const BodyId first = testing::Box(world, {0, 1, 0});
  world.DestroyBody(first);
  const BodyId second = testing::Box(world, {5, 1, 0});
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_TRUE(world.IsValid(second));
  // With the slot index equal, the handle must carry something more that tells the old body from
  // the new one. Otherwise the impulse below would reach the second body.
  EXPECT_EQ(first.index, second.index) << "the slot is reused";
  EXPECT_EQ(world.Position(first), (Vec3{})) << "an old handle does not reach the new body";
  world.AddImpulse(first, {0, 100, 0});
  // No step has run, so gravity has not acted yet and the velocity is exactly zero unless the
  // impulse got through.
  EXPECT_EQ(world.Velocity(second), (Vec3{}));
  EXPECT_FALSE(world.IsValid(BodyId{}));
}

TEST(PhysicsBodyTest, FrozenAxesStayAndClearingFreesThem) {
  PhysicsWorld world;
  const BodyId box = world.CreateBody({.shapes = {{.shape = BoxShape{{0.1f, 0.1f, 0.1f}}}},
                                       .position = {0, 10, 0},
                                       .velocity = {3, 0, 3},
                                       .freeze = kFreezePositionX | kFreezePositionZ | kFreezeRotation});
  // An off-centre push would spin it and move it sideways.
  world.AddImpulseAtPoint(box, {2, 0, 2}, {0, 10.1f, 0});
  Steps(world, SecondsToSteps(1));
  // Exact, not near: both the starting velocity of 3 and the push must leave the frozen axes
  // untouched, with no drift over the whole second.
  EXPECT_EQ(world.Position(box).x, 0);
  EXPECT_EQ(world.Position(box).z, 0);
  EXPECT_NEAR(world.Position(box).y, 10 - 9.81f / 2, 0.05f) << "y is free: it falls";
  EXPECT_EQ(world.Rotation(box), (Quat{}));

  world.ClearMovementConstraints(box);
  EXPECT_EQ(world.GetFreeze(box), kFreezeNone);
  // Applied 0.1 above the centre as it is now, after the fall; the old height would give a far
  // longer lever arm.
  world.AddImpulseAtPoint(box, {2, 0, 2}, {0, world.Position(box).y + 0.1f, 0});
  Steps(world, SecondsToSteps(0.5f));
  EXPECT_GT(world.Position(box).x, 0.5f);
  EXPECT_GT(world.Position(box).z, 0.5f);
  // w is the cosine of half the angle, so below 0.99 means a turn of more than about 16 degrees.
  EXPECT_LT(world.Rotation(box).w, 0.99f) << "it spins";
}

TEST(PhysicsBodyTest, KinematicIgnoresGravityAndImpulsesAndFallsWhenReleased) {
  // A body made kinematic and one switched to it later must behave alike, both while held and
  // after release.
  for (const bool startKinematic : {true, false}) {
    PhysicsWorld world;
    const BodyId box = world.CreateBody({.type = startKinematic ? BodyType::Kinematic : BodyType::Dynamic,
                                         .shapes = {{.shape = BoxShape{{0.1f, 0.1f, 0.1f}}}},
                                         .mass = 3,
                                         .position = {0, 10, 0}});
    if (!startKinematic) world.SetKinematic(box, true);
    EXPECT_TRUE(world.IsKinematic(box));
    world.AddImpulse(box, {0, 50, 0});
    world.AddImpulseAtPoint(box, {50, 0, 0}, {0, 10.1f, 0});
    Steps(world, SecondsToSteps(1));
    EXPECT_EQ(world.Position(box), (Vec3{0, 10, 0}));
    EXPECT_EQ(world.Rotation(box), (Quat{}));

    world.SetKinematic(box, false);
    EXPECT_EQ(world.Mass(box), 3);
    Steps(world, SecondsToSteps(1));
    // It falls from rest. Had the upward impulse of 50 been stored while kinematic, it would leave
    // at 50 / 3, about 16.7 m/s, and rise instead.
    EXPECT_NEAR(world.Position(box).y, 10 - 9.81f / 2, 0.05f);
    world.AddImpulse(box, {3, 0, 0});
    EXPECT_NEAR(world.Velocity(box).x, 1, 1e-5f) << "impulses act on the mass again";
  }
}

TEST(PhysicsBodyTest, KinematicBodyMovedToATargetPushesWhatItMeets) {
  PhysicsWorld world({.gravity = {}});
  const BodyId pusher = world.CreateBody(
      {.type = BodyType::Kinematic, .shapes = {{.shape = BoxShape{{0.5f, 0.5f, 0.5f}}}}, .position = {0, 0, 0}});
  const BodyId ball = world.CreateBody({.shapes = {{.shape = SphereShape{0.2f}}}, .position = {1, 0, 0}});
  // The target is absolute and is set anew before each step. Counting from 1 makes the first step
  // move the body already and the last one end at x = 2.
  for (int i = 1; i <= SecondsToSteps(1); ++i) {
    world.MoveKinematic(pusher, {2.0f * i * kFixedStep, 0, 0}, {});
    world.Step();
  }
  EXPECT_NEAR(world.Position(pusher).x, 2, 1e-4f);
  EXPECT_NEAR(world.Velocity(pusher).x, 2, 1e-3f) << "Bullet gives it the speed of its move";
  // The pusher's front face ends at 2 + 0.5 = 2.5, so a ball of radius 0.2 ahead of it has its
  // centre at 2.7 or beyond; the bound leaves 0.1 for overlap.
  EXPECT_GT(world.Position(ball).x, 2.6f);
}

TEST(PhysicsBodyTest, ConstantForceActsEveryStepWhileEnabled) {
  PhysicsWorld world;
  const BodyId box = testing::Box(world, {0, 10, 0});
  world.SetConstantForce(box, {0, 9.81f, 0}, true);  // carries its 1 kg
  Steps(world, SecondsToSteps(1));
  EXPECT_NEAR(world.Position(box).y, 10, 1e-3f);
  // Twice the weight leaves a net 9.81 upward, so the box climbs 9.81 / 2 in a second from near
  // rest.
  world.SetConstantForce(box, {0, 2 * 9.81f, 0}, true);
  Steps(world, SecondsToSteps(1));
  EXPECT_NEAR(world.Position(box).y, 10 + 9.81f / 2, 0.05f);
  const float vy = world.Velocity(box).y;
  world.SetConstantForce(box, {0, 2 * 9.81f, 0}, false);
  Steps(world, SecondsToSteps(1));
  EXPECT_NEAR(world.Velocity(box).y, vy - 9.81f, 0.01f);
  // Switching the force off keeps its vector readable; the flag alone decides whether it acts.
  EXPECT_EQ(world.ConstantForce(box), (Vec3{0, 2 * 9.81f, 0}));
}

// A ragdoll dropped on the rock, pushed about at fixed steps; every body's pose after the run.
std::vector<float> RagdollRun() {
  PhysicsWorld world;
  BuildTestRock(world);
  const TestRagdoll doll = BuildTestRagdoll(world, {.pelvis = {0, 3, 0}});
  std::vector<float> state;
  for (int i = 0; i < 600; ++i) {
    // The spine is pushed 7 times in the 600 steps and the hand 4 times, coinciding at step 0
    // alone. With the spring change halfway, the run covers central impulses, off-centre ones and
    // a driven joint.
    if (i % 97 == 0) world.AddImpulse(doll.Part(BodyPart::Spine), {3, 8, 0.5f});
    if (i % 151 == 0)
      world.AddImpulseAtPoint(doll.Part(BodyPart::LHand), {-2, 1, 1}, world.Position(doll.Part(BodyPart::LHand)));
    if (i == 300) world.SetHingeSpring(doll.Hinge(RagdollHinge::RThigh), {400, 15, -60});
    world.Step();
  }
  for (const BodyId part : doll.parts) {
    const Vec3 p = world.Position(part);
    const Quat q = world.Rotation(part);
    // Seven floats a part, position first, so index 1 of the result is the height of the first
    // part.
    state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return state;
}

// Fixed pieces are left out of each other's pairs and their boxes out of the step; a box must
// still land on one wherever it was made, moved or relayered, and among overlapping pieces.
TEST(PhysicsBodyTest, FixedPiecesCatchAFallingBoxWhereverTheyWerePut) {
  enum class Change { None, Moved, Relayered, Crowded };
  for (const Change change : {Change::None, Change::Moved, Change::Relayered, Change::Crowded}) {
    SCOPED_TRACE(static_cast<int>(change));
    PhysicsWorld world;
    const BodyId ledge = world.CreateBody({.type = BodyType::Static,
                                           .shapes = {{.shape = BoxShape{{0.5f, 0.1f, 0.5f}}}},
                                           .position = {change == Change::Moved ? 9.0f : 3.0f, 0, 0},
                                           .layer = kRockLayer});
    // The crowd overlaps the ledge from below. Its tops are at -0.35 + 0.3 = -0.05, under the
    // ledge's top at 0.1, so the box must come to rest at the same height as in the other cases.
    if (change == Change::Crowded)
      for (int i = 0; i < 8; ++i)
        world.CreateBody({.type = BodyType::Static,
                          .shapes = {{.shape = BoxShape{{0.3f, 0.3f, 0.3f}}}},
                          .position = {2.6f + 0.1f * static_cast<float>(i), -0.35f, 0},
                          .layer = kRockLayer});
    // The ledge goes through some steps in its first place and layer before it is changed, so the
    // change meets a world already running.
    Steps(world, 20);
    if (change == Change::Moved) world.SetPose(ledge, {3, 0, 0}, {});
    if (change == Change::Relayered) {
      world.SetLayer(ledge, kGroundLayer);
      Steps(world, 5);
      world.SetLayer(ledge, kRockLayer);
    }
    const BodyId box = testing::Box(world, {3, 1, 0});
    // The fall of 0.8 m takes about 0.4 s; the rest of the time lets the box settle.
    Steps(world, SecondsToSteps(1.5f));
    EXPECT_NEAR(world.Position(box).y, 0.2f, 0.02f) << "rests on the ledge's top";
  }
}

TEST(PhysicsBodyTest, SameRunTwiceGivesTheSameBits) {
  const std::vector<float> first = RagdollRun();
  const std::vector<float> second = RagdollRun();
  // Must hold before memcmp, which reads the first run's length from both buffers.
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_GT(first[1], -1.5f) << "the ragdoll lies on the rock rather than falling through it";
}

}  // namespace
}  // namespace crux::physics
