// What the screens play and move: the outcome clips and clicks through the effects mixer, the
// photo's flash and slide, the loading screen's fade and bar, and the desktop's share.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ScreensFixture.h"
#include "climb_screens/RunProfile.h"
#include "climb_screens/UIEvents.h"
#include "platform/Audio.h"
#include "platform/Share.h"
#include "platform/Transform.h"

namespace crux::testing {
namespace {

// These tests run frames by hand and read the sound source, the animator, the rectangles and the
// files, so timing can be checked with no audio device or window. The end screen's motion is
// checked at time scale 0, which means it has to run on the wall clock. Sharing is followed down
// two ways: the desktop's copy into a folder, and a replaced shareSheet that records the request.
// The profile tests pass samples, taken from a climb or made up, to DrawProfile and look at the
// pixels.
TEST(ScreensMotion, TheScreensSoundGoesThroughTheEffectsMixer) {
  Screens s;
  AudioOutput* audio = s.engine().GetSystem<AudioOutput>();
  ASSERT_TRUE(audio);
  AudioSource& sound = *s.ui().sound;
  EXPECT_EQ(sound.outputAudioMixerGroup, audio->FindGroup("effects"));
  // The clips are handed out some frames after the scene is built, so checking them earlier could
  // find them empty.
  ASSERT_TRUE(s.SoundsArrived());
  for (const AudioClip* clip : {&s.ui().click, &s.ui().winClip, &s.ui().loseClip, &s.ui().dieClip, &s.ui().makePhoto})
    EXPECT_FALSE(clip->Empty());
  auto* events = s.ui().anim->GetComponent<UIEvents>();
  ASSERT_TRUE(events);
  EXPECT_EQ(events->sound.Get(), &sound);
  // The source must be silent here, or the check after OpenPause would not prove that the click
  // started it.
  EXPECT_FALSE(sound.IsPlaying());
  s.ui().OpenPause();
  EXPECT_TRUE(sound.IsPlaying()) << "the click";
}

TEST(ScreensMotion, ThePhotoFlashesAndSlidesInWhileTheClimbIsFrozen) {
  Screens s;
  ui::Animator& anim = *s.ui().anim;
  // The print the picture is mounted on, and the flash over everything.
  Transform* t = &s.ui().sharedPic->transform();
  while (t && t->gameObject().name() != "Picture") t = t->parent();
  // The walk up the parents ends in null if none of them is named "Picture".
  ASSERT_TRUE(t);
  ui::RectTransform& print = ui::RectOf(t->gameObject());
  // The resting place is read before OpenEnd, because the animation moves the print away from it.
  const ui::Vec2 rest = print.anchoredPosition();
  s.ui().OpenEnd(kOutcomeDie);
  GameObject* flashObject = s.engine().Find("Flash");
  ASSERT_TRUE(flashObject);
  ui::RectTransform& flash = ui::RectOf(*flashObject);
  // One frame lets the animator enter its state: the flash is up and the print is still more than
  // 500 units to the right.
  s.host.RunFrame();
  EXPECT_EQ(anim.currentState(), "Photo");
  EXPECT_GT(flash.alpha, 0.5f) << "the flash";
  EXPECT_GT(print.anchoredPosition().x, rest.x + 500) << "the picture still off to the side";
  // About a second at 30 frames a second, enough for both movements to finish while game time
  // stands still.
  s.host.RunFrames(30);
  EXPECT_EQ(s.timeScale(), 0);
  EXPECT_FLOAT_EQ(flash.alpha, 0);
  EXPECT_EQ(print.anchoredPosition(), rest) << "slid into place on the wall clock";
}

TEST(ScreensMotion, TheLoadingScreenFadesInAndItsBarFollowsTheHeldLoad) {
  Screens s;
  // CloseEnd loads the menu, so a scene of that name has to be registered; an empty one is enough
  // to watch the bar.
  s.engine().scenes().Register(kMainMenuSceneName, [](Scene&) {});
  s.ui().OpenEnd(kOutcomeDie);
  s.ui().CloseEnd();
  ui::RectTransform& panel = ui::RectOf(*s.ui().loadingPanel);
  s.host.RunFrames(2);
  EXPECT_EQ(s.ui().anim->currentState(), "Loading");
  EXPECT_LT(panel.alpha, 1);
  const float early = s.ui().loadingBar->fillAmount();
  // With the 2 frames above this makes 100 of the 200 held frames. The bar is then at 0.75: half
  // for the built scene, and half of the remaining half.
  s.host.RunFrames(98);
  EXPECT_FLOAT_EQ(panel.alpha, 1);
  const float half = s.ui().loadingBar->fillAmount();
  EXPECT_GT(half, early);
  EXPECT_NEAR(half, 0.75f, 0.02f) << "built, and half the held frames gone";
}

TEST(ScreensMotion, SharingOnTheDesktopCopiesThePictureIntoThePicturesFolderAndSaysWhere) {
  Screens s;
  // No render system was added, so nothing will be filmed; the test puts bytes where Share looks
  // for the picture.
  ASSERT_TRUE(files::WriteAtomic(UI::SharePicPath(), std::string_view("picture bytes")));
  // The home folder lies inside the test's data directory, so the copy never reaches the real
  // pictures folder.
  const std::string home = files::DataPath() + "/home";
  std::filesystem::create_directories(home);
  const char* oldHome = std::getenv("HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  // XDG_CONFIG_HOME points into the new home as well, so a user's own setting for the pictures
  // folder cannot redirect the copy and it goes to "Pictures".
  s.ui().OpenEnd(kOutcomeDie);
  s.ui().Share();
  ::setenv("HOME", savedHome.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(s.ui().shareSaved->gameObject().activeSelf());
  const std::string& said = s.ui().shareSaved->text;
  // The text from this position to its end is taken as the path, so the message must finish with
  // the path and add nothing after it.
  const auto at = said.find(home + "/Pictures/crux-");
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_TRUE(files::Exists(said.substr(at))) << "the path shown is the copy";
  // The message's seconds turned into frames at 30 a second, with two to spare.
  s.host.RunFrames(int(s.ui().shareSavedSeconds * 30) + 2);
  EXPECT_FALSE(s.ui().shareSaved->gameObject().activeSelf()) << "for a few seconds, frozen climb or not";
}

TEST(ScreensMotion, ShareHandsTheSheetThePictureJustSavedWithNoTextAndNoChooser) {
  Screens s;
  std::vector<share::ShareRequest> asked;
  // This takes the place of the platform's sheet, so the request can be read and nothing is
  // opened. It answers ok without a path, and the screen then shows no message.
  s.ui().shareSheet = [&](const share::ShareRequest& r) {
    asked.push_back(r);
    return share::ShareResult{.ok = true};
  };
  s.ui().OpenEnd(kOutcomeDie);
  s.ui().Share();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].path, UI::SharePicPath());
  EXPECT_EQ(asked[0].path, files::DataPath() + "/share.png");
  EXPECT_EQ(asked[0].text, "");
  EXPECT_EQ(asked[0].title, "");
  EXPECT_FALSE(asked[0].chooser);
  EXPECT_FALSE(s.ui().shareSaved->gameObject().activeSelf()) << "a phone's sheet says nothing back";
}

TEST(ScreensMotion, TheProfileSamplesOnlyTheClimbingAndDrawsOnce) {
  Screens s;
  const RunProfile& profile = *s.ui().profile;
  s.host.RunFrames(10);
  const std::size_t climbed = profile.data().times.size();
  EXPECT_GE(climbed, 9u);
  s.ui().OpenPause();
  s.host.RunFrames(10);
  EXPECT_EQ(profile.data().times.size(), climbed) << "a frozen climb adds nothing";
  // The profile is not told of the hit. It has to find the drop in health at its next sample,
  // which comes only after the pause is closed.
  s.player().health -= 10;
  s.ui().ClosePause();
  s.host.RunFrame();
  ASSERT_FALSE(profile.data().marks.empty());
  EXPECT_EQ(profile.data().marks.back().kind, ProfileMark::Kind::Hit);
  const gfx::Image chart = DrawProfile(profile.data(), 5, 26.2f, 320, 120);
  EXPECT_EQ(chart.width, 320);
  EXPECT_EQ(chart.height, 120);
  int ink = 0;
  // Starts at the fourth byte of the first pixel and steps by four, so only the alpha values are
  // counted.
  for (std::size_t i = 3; i < chart.rgba.size(); i += 4) ink += chart.rgba[i] > 0;
  // 640 inked pixels are as many as two lines across the full width.
  EXPECT_GT(ink, 320 * 2) << "at least the record line and the guides";
}

// The height axis follows what the run and the record reached: a climb of a metre on a 26 m rock
// (a give-up after half a minute) still rises well into the chart.
TEST(ScreensMotion, AShortClimbRisesWellIntoTheProfile) {
  struct Case {
    float reached, record, rock;
  } const cases[] = {{1.12f, 0, 26.2f}, {1.12f, 3, 26.2f}, {0.3f, 0, 26.2f}, {26.2f, 26.2f, 26.2f}};
  for (const Case& c : cases) {
    ProfileData run;
    // 901 samples, so that the last one has i / 900 = 1 and reaches exactly the height asked for,
    // at 900 / 30 = 30 seconds.
    for (int i = 0; i <= 900; ++i) {  // 30 s at the climb's rate, steady up to the height reached
      run.times.push_back(float(i) / 30);
      run.heights.push_back(c.reached * float(i) / 900);
    }
    const int w = 640, h = 240;
    const gfx::Image chart = DrawProfile(run, c.record, c.rock, w, h);
    // The climb's line is the only opaque pale blue; its highest row shows how far it rose.
    int topRow = h;
    // Rows are searched from the top down and the search ends at the first hit. If no pixel
    // matches, topRow stays at h and the rise is 0, which fails the checks below.
    for (int y = 0; y < h && topRow == h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &chart.rgba[(std::size_t(y) * w + std::size_t(x)) * 4];
        // Nearly opaque and full in blue, but with red held down, which keeps white and the
        // fainter lines out.
        if (p[3] > 240 && p[2] > 240 && p[0] < 230) {
          topRow = y;
          break;
        }
      }
    // Row 0 would give 1 and the bottom edge 0. In 240 rows a rise above 0.8 means the line gets
    // higher than row 48.
    const float rise = float(h - topRow) / float(h);
    SCOPED_TRACE(::testing::Message() << "reached " << c.reached << " record " << c.record);
    // The full climb of 26.2 m falls in the first branch. The runs of 1.12 m and 0.3 m without a
    // record fall in the second, since both are under 2 m, and 1.12 m under a record of 3 in the
    // last.
    if (c.reached >= std::max(c.record, 2.0f))
      EXPECT_GT(rise, 0.8f) << "the best of the run near the top";
    else if (c.reached >= c.record)
      EXPECT_GT(rise, 0.15f) << "small, yet a line to see";
    else
      EXPECT_GT(rise, 0.25f) << "under the record, still readable";
    // Even the best run keeps a little room above its line.
    EXPECT_LT(rise, 0.98f);
  }
}

TEST(ScreensMotion, ACopyNeverReplacesAnEarlierOne) {
  Screens s;
  const std::string source = files::DataPath() + "/a.png", folder = files::DataPath() + "/pics";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(files::WriteAtomic(source, std::string_view("one")));
  const std::string first = share::CopyToPictures(source, folder, "20261225-093000");
  // The same stamp twice stands for two shares within one second: the second copy gets "-2" and
  // the first file stays.
  const std::string second = share::CopyToPictures(source, folder, "20261225-093000");
  EXPECT_EQ(first, folder + "/crux-20261225-093000.png");
  EXPECT_EQ(second, folder + "/crux-20261225-093000-2.png");
  // A source that does not exist gives an empty path, which is how a failed copy is told from a
  // good one.
  EXPECT_EQ(share::CopyToPictures(files::DataPath() + "/none.png", folder, "x"), "");
}

}  // namespace
}  // namespace crux::testing
