// Set-up of a run from the progress record and the carrier.

#include <gtest/gtest.h>

#include "ClimbTestKit.h"
#include "LogCapture.h"
#include "platform/SkinnedMeshRenderer.h"

namespace crux::testing {
namespace {

using SetupTest = ClimbTest;

TEST_F(SetupTest, AllFourBonesBrokenStartLimpAndRed) {
  // The climber callback edits the progress record that the run starts from, so the broken bones
  // are in place before set-up reads them.
  Build({.peopleID = 0, .climber = [](People& p) {
           p.LHandBone = p.RHandBone = p.LFootBone = p.RFootBone = true;
           p.health = 75;
           p.maxhealth = 150;
         }});
  EXPECT_FLOAT_EQ(player->health, 75);
  // The bar shows the share of the maximum: 75 of 150 is 0.5.
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), 0.5f);
  for (ui::Image* m : {rig.lhandMeter, rig.rhandMeter}) {
    EXPECT_EQ(m->color, kCrackedRed);
    EXPECT_FLOAT_EQ(m->fillAmount(), 1);
  }
  EXPECT_EQ(rig.lfootIcon->color, kCrackedRed);
  EXPECT_EQ(rig.rfootIcon->color, kCrackedRed);
  EXPECT_TRUE(rig.leftHand->cracked && rig.rightHand->cracked);
  EXPECT_TRUE(rig.lFootCollision->cracked && rig.rFootCollision->cracked);
  // With neither spring nor limits a hinge swings freely, which is what makes a broken limb limp.
  for (HingeJoint* h : Hinges()) {
    EXPECT_FALSE(h->useSpring());
    EXPECT_FALSE(h->useLimits());
  }
  // The springs were cached although limp, and the stick moves none of them.
  EXPECT_FLOAT_EQ(player->lefthandJoint.spring, 120);
  player->vertical = -1;
  player->horizontal = 1;
  // Both control steps are called directly, with no frame between, so an angle other than 0 could
  // only come from them. On sound legs, h = 1 drives the right upper joint to -90 and v = -1
  // drives both lower joints to 90.
  player->FootsControl();
  player->HandsControl();
  for (HingeJoint* h : Hinges()) EXPECT_FLOAT_EQ(h->spring().targetPosition, 0);
  // Frames go by and no hand ever gets ready.
  Frames(5);
  EXPECT_FALSE(rig.leftHand->isActive || rig.rightHand->isActive);
  EXPECT_FLOAT_EQ(rig.lhandMeter->fillAmount(), 1) << "a cracked hand's meter stays full";
}

// A hands rating of 2 gives 3.5 of grip time, and a bones rating of 4 gives a crack chance of 0.2.
TEST_F(SetupTest, RatingsGiveGripTimeAndCrackChance) {
  Build({.climber = [](People& p) {
    p.handsRating = 2;
    p.bonesRating = 4;
  }});
  EXPECT_FLOAT_EQ(rig.leftHand->timetodropMax, 3.5f);
  EXPECT_FLOAT_EQ(rig.rightHand->timetodrop, 3.5f);
  EXPECT_NEAR(player->bonecrackChance, 0.2f, 1e-6f);
  EXPECT_TRUE(rig.leftHand->isActive && rig.rightHand->isActive) << "the body rests in the first frame";
  // Active and taked are separate states: a hand can be ready to grip without holding anything
  // yet.
  EXPECT_FALSE(rig.leftHand->taked);
  EXPECT_FALSE(rig.lFootCollision->cracked);
  for (HingeJoint* h : Hinges()) EXPECT_TRUE(h->useSpring() && h->useLimits());
}

TEST_F(SetupTest, VoiceSetSkinAndRockHeightFollowTheCarrier) {
  // Ten distinct objects are made so that comparing pointers proves which index was picked; null
  // entries would all compare equal.
  auto meshes = std::vector<gfx::MeshRef>{};
  auto mats = std::vector<gfx::MaterialRef>{};
  for (int i = 0; i < 10; ++i) {
    meshes.push_back(std::make_shared<gfx::Mesh>());
    mats.push_back(std::make_shared<gfx::Material>());
  }
  // The extra callback runs inside Build and uses player, so Build must have created the climber
  // by then. The lists are set there for set-up to find them.
  Build({.peopleID = 3, .rockID = 6, .extra = [&](Scene& s) {
           auto& skin = s.CreateObject("Skin").AddComponent<SkinnedMeshRenderer>();
           player->playerSkin = skin;
           player->skinMeshs = meshes;
           player->skinMats = mats;
         }});
  EXPECT_EQ(player->peopleID, 3);
  EXPECT_EQ(player->jumps, rig.jumpsW);
  EXPECT_EQ(player->hitvoices, rig.hitvoicesW);
  EXPECT_EQ(player->fallvoices, rig.fallvoicesW);
  // Compared with the catalogue entry and not with a literal, so the test holds when rock heights
  // are retuned.
  EXPECT_FLOAT_EQ(player->rockHeight, xml->rocksxml.rocks[6].rockHeight);
  EXPECT_EQ(player->playerSkin->sharedMesh, meshes[3]);
  EXPECT_EQ(player->playerSkin->material, mats[3]);
}

TEST_F(SetupTest, ZSetAndDefaultSet) {
  // Climber 8 is one of the two ids with the Z voices.
  Build({.peopleID = 8});
  EXPECT_EQ(player->jumps, rig.jumpsZ);
  EXPECT_EQ(player->fallvoices, rig.fallvoicesZ);
}

TEST_F(SetupTest, UnloadedRecordIsLoadedFirstAndStartsFromTheCatalogue) {
  // A bare scene is registered here in place of Build. The climber is given only its xml, and the
  // test does not load the record itself, so isLoaded turning true has to come from the scene's
  // own start.
  host.engine().scenes().Register("Climb", [this](Scene& s) {
    GameObject& keep = s.CreateObject(ObjectDef{.name = "Carrier", .tag = kLoaderTag});
    keep.AddComponent<Loader>();
    xml = &s.CreateObject("Records").AddComponent<XML>();
    player = &s.CreateObject("Climber").AddComponent<PlayerController>();
    player->xml = xml;
  });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();
  EXPECT_TRUE(xml->isLoaded);
  EXPECT_FLOAT_EQ(player->health, 150);
  EXPECT_FLOAT_EQ(player->maxhealth, 150);
}

TEST_F(SetupTest, NoCarrierOrUnknownIdsClimbAsClimberZeroWithALogLine) {
  // The capture must exist before Build, because the lines are written during set-up.
  LogCapture logs;
  // One id is too high and the other negative, so both ends of the range are covered; each falls
  // back to entry 0.
  Build({.peopleID = 42, .rockID = -3});
  EXPECT_EQ(player->peopleID, 0);
  EXPECT_FLOAT_EQ(player->rockHeight, xml->rocksxml.rocks[0].rockHeight);
  // The count is exact: one line for each bad id, and an unrelated line logged during Build would
  // fail the test too.
  EXPECT_EQ(logs.lines.size(), 2u);
}

}  // namespace
}  // namespace crux::testing
