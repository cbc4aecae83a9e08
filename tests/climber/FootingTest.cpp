// The feet on the rock with the real physics, and the dust, pebbles and sounds that contacts of
// hands and feet kick up.

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "ClimbTestKit.h"
#include "climber/ClimbRules.h"

namespace crux::testing {
namespace {

using FootingTest = ClimbTest;

std::vector<struct FakeAudio::Play> PlaysOf(const FakeAudio& audio, const AudioSource& source,
                                            const std::string& prefix) {
  std::vector<struct FakeAudio::Play> out;
  for (const auto& p : audio.plays)
    if (p.source == source.Id().index && p.clip.rfind(prefix, 0) == 0) out.push_back(p);
  return out;
}

TEST(Footing, OnlyTheRockLayerGroundsAFootAndPlaysAStep) {
  struct Case {
    const char* name;
    int layer;
    bool grounds;
  } cases[] = {{"rock", kRockLayer, true}, {"ground layer", kGroundLayer, false}, {"default", kDefaultLayer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClimbTestScene t;
    GameObject* floor = nullptr;
    // The feet's soles sit 2 mm into the floor from the first step on.
    t.Build({.spine = {0, 1.298f, 0}, .floorTop = std::numeric_limits<float>::quiet_NaN(), .extra = [&](Scene& s) {
               floor = &s.CreateObject(ObjectDef{.name = "Floor", .layer = c.layer, .position = {0, -0.5f, 0}});
               floor->AddComponent<BoxCollider>().SetSize({20, 1, 4});
             }});
    t.Frames(2);
    EXPECT_EQ(t.rig.lFootCollision->grounded, c.grounds);
    EXPECT_EQ(t.rig.rFootCollision->grounded, c.grounds);
    const auto steps = PlaysOf(*t.audio, *t.rig.sound, "step");
    EXPECT_EQ(steps.size(), c.grounds ? 2u : 0u) << "one step per foot";
    for (const auto& p : steps) EXPECT_EQ(p.volumeScale, 1);
    if (!c.grounds) {
      EXPECT_TRUE(t.dust->emissions.empty() && t.stones->emissions.empty());
    }

    // The floor drops away: the contacts end and the feet no longer stand.
    floor->transform().SetPosition({0, -3, 0});
    t.Frames(2);
    EXPECT_FALSE(t.rig.lFootCollision->grounded || t.rig.rFootCollision->grounded);
  }
}

// A jump pushes the feet off. A body held where it is (wedged in a chimney) keeps its feet on the
// rock: once the jump has cooled down they stand again and the climber can jump once more, instead
// of resting there for good. A foot whose rock went away stands no more, and no jump starts in the
// air.
TEST(Footing, AfterAJumpOnlyFeetStillOnTheRockStandAgain) {
  struct Case {
    const char* name;
    bool rockStays;
  } cases[] = {{"wedged", true}, {"the rock dropped away", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClimbTestScene t;
    GameObject* floor = nullptr;
    t.Build({.spine = {0, 1.298f, 0}, .floorTop = std::numeric_limits<float>::quiet_NaN(), .extra = [&](Scene& s) {
               floor = &s.CreateObject(ObjectDef{.name = "Floor", .layer = kRockLayer, .position = {0, -0.5f, 0}});
               floor->AddComponent<BoxCollider>().SetSize({20, 1, 4});
             }});
    t.Frames(2);
    ASSERT_TRUE(t.rig.lFootCollision->grounded && t.rig.rFootCollision->grounded);
    // Nothing moves: the pelvis stays held, and the spine and the feet are held too.
    t.player->isFirstJump = false;
    t.player->spineRB->SetConstraints(kFreezeAll);
    for (FootCollision* foot : {t.rig.lFootCollision, t.rig.rFootCollision})
      foot->gameObject().GetComponent<Rigidbody>()->SetConstraints(kFreezeAll);
    t.player->vertical = -1;
    t.player->StickReleased();
    ASSERT_EQ(t.events.Count(ClimbEventKind::Jump), 1);
    EXPECT_FALSE(t.rig.lFootCollision->grounded || t.rig.rFootCollision->grounded) << "the jump pushes off";
    if (!c.rockStays) floor->transform().SetPosition({0, -3, 0});
    t.Seconds(kJumpCooldown + 0.1f);
    for (FootCollision* foot : {t.rig.lFootCollision, t.rig.rFootCollision}) {
      ASSERT_EQ(foot->gameObject().GetComponent<Rigidbody>()->TouchesLayer(kRockLayer), c.rockStays);
      EXPECT_EQ(foot->grounded, c.rockStays);
    }
    t.player->StickReleased();
    EXPECT_EQ(t.events.Count(ClimbEventKind::Jump), c.rockStays ? 2 : 1);
  }
}

// Many contacts from one seed: the shares of effects, pebbles and dust, and where each goes.
TEST_F(FootingTest, OneContactInFourKicksUpPebblesOrDustHalfAndHalf) {
  Build();
  Transform& foot = rig.lFootCollision->transform();
  foot.SetPosition({1.5f, 2.25f, 0.3f});
  audio->plays.clear();
  Random::Seed(2024);
  constexpr int kContacts = 8000;
  for (int i = 0; i < kContacts; ++i) player->ParticleChance(foot);

  const std::size_t pebbles = stones->emissions.size(), puffs = dust->emissions.size();
  const double effects = static_cast<double>(pebbles + puffs) / kContacts;
  const double pebbleShare = static_cast<double>(pebbles) / static_cast<double>(pebbles + puffs);
  // Several standard deviations wide, and far from the neighbouring wrong shares (1/8, 1/2; 1/4, 3/4).
  EXPECT_GT(effects, 0.23);
  EXPECT_LT(effects, 0.27);
  EXPECT_GT(pebbleShare, 0.46);
  EXPECT_LT(pebbleShare, 0.54);

  std::set<int> counts;
  for (const auto& e : stones->emissions) {
    counts.insert(e.count);
    EXPECT_EQ(e.at, (Vec3{1.5f, 2.35f, 0.3f})) << "just above the contact";
  }
  EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5}));
  for (const auto& e : dust->emissions) {
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.at, (Vec3{1.5f, 2.25f, -5})) << "in front of the rock";
  }

  // Every fall of pebbles is heard at half volume, the clips drawn evenly; the dust is silent.
  const auto sounds = PlaysOf(*audio, *rig.sound, "pebbles");
  EXPECT_EQ(sounds.size(), pebbles);
  EXPECT_EQ(audio->plays.size(), pebbles);
  std::size_t first = 0;
  for (const auto& p : sounds) {
    EXPECT_EQ(p.volumeScale, 0.5f);
    first += p.clip == "pebbles1";
  }
  EXPECT_NEAR(static_cast<double>(first) / static_cast<double>(sounds.size()), 0.5, 0.08);
}

TEST_F(FootingTest, FootstepsDrawTheirClipsEvenlyAtFullVolume) {
  Build();
  audio->plays.clear();
  Random::Seed(99);
  for (int i = 0; i < 400; ++i) player->FootstepSound();
  const auto steps = PlaysOf(*audio, *rig.sound, "step");
  ASSERT_EQ(steps.size(), 400u);
  std::size_t first = 0;
  for (const auto& p : steps) {
    EXPECT_EQ(p.volumeScale, 1);
    first += p.clip == "step1";
  }
  EXPECT_GT(first, 160u);
  EXPECT_LT(first, 240u);
}

}  // namespace
}  // namespace crux::testing
