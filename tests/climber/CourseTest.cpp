// Course features with the real physics: the goal cup, the water, debris where particles strike.

#include <gtest/gtest.h>

#include "ClimbTestKit.h"
#include "climber/CupController.h"
#include "climber/ParticlesCollision.h"
#include "climber/WaterContact.h"

namespace crux::testing {
namespace {

using CourseTest = ClimbTest;

// A loose box that just falls, not joined to the climber. Its name and layer are all that mark it
// as a hand, a pelvis or a stranger.
GameObject& Faller(Scene& s, const std::string& name, int layer, Vec3 at) {
  GameObject& o = s.CreateObject(ObjectDef{.name = name, .layer = layer, .position = at});
  o.AddComponent<Rigidbody>().SetMass(1);
  o.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
  return o;
}

// The cup's volume reaches up to 4.25 and spans x from 2.5 to 3.5. Both hands start at the same
// height with their undersides at 4.95, so they fall the same 0.7 and enter together.
TEST_F(CourseTest, TwoPartsTouchingTheCupInOneStepWinExactlyOnce) {
  CupController* cup = nullptr;
  Build({.extra = [&](Scene& s) {
    GameObject& goal = s.CreateObject(ObjectDef{.name = "Cup", .position = {3, 4, 0}});
    auto& volume = goal.AddComponent<BoxCollider>();
    volume.SetSize({1, 0.5f, 1});
    volume.SetIsTrigger(true);
    cup = &goal.AddComponent<CupController>();
    cup->ui = ui;
    Faller(s, "LHand", kClimberLayer, {2.8f, 5, 0});
    Faller(s, "RHand", kClimberLayer, {3.2f, 5, 0});
    Faller(s, "Pebble", kDefaultLayer, {3, 4.6f, 0});
  }});
  // Sets the old record by hand, so that the last check sees what the win wrote.
  xml->rocksxml.rocks[0].recordHeight = 3;
  Frames(3);
  EXPECT_TRUE(ui->results.empty()) << "something not of the climber touched it first";
  // Counts frames, not game time, so it returns even though the win sets the time scale to 0.
  Seconds(1);
  ASSERT_EQ(ui->results.size(), 1u);
  EXPECT_TRUE(cup->taken());
  EXPECT_FALSE(cup->gameObject().activeSelf());
  EXPECT_EQ(engine().time().timeScale(), 0);
  const RunScore& r = ui->results[0];
  EXPECT_EQ(r.status, "Win");
  EXPECT_TRUE(r.firstTime);
  EXPECT_FLOAT_EQ(r.height, xml->rocksxml.rocks[0].rockHeight);
  // The expected sum comes from the game's own function, so this checks which arguments the win
  // passed, not the formula.
  EXPECT_EQ(r.coins, PlayerController::CalculateCoins(true, true, r.height, 0));
  EXPECT_EQ(FormatRunScore(r).rfind("Win ", 0), 0u);
  EXPECT_EQ(events.Count(ClimbEventKind::Outcome), 1);
  EXPECT_FLOAT_EQ(xml->rocksxml.rocks[0].recordHeight, xml->rocksxml.rocks[0].rockHeight)
      << "the one win is paid and recorded";
}

// The water lies between y 0.7 and 1.3 and x 1.5 and 4.5. All three boxes start at y 2 and reach
// it together, so a wrong one would show as an extra splash. The climber's own pelvis is held at x
// 0, outside the pool.
TEST_F(CourseTest, OnlyThePelvisInTheWaterChangesTheLiftAndSplashes) {
  WaterContact* water = nullptr;
  FakeEmitter* splash = nullptr;
  AudioSource* waterSound = nullptr;
  Build({.extra = [&](Scene& s) {
    GameObject& pool = s.CreateObject(ObjectDef{.name = "Water", .position = {3, 1, 0}});
    auto& volume = pool.AddComponent<BoxCollider>();
    volume.SetSize({3, 0.6f, 2});
    volume.SetIsTrigger(true);
    water = &pool.AddComponent<WaterContact>();
    water->player = player;
    waterSound = &pool.AddComponent<AudioSource>();
    waterSound->playOnAwake = false;
    water->sound = waterSound;
    water->waterIn = Clip("in");
    water->waterOut = Clip("out");
    // Already at the height of the surface; only x should change when it plays, from 0 to the
    // pelvis's 4.1.
    splash = &s.CreateObject(ObjectDef{.name = "Splash", .position = {0, 1.3f, 0.5f}}).AddComponent<FakeEmitter>();
    water->splash = splash;
    // Through the water and out below it: the hand, a stray "pelvis" of another layer, the pelvis.
    Faller(s, "LHand", kClimberLayer, {2, 2, 0});
    Faller(s, "Bip01 Pelvis", kDefaultLayer, {3, 2, 0});
    Faller(s, "Bip01 Pelvis", kClimberLayer, {4.1f, 2, 0});
  }});
  // Neither the 120 expected in the water nor the 50 expected after it, so both changes show.
  rig.force->SetForce({0, 7, 0});
  // Stops at the first splash, while the pelvis is still in the water, so the raised lift can be
  // read before it leaves.
  host.RunUntil([&] { return !splash->plays.empty(); }, 60);
  ASSERT_EQ(splash->plays.size(), 1u);
  EXPECT_EQ(rig.force->force(), (Vec3{0, 120, 0}));
  EXPECT_EQ(splash->plays[0], (Vec3{4.1f, 1.3f, 0.5f})) << "moved along the surface to the pelvis";
  EXPECT_EQ(audio->On(*waterSound), std::vector<std::string>{"in"});
  host.RunUntil([&] { return splash->plays.size() == 2; }, 60);
  EXPECT_EQ(rig.force->force(), (Vec3{0, 50, 0})) << "whatever it was before the water";
  EXPECT_EQ(audio->On(*waterSound), (std::vector<std::string>{"in", "out"}));
  EXPECT_EQ(events.Count(ClimbEventKind::WaterIn), 1);
  EXPECT_EQ(events.Count(ClimbEventKind::WaterOut), 1);
  // Time for the boxes to fall on to the floor, in which the count must stay at 2.
  Seconds(1);
  EXPECT_EQ(splash->plays.size(), 2u) << "nothing else splashed";
}

TEST_F(CourseTest, EveryParticleStrikeThrowsTwoToFourWhiteChips) {
  ParticlesCollision* debris = nullptr;
  FakeEmitter* chips = nullptr;
  FakeEmitter* base = nullptr;
  Build({.extra = [&](Scene& s) {
    GameObject& o = s.CreateObject("Dust");
    base = &o.AddComponent<FakeEmitter>();
    debris = &o.AddComponent<ParticlesCollision>();
    chips = &s.CreateObject("Chips").AddComponent<FakeEmitter>();
  }});
  // The fake emitter ignores which object was struck.
  GameObject& rock = *pelvis;  // any struck object
  base->strikes = {{.intersection = {1, 2, 3}}};
  // Not wired yet: nothing.
  debris->gameObject().SendParticleCollision(rock);
  EXPECT_TRUE(chips->emissions.empty());
  debris->collisionParticle = chips;
  debris->baseParticle = base;
  // With 60 rounds, a count that is drawn at all regularly is very unlikely to be missed, and the
  // fixed seed repeats the same draws on each run.
  std::map<std::size_t, int> perStrike;  // how often a strike threw so many chips
  for (int round = 0; round < 60; ++round) {
    const std::size_t before = chips->emissions.size();
    debris->gameObject().SendParticleCollision(rock);
    // Each chip is an Emit call of its own with a count of 1, so the growth of the list is the
    // number of chips.
    ++perStrike[chips->emissions.size() - before];
  }
  EXPECT_EQ(perStrike.size(), 3u);
  EXPECT_TRUE(perStrike.count(2) && perStrike.count(3) && perStrike.count(4));
  base->strikes = {{.intersection = {1, 2, 3}}, {.intersection = {4, 5, 6}}};
  debris->gameObject().SendParticleCollision(rock);
  EXPECT_EQ(chips->emissions.back().params.position, (Vec3{4, 5, 6})) << "each strike in order";
  for (const auto& e : chips->emissions) {
    EXPECT_EQ(e.count, 1);
    // These fields are optional, so the test must stop here if one is unset, before they are
    // dereferenced below.
    ASSERT_TRUE(e.params.position && e.params.velocity && e.params.startLifetime && e.params.startSize &&
                e.params.startColor);
    EXPECT_TRUE(*e.params.position == (Vec3{1, 2, 3}) || *e.params.position == (Vec3{4, 5, 6}));
    EXPECT_GE(e.params.velocity->y, 1);
    EXPECT_LE(e.params.velocity->y, 3);
    EXPECT_LE(std::abs(e.params.velocity->x), 2);
    EXPECT_LE(std::abs(e.params.velocity->z), 2);
    EXPECT_FLOAT_EQ(*e.params.startLifetime, 0.75f);
    EXPECT_GE(*e.params.startSize, 0.05f);
    EXPECT_LE(*e.params.startSize, 0.1f);
    EXPECT_EQ(*e.params.startColor, (gfx::Color{1, 1, 1, 1}));
  }
  // Holds the two strikes of the last call only, not the sum over all the rounds before it.
  EXPECT_EQ(debris->events().size(), 2u);
}

}  // namespace
}  // namespace crux::testing
