// The end screen on the real climb scene: what it shows, what it writes and saves, resumes, two
// ends in one step, a failed save, and the share picture.

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "ScreensFixture.h"
#include "common/NumberText.h"
#include "engine/gfx/NullGraphics.h"
#include "engine/gfx/RenderSystem.h"
#include "locale/Locale.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Image.h"

namespace crux::testing {
namespace {

// The scoring tests put a run's height and time on the climber with Climbed, end it with OpenEnd,
// and compare the panel's texts, the coins and records in memory, and the progress file read back
// by Saved. Climbed has to come first, because OpenEnd scores the run as it stands at the call. An
// end freezes the climb and holds until ResumeByAdsComplete, which starts it again and lets a
// second end be scored. The picture tests add a render system over NullGraphics before the scene
// is built, so that OpenEnd can film a share picture with no window.
TEST(EndScreen, AFirstWinShowsWhatItWritesAndSaves) {
  Screens s;
  UI& u = s.ui();
  const float top = s.rock().rockHeight;
  const int before = s.coins();
  // The run stops 0.3 short of the top, so a height taken from the climber would differ from the
  // rock's full height expected below.
  s.Climbed(top - 0.3f, 75.5f);
  u.OpenEnd(kOutcomeWin);
  EXPECT_EQ(s.timeScale(), 0);
  EXPECT_TRUE(s.Up(u.endPanel));
  EXPECT_EQ(u.endHeader->text, Locale::GetDescription("winHeader"));
  EXPECT_EQ(u.endHeight->text, FormatHeight(top)) << "a win shows the rock's full height";
  // 75.5 seconds are one minute and 15.5 seconds.
  EXPECT_EQ(u.endTimer->text, "01:15.50");
  // The arguments are a win, the first on this rock, the height paid for, and the height of a
  // resume, here none.
  const int earned = PlayerController::CalculateCoins(true, true, top, 0);
  EXPECT_EQ(u.endCoins->text, std::to_string(earned));
  EXPECT_EQ(s.coins(), before + earned) << "the coins shown are the coins added";
  EXPECT_TRUE(s.Up(u.endNewRecord));
  EXPECT_EQ(u.shareRock->text, Locale::GetDescription("rockName0"));
  EXPECT_EQ(u.shareHeight->text, u.endHeight->text);
  EXPECT_EQ(u.shareTime->text, u.endTimer->text);
  const RocksXML saved = s.Saved();
  EXPECT_EQ(saved.coins, s.coins());
  EXPECT_TRUE(saved.rocks[0].newrecord);
  EXPECT_FLOAT_EQ(saved.rocks[0].recordHeight, top);
  EXPECT_FLOAT_EQ(saved.rocks[0].recordTime, 75.5f);
  EXPECT_EQ(s.events.Count(ClimbEventKind::Outcome), 1);
}

TEST(EndScreen, TheCupAndAFatalFallInOneStepAreScoredOnce) {
  Screens s;
  s.Climbed(s.rock().rockHeight, 60);
  const int before = s.coins();
  // No frame runs between the two calls, so the second end meets the first one's results. It must
  // add no result, coins or event, and must not change the header.
  s.ui().OpenEnd(kOutcomeWin);
  s.ui().OpenEnd(kOutcomeDie);
  ASSERT_EQ(s.ui().results.size(), 1u);
  EXPECT_EQ(s.ui().results[0].status, kOutcomeWin);
  EXPECT_EQ(s.coins(), before + s.ui().results[0].coins);
  EXPECT_EQ(s.ui().endHeader->text, Locale::GetDescription("winHeader"));
  EXPECT_EQ(s.events.Count(ClimbEventKind::Outcome), 1);
}

TEST(EndScreen, AResumedRunIsScoredAgainOnlyAboveTheResume) {
  Screens s;
  // With adverts off ResumeByAds only clicks, so they are switched on before the run ends.
  s.ads().adsEnabled = true;
  s.Climbed(6, 40);
  const int before = s.coins();
  s.ui().OpenEnd(kOutcomeDie);
  // A fall pays 1.5 coins a metre: 6 m give 9.
  const int first = PlayerController::CalculateCoins(false, false, 6, 0);
  EXPECT_EQ(s.coins(), before + first);
  s.ui().ResumeByAds();  // the bridge shows the video; its end comes back as:
  // Health is set to 0 so that the heal shows; the video's end is then called by hand, as no
  // bridge answers here.
  s.player().health = 0;
  s.ui().ResumeByAdsComplete();
  EXPECT_FLOAT_EQ(s.player().health, s.player().maxhealth) << "healed";
  EXPECT_FLOAT_EQ(s.ui().resumedHeight(), s.player().GetCurrentHeight());
  EXPECT_FALSE(s.Up(s.ui().endPanel));
  EXPECT_EQ(s.timeScale(), 1);
  // The second run is measured from the height the resume recorded, not from the 6 m set earlier.
  // Four metres above it pay 4 * 1.5 = 6 coins on top of the first 9.
  const float resumed = s.ui().resumedHeight();
  s.Climbed(resumed + 4, 70);
  s.ui().OpenEnd(kOutcomeDie);
  ASSERT_EQ(s.ui().results.size(), 2u);
  const int second = PlayerController::CalculateCoins(false, false, resumed + 4, resumed);
  EXPECT_EQ(s.ui().results[1].coins, second);
  EXPECT_EQ(s.coins(), before + first + second) << "nothing undone by the resume";
  EXPECT_EQ(s.Saved().coins, s.coins());
}

TEST(EndScreen, ALoseHidesTheQuestionWhileOtherEndsLeaveThePanelsAlone) {
  {
    // The inner block destroys this scene and its data directory before the second scene is built.
    Screens s;
    s.ui().OpenLoseAsk();
    s.ui().GiveUp();
    EXPECT_FALSE(s.Up(s.ui().loseAskPanel));
    EXPECT_EQ(s.ui().endHeader->text, Locale::GetDescription("loseHeader"));
  }
  Screens s;
  // A death leaves the pause panel up under the end screen; only the give-up question is taken
  // down by its own end.
  s.ui().OpenPause();
  s.ui().OpenEnd(kOutcomeDie);
  EXPECT_TRUE(s.Up(s.ui().pausePanel));
  EXPECT_EQ(s.ui().endHeader->text, Locale::GetDescription("dieHeader"));
}

TEST(EndScreen, AnUnknownEndFreezesShowsAndSavesButScoresNothing) {
  Screens s;
  s.Climbed(12, 40);
  // A marker text: if it is still there afterwards, OpenEnd wrote no header for a status it does
  // not know.
  s.ui().endHeader->text = "before";
  const int before = s.coins();
  s.ui().OpenEnd("Quit?");
  EXPECT_EQ(s.timeScale(), 0);
  EXPECT_TRUE(s.Up(s.ui().endPanel));
  EXPECT_EQ(s.ui().endHeader->text, "before");
  EXPECT_EQ(s.coins(), before);
  // 12 m would beat the fresh rock's record of 0, so a record still at 0 shows that the run was
  // not scored.
  EXPECT_FLOAT_EQ(s.rock().recordHeight, 0);
  EXPECT_TRUE(files::Exists(files::DataPath() + "/progress.7rx")) << "saved all the same";
}

TEST(EndScreen, AFailedSaveIsLoggedOnceAndTheScreenStillShowsWhatWasEarned) {
  Screens s;
  s.Climbed(8, 40);
  // A directory where the progress file goes: the save cannot replace it.
  const std::string file = files::DataPath() + "/progress.7rx";
  // An existing file has to go first, since a directory cannot be created over it; removing a file
  // that is not there does nothing.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  // Capture starts after the scene is built, so the count covers only what OpenEnd logs.
  LogCapture log;
  s.ui().OpenEnd(kOutcomeDie);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(s.ui().endCoins->text, std::to_string(PlayerController::CalculateCoins(false, false, 8, 0)));
  EXPECT_TRUE(s.Up(s.ui().endPanel));
  EXPECT_TRUE(std::filesystem::is_directory(file)) << "nothing replaced";
}

TEST(EndScreen, ThePictureFollowsItsTargetAndTheLastEndScreenLeavesItsOwn) {
  engine::gfx::NullGraphics graphics;
  // The render system goes in through the third argument, which the fixture runs before it loads
  // the scene. The preferences then have to be spelled out too, here the same as the fixture's
  // default.
  Screens s(0, [] { Preferences::SetInt(kTutorialKey, 1); },
            [&](Engine& e) { e.AddSystem<engine::gfx::RenderSystem>(graphics, nullptr); });
  UI& u = s.ui();
  Camera* camera = u.shareCamera->GetComponent<Camera>();
  EXPECT_FALSE(camera->targetTexture) << "no target while no picture is filmed";
  s.ads().adsEnabled = true;
  // The picture is filmed and written within this call: it is read back below with no frame run in
  // between.
  u.OpenEnd(kOutcomeDie);
  auto picture = gfx::LoadPng(UI::SharePicPath());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(picture->height, 720);
  EXPECT_FALSE(u.shareCamera->activeSelf()) << "filmed once, then off";
  EXPECT_FALSE(camera->targetTexture) << "the picture's target goes with it";
  EXPECT_FALSE(u.shareTarget);
  EXPECT_EQ(u.sharedPic->sprite.pixelSize.x, 720);
  EXPECT_EQ(u.sharedPic->color.a, 1);

  // A resumed run ends again with a target of another size: the file is the new picture.
  u.ResumeByAdsComplete();
  // With a target already on the camera, OpenEnd films into that one and not into a 720 by 720
  // target of its own, so the file takes its 300 by 200 size.
  camera->targetTexture = graphics.CreateRenderTexture({.width = 300, .height = 200});
  u.OpenEnd(kOutcomeDie);
  picture = gfx::LoadPng(UI::SharePicPath());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 300);
  EXPECT_EQ(picture->height, 200);
  EXPECT_EQ(u.sharedPic->sprite.pixelSize.x, 300);
  // The end screen removes only the target it made itself; this one belongs to the test, which
  // must destroy it while `graphics` is alive.
  graphics.DestroyRenderTexture(camera->targetTexture);
}

TEST(EndScreen, APictureFileThatDoesNotDecodeLeavesThePictureEmpty) {
  engine::gfx::NullGraphics graphics;
  Screens s(0, [] { Preferences::SetInt(kTutorialKey, 1); },
            [&](Engine& e) { e.AddSystem<engine::gfx::RenderSystem>(graphics, nullptr); });
  ASSERT_TRUE(files::WriteAtomic(UI::SharePicPath(), std::string_view("not a picture")));
  LogCapture log;
  EXPECT_FALSE(s.ui().LoadSharePic());
  // No camera to film a new one: the end screen shows the broken file's (empty) picture.
  s.ui().shareCamera = nullptr;
  // With no camera the broken file stays in place and is what the end screen tries to load. The
  // picture then gets alpha 0 and no sprite, where a decoded one gets alpha 1.
  s.ui().OpenEnd(kOutcomeDie);
  EXPECT_EQ(s.ui().sharedPic->color.a, 0);
  EXPECT_FALSE(s.ui().sharedPic->sprite);
}

}  // namespace
}  // namespace crux::testing
