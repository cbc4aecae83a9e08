/*
 * Checks the contact events a PhysicsWorld reports as bodies meet, part, pass through triggers or
 * change layers. StepCollecting steps the world and drains its events after every step, so a
 * returned list covers one phase of a test and its size shows whether a change was reported once
 * or repeated. Destroying a body queues its end at once, which is why one test takes events
 * without stepping. The touch query and the layer switches are checked against the same scenes.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicsWorld.h"

namespace crux::physics {
namespace {

using testing::Box;
using testing::Ground;
using testing::OfKind;
using testing::SecondsToSteps;

// Gathers the events in step order. They are moved out, as the taken list is not used again, and
// events left over from before the call arrive with the first step.
std::vector<ContactEvent> StepCollecting(PhysicsWorld& world, float seconds) {
  std::vector<ContactEvent> all;
  for (int i = 0; i < SecondsToSteps(seconds); ++i) {
    world.Step();
    for (ContactEvent& e : world.TakeContactEvents()) all.push_back(std::move(e));
  }
  return all;
}

TEST(PhysicsContactsTest, LandingBeginsOnceWithIdsLayersAndImpactSpeed) {
  PhysicsWorld world;
  const BodyId ground = Ground(world, kGroundLayer, 11);
  const BodyId box = Box(world, {0, 1.35f, 0}, kClimberLayer, 22);  // falls 1.25 m
  const std::vector<ContactEvent> events = StepCollecting(world, 2);
  // The box lands after about 0.5 s and then lies there for the rest of the 2 s, so a size of 1
  // also shows that resting adds no events.
  ASSERT_EQ(events.size(), 1u);
  const ContactEvent& e = events[0];
  EXPECT_EQ(e.kind, ContactKind::Begin);
  EXPECT_EQ(e.a, ground) << "pairs come ordered by id";
  EXPECT_EQ(e.b, box);
  EXPECT_EQ(e.userA, 11u);
  EXPECT_EQ(e.userB, 22u);
  EXPECT_EQ(e.layerA, kGroundLayer);
  EXPECT_EQ(e.layerB, kClimberLayer);
  EXPECT_FALSE(e.points.empty());
  EXPECT_NEAR(e.normal.y, -1, 1e-3f) << "from the box toward the ground";
  // The ground's velocity relative to the box, just before the impact: up at sqrt(2 g h).
  EXPECT_NEAR(e.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.25f), 0.1f);
  // The fall ends at sqrt(2 * 9.81 * 1.25), about 4.95 m/s. The value above is positive because it
  // is a's velocity minus b's: 0 - (-4.95).
  for (const ContactPoint& p : e.points) EXPECT_NEAR(p.point.y, 0, 0.03f) << "within one step of travel";
}

TEST(PhysicsContactsTest, EndsWhenBodiesPartOrOneIsRemoved) {
  PhysicsWorld world;
  Ground(world);
  const BodyId box = Box(world, {0, 0.1f, 0});
  const BodyId other = Box(world, {1, 0.1f, 0}, kClimberLayer, 3);
  ASSERT_EQ(OfKind(StepCollecting(world, 0.2f), ContactKind::Begin).size(), 2u);

  world.AddImpulse(box, {0, 6, 0});
  // Leaving at 6 m/s, the box would be back after about 1.2 s, so 0.3 s catches the end of its
  // contact and no new begin.
  std::vector<ContactEvent> events = StepCollecting(world, 0.3f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, ContactKind::End);
  EXPECT_EQ(events[0].b, box);

  world.DestroyBody(other);
  // Taken without a step: the removal itself has queued the event, and it still carries the id and
  // user data of the body that is gone.
  events = world.TakeContactEvents();
  ASSERT_EQ(events.size(), 1u) << "the end comes with the removal";
  EXPECT_EQ(events[0].kind, ContactKind::End);
  EXPECT_EQ(events[0].b, other);
  EXPECT_EQ(events[0].userB, 3u);

  events = StepCollecting(world, 2);
  EXPECT_EQ(OfKind(events, ContactKind::Begin).size(), 1u) << "the box lands again";
  EXPECT_TRUE(OfKind(events, ContactKind::End).empty());
}

// The live reading behind the events: true from a begin to its end, for the other body's layer
// only, and never for a trigger's volume.
TEST(PhysicsContactsTest, TouchesLayerFollowsBeginsAndEnds) {
  PhysicsWorld world;
  const BodyId ground = Ground(world, kRockLayer);
  const BodyId box = Box(world, {0, 0.1f, 0}, kClimberLayer);
  world.CreateBody({.type = BodyType::Static,
                    .shapes = {{.shape = BoxShape{{1, 1, 1}}}},
                    .position = {0, 0.5f, 0},
                    .layer = kRockLayer,
                    .isTrigger = true});
  // Run just to settle the contacts; the events are dropped, because this test reads the live
  // state.
  StepCollecting(world, 0.2f);
  EXPECT_TRUE(world.TouchesLayer(box, kRockLayer));
  EXPECT_TRUE(world.TouchesLayer(ground, kClimberLayer));
  // The layer of the body counts: this ground was created on the rock layer, so the box touches no
  // ground layer.
  EXPECT_FALSE(world.TouchesLayer(box, kGroundLayer));

  world.AddImpulse(box, {0, 20, 0});
  StepCollecting(world, 0.3f);
  EXPECT_FALSE(world.TouchesLayer(box, kRockLayer)) << "in the air, through the trigger";
  world.DestroyBody(ground);
  EXPECT_FALSE(world.TouchesLayer(ground, kClimberLayer)) << "a body that is gone touches nothing";
}

TEST(PhysicsContactsTest, TriggerReportsEnterAndExitOnceAndPushesNothing) {
  PhysicsWorld world({.gravity = {}});
  const BodyId water = world.CreateBody(
      {.type = BodyType::Static, .shapes = {{.shape = BoxShape{{1, 1, 1}}}}, .isTrigger = true, .userData = 5});
  const BodyId box = Box(world, {-3, 0, 0});
  // At 4 m/s for 1.5 s the box goes from x = -3 to 3. It meets the trigger after 1.9 m and leaves
  // it after 4.1 m, so both events fall within the run.
  world.SetVelocity(box, {4, 0, 0});
  const std::vector<ContactEvent> events = StepCollecting(world, 1.5f);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, ContactKind::TriggerEnter);
  EXPECT_EQ(events[1].kind, ContactKind::TriggerExit);
  for (const ContactEvent& e : events) {
    EXPECT_EQ(e.a, water);
    EXPECT_EQ(e.b, box);
  }
  // Unchanged after the crossing: the trigger neither slowed nor pushed the box.
  EXPECT_FLOAT_EQ(world.Velocity(box).x, 4);
}

TEST(PhysicsContactsTest, OnlyLayersThatCollideTouchAndReport) {
  struct Case {
    int boxLayer;
    bool collide;
  };
  // The third case switches the same pair off but drops a box of another layer, which must still
  // land: a switch affects its own pair and no other.
  for (const Case c : {Case{kClimberLayer, false}, Case{kClimberLayer, true}, Case{kRockLayer, false}}) {
    PhysicsWorld world;
    world.SetLayersCollide(kClimberLayer, kGroundLayer, c.collide);
    Ground(world);
    const BodyId box = Box(world, {0, 0.5f, 0}, c.boxLayer);
    const BodyId probe = world.CreateBody({.type = BodyType::Static,
                                           .shapes = {{.shape = BoxShape{{1, 0.2f, 1}}}},
                                           .position = {0, -0.3f, 0},
                                           .layer = kClimberLayer,
                                           .isTrigger = true});
    const std::vector<ContactEvent> events = StepCollecting(world, 1);
    const bool touches = c.collide || c.boxLayer != kClimberLayer;
    // A box that lands rests at y = 0.1; one that falls through is several metres below zero after
    // the second.
    EXPECT_EQ(world.Position(box).y > 0, touches) << c.boxLayer << " " << c.collide;
    EXPECT_EQ(OfKind(events, ContactKind::Begin).size(), touches ? 1u : 0u);
    // The climber-layer trigger overlaps the ground but reports only moving bodies it may meet.
    for (const ContactEvent& e : OfKind(events, ContactKind::TriggerEnter)) {
      EXPECT_EQ(e.a == probe || e.b == probe, true);
      EXPECT_TRUE(e.a == box || e.b == box);
    }
    // Set as climber and ground, read back as ground and climber: the order of the two layers does
    // not matter.
    EXPECT_EQ(world.LayersCollide(kGroundLayer, kClimberLayer), c.collide);
  }
}

TEST(PhysicsContactsTest, SwitchingLayersOffAtRunTimeEndsTheContact) {
  PhysicsWorld world;
  Ground(world);
  const BodyId box = Box(world, {0, 0.1f, 0});
  ASSERT_EQ(StepCollecting(world, 0.5f).size(), 1u);
  // Switched while the box is resting, so the world has to end a contact that already exists and
  // not just refuse new ones.
  world.SetLayersCollide(kClimberLayer, kGroundLayer, false);
  std::vector<ContactEvent> events = StepCollecting(world, 0.5f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, ContactKind::End);
  EXPECT_LT(world.Position(box).y, -0.5f) << "it falls through";

  // A body moved to a layer that still collides keeps touching without new events.
  PhysicsWorld again;
  // A fresh world, since in the first one the pair is switched off and the box has fallen away.
  Ground(again);
  const BodyId resting = Box(again, {0, 0.1f, 0});
  ASSERT_EQ(StepCollecting(again, 0.5f).size(), 1u);
  again.SetLayer(resting, kRockLayer);
  // Empty means the change of layer is not reported as an end followed by a new begin.
  EXPECT_TRUE(StepCollecting(again, 0.5f).empty());
  EXPECT_EQ(again.Layer(resting), kRockLayer);
}

}  // namespace
}  // namespace crux::physics
