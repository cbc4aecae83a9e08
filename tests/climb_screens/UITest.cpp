// The climb screens on the real climb scene: the panels and the time scale, the tutorial, the
// volume sliders, leaving for the menu, the adverts' ways on, and the "Back" and "Pause" actions.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "LogCapture.h"
#include "ScreensFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "locale/DescriptionsJson.h"
#include "locale/Locale.h"
#include "platform/Audio.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Transform.h"

namespace crux::testing {
namespace {

// The screens are driven by calling UI's methods, or by queued input actions and a frame, and then
// the panels, the time scale, the preferences, the mixers and the progress file are checked.
// Opening a panel freezes the climb at time scale 0 and its way out sets it to 1; leaving for the
// menu also runs at 1, behind the loading panel. Preferences are read while the scene is built, so
// tests about stored values set them through the fixture's callback. The focus tests work through
// keys alone once a panel is open, since the first key only wakes the focus.
TEST(ClimbScreens, EachPanelFreezesTheClimbAndItsWayOutReleasesIt) {
  struct Step {
    const char* what;
    void (*act)(UI&);
    float timeScale;
    const char* panelUp;  // the one panel up afterwards, or nullptr
  };
  // The steps run on one scene in this order, and each starts from the panel the last one left.
  // Settings, for example, is opened from the pause and has to lead back to it with the climb
  // still frozen.
  const Step steps[] = {
      {"pause", [](UI& u) { u.OpenPause(); }, 0, "PausePanel"},
      {"settings", [](UI& u) { u.OpenSettings(); }, 0, "SettingsPanel"},
      {"back from settings", [](UI& u) { u.CloseSettings(); }, 0, "PausePanel"},
      {"resume", [](UI& u) { u.ClosePause(); }, 1, nullptr},
      {"give up?", [](UI& u) { u.OpenLoseAsk(); }, 0, "LoseAskPanel"},
      {"keep climbing", [](UI& u) { u.CloseLoseAsk(); }, 1, nullptr},
      {"give up? again", [](UI& u) { u.OpenLoseAsk(); }, 0, "LoseAskPanel"},
      {"yes", [](UI& u) { u.GiveUp(); }, 0, "EndPanel"},
      {"resumed by video", [](UI& u) { u.ResumeByAdsComplete(); }, 1, nullptr},
      {"the cup", [](UI& u) { u.OpenEnd(kOutcomeWin); }, 0, "EndPanel"},
      {"to the menu", [](UI& u) { u.CloseEnd(); }, 1, "LoadingPanel"},
  };
  Screens s;
  UI& u = s.ui();
  EXPECT_EQ(s.timeScale(), 1) << "no tutorial: playing";
  // The six panels are compared at each step, so a panel left open under another one is noticed
  // too.
  const Ref<GameObject> panels[] = {u.tutorialPanel, u.pausePanel, u.settingsPanel,
                                    u.loseAskPanel,  u.endPanel,   u.loadingPanel};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The checks follow directly, before a frame is run: the freeze and the panel change must
    // happen within the call.
    step.act(u);
    EXPECT_EQ(s.timeScale(), step.timeScale);
    for (const Ref<GameObject>& p : panels)
      EXPECT_EQ(s.Up(p), step.panelUp && p->name() == step.panelUp) << p->name();
    s.host.RunFrame();
  }
}

TEST(ClimbScreens, TheTutorialShowsOnTheFirstRockUntilItHasBeenClosedOnce) {
  struct Case {
    int rock;
    bool closedBefore;
    bool shown;
  };
  // The first rock before and after closing, then another rock, where the tutorial stays away even
  // though it was never closed.
  for (const Case c : {Case{0, false, true}, Case{0, true, false}, Case{3, false, false}}) {
    SCOPED_TRACE("rock " + std::to_string(c.rock) + (c.closedBefore ? ", closed before" : ""));
    Screens s(c.rock, [&] {
      // Any stored value counts, not only the 1 that closing writes.
      if (c.closedBefore) Preferences::SetInt(kTutorialKey, 7);
    });
    EXPECT_EQ(s.Up(s.ui().tutorialPanel), c.shown);
    EXPECT_EQ(s.timeScale(), c.shown ? 0 : 1);
    if (!c.shown) continue;
    // The first blank line must come right after the first piece: its position equals where
    // "tutorial1" starts plus that piece's length.
    EXPECT_EQ(s.ui().tutorial->text.find("\r\n\r\n"), s.ui().tutorial->text.find(Locale::GetDescription("tutorial1")) +
                                                           Locale::GetDescription("tutorial1").size());
    s.ui().CloseTutorial();
    EXPECT_FALSE(s.Up(s.ui().tutorialPanel));
    EXPECT_EQ(s.timeScale(), 1);
    // Reload reads the stored preferences again, so the check fails if closing had set the value
    // only in memory.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt(kTutorialKey), 1) << "stored and saved";
  }
}

TEST(ClimbScreens, TheTutorialTextJoinsItsNinePiecesAndChinaGetsAFixedSize) {
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  for (Lang lang : {Lang::EN, Lang::CN}) {
    Locale::SetLocale(lang);
    // The empty callback replaces the fixture's default, which would mark the tutorial as closed.
    Screens s(0, [] {});
    const ui::Text& t = *s.ui().tutorial;
    std::string expected;
    // One separator follows each piece, and the last is empty, so the text does not end in a line
    // break. Piece i takes entry i - 1.
    const char* seps[] = {"\r\n\r\n", "\r\n\r\n", "\r\n", "\r\n", "\r\n", "\r\n\r\n", "\r\n\r\n", "\r\n\r\n", ""};
    for (int i = 1; i <= 9; ++i) expected += Locale::GetDescription("tutorial" + std::to_string(i)) + seps[i - 1];
    EXPECT_EQ(t.text, expected);
    // Chinese turns best fit off and uses size 35; English leaves the size to best fit.
    EXPECT_EQ(t.resizeTextForBestFit, lang != Lang::CN);
    if (lang == Lang::CN) {
      EXPECT_EQ(t.fontSize, 35);
    }
  }
  // The locale outlives the scenes, so it is set back for the tests that follow.
  Locale::SetLocale(Lang::EN);
}

// The level the nature mixer holds now.
float NatureLevel(Screens& s) {
  // Starting from NaN, a read that writes nothing fails the comparisons in the callers as well,
  // and cannot pass for a real level.
  float level = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(s.ui().natureMixer.GetFloat("Vol", level));
  return level;
}

TEST(ClimbScreens, TheSlidersSetTheMixersBySquaredDecibels) {
  Screens s;
  struct Case {
    float slider, decibels;
  };
  // The slider is squared before it becomes decibels, so the level is 40 * log10(slider): 0.5
  // gives -12.04, 0.1 gives -40 and 0.01 gives -80. Zero has no logarithm and takes the floor of
  // -80.
  for (const Case c : {Case{1, 0}, Case{0.5f, -12.0412f}, Case{0.1f, -40}, Case{0.01f, -80}, Case{0, -80}}) {
    SCOPED_TRACE(c.slider);
    s.ui().natureSlider->SetValue(c.slider);
    s.ui().sfxSlider->SetValue(c.slider);
    EXPECT_NEAR(NatureLevel(s), c.decibels, 1e-3f);
    float effects = 1;
    ASSERT_TRUE(s.ui().sfxMixer.GetFloat("Vol", effects));
    EXPECT_NEAR(effects, c.decibels, 1e-3f);
  }
  // The slider ended at 0, yet the stored value is still the 1 written when the scene was built.
  EXPECT_FLOAT_EQ(Preferences::GetFloat(kNatureVolKey), 1) << "a climb stores no volume change";
}

TEST(ClimbScreens, VolumesAreReadWhenStoredAndDefaultedAndSavedWhenNot) {
  {
    Screens fresh(0, [] { Preferences::SetInt(kTutorialKey, 1); });
    EXPECT_FLOAT_EQ(fresh.ui().natureSlider->value(), 1);
    EXPECT_NEAR(NatureLevel(fresh), 0, 1e-4f);
    // After the reload, the default of -1 tells a value that was really saved from one that is
    // missing.
    Preferences::Reload();
    EXPECT_FLOAT_EQ(Preferences::GetFloat(kNatureVolKey, -1), 1) << "written and saved";
    EXPECT_FLOAT_EQ(Preferences::GetFloat(kSFXVolKey, -1), 1);
  }
  // "NatureVol" alone decides: with it, both are read (an absent "SFXVol" reads as 1).
  Screens stored(0, [] {
    Preferences::SetInt(kTutorialKey, 1);
    // Only one of the two keys is stored. The missing one must be read as its default without
    // being written, which HasKey checks below.
    Preferences::SetFloat(kNatureVolKey, 0.5f);
  });
  EXPECT_FLOAT_EQ(stored.ui().natureSlider->value(), 0.5f);
  EXPECT_NEAR(NatureLevel(stored), -12.0412f, 1e-3f);
  EXPECT_FALSE(Preferences::HasKey(kSFXVolKey)) << "nothing written when NatureVol was there";
}

TEST(ClimbScreens, DamagedStoredVolumesGiveTheMixerAFiniteLevelAndStayStored) {
  // Without a limit the formula would leave the mixer's range: 7 gives about +34 decibels, and -3
  // squared is 9, about +19. NaN and infinity would not even give a finite level.
  for (float stored : {std::numeric_limits<float>::quiet_NaN(), 7.0f, -3.0f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(stored);
    Screens s(0, [&] {
      Preferences::SetInt(kTutorialKey, 1);
      Preferences::SetFloat(kNatureVolKey, stored);
    });
    const float level = NatureLevel(s);
    EXPECT_TRUE(std::isfinite(level));
    EXPECT_LE(level, 0);
    EXPECT_GE(level, -80);
    const float kept = Preferences::GetFloat(kNatureVolKey);
    // NaN is not equal to itself, so that case needs isnan on both sides.
    EXPECT_TRUE(std::isnan(stored) ? std::isnan(kept) : kept == stored) << "the stored value is left alone";
  }
}

TEST(ClimbScreens, QuitScoresAGiveUpAndTheLoadingSequenceTakesTwoHundredFramesToTheMenu) {
  // Declared before the fixture because the scene builder holds a reference to it, so it outlives
  // the engine that keeps the builder.
  bool menuBuilt = false;
  Screens s;
  s.engine().scenes().Register(kMainMenuSceneName, [&](Scene&) { menuBuilt = true; });
  // A record has to be beaten, not equalled. The run at 4 m sets none but still pays 4 * 1.5 = 6
  // coins.
  s.rock().recordHeight = 4;
  s.Climbed(4, 30);  // equal to the record: no record, but the height still pays
  const int before = s.coins();
  s.ui().OpenPause();
  s.ui().Quit();
  EXPECT_EQ(s.coins(), before + PlayerController::CalculateCoins(false, false, 4, 0));
  EXPECT_FALSE(s.rock().newrecord);
  EXPECT_FLOAT_EQ(s.rock().recordHeight, 4);
  EXPECT_EQ(s.Saved().coins, s.coins()) << "saved";
  EXPECT_FALSE(s.Up(s.ui().pausePanel));
  EXPECT_TRUE(s.Up(s.ui().loadingPanel));
  EXPECT_EQ(s.timeScale(), 1);
  EXPECT_FALSE(s.player().enabled()) << "the climber's control stops";
  EXPECT_FALSE(s.built.climber->activeInHierarchy()) << "and its body is hidden";
  EXPECT_TRUE(s.ui().results.empty()) << "no end screen";
  // The menu is built behind the loading screen and held back for the sequence's frames.
  s.host.RunFrames(kLoadingFrames - 1);
  EXPECT_TRUE(menuBuilt);
  EXPECT_EQ(s.engine().scenes().activeScene()->name(), "Climb");
  ASSERT_TRUE(s.ui().loading());
  EXPECT_FALSE(s.ui().loading()->isDone());
  // These frames pass the end of the sequence and let the scene change take place.
  s.host.RunFrames(3);
  EXPECT_EQ(s.engine().scenes().activeScene()->name(), kMainMenuSceneName);
}

TEST(ClimbScreens, WithAdvertsOffTheirButtonsOnlyClick) {
  Screens s;
  s.ui().OpenEnd(kOutcomeDie);
  // Both calls return with the end screen up and the climb frozen; neither resumes, restarts nor
  // begins to leave.
  s.ui().ResumeByAds();
  s.ui().RestartByAds();
  EXPECT_TRUE(s.Up(s.ui().endPanel)) << "the end screen stays";
  EXPECT_EQ(s.timeScale(), 0);
  EXPECT_FALSE(s.ui().leaving());
}

TEST(ClimbScreens, RestartByAdvertHealsAndReloadsTheClimb) {
  Screens s;
  // Must be on, or RestartByAds would only click.
  s.ads().adsEnabled = true;
  s.player().health = 10;
  auto& people = s.built.xml->rocksxml.people[0];
  // One broken bone in the progress data gives the heal something to undo, both in memory and in
  // the saved file.
  people.LHandBone = true;
  s.ui().OpenLoseAsk();
  const int before = s.coins();
  s.ui().RestartByAds();
  EXPECT_EQ(s.timeScale(), 1);
  EXPECT_EQ(s.coins(), before) << "an abandoned run earns nothing";
  EXPECT_FALSE(s.Saved().people[0].LHandBone) << "healed and saved";
  // Kept only to be compared. The frame below runs the registered builder again, which replaces
  // `s.built`, so `people` and other references into the old scene must not be used after it.
  const Scene* old = s.engine().scenes().activeScene();
  s.host.RunFrame();
  EXPECT_NE(s.engine().scenes().activeScene(), old) << "the climb scene again";
  EXPECT_EQ(s.engine().scenes().activeScene()->name(), "Climb");
}

TEST(ClimbScreens, BackClosesTheOpenPanelAndPausesARunningClimbAndALostFocusPauses) {
  Screens s;
  UI& u = s.ui();
  auto* input = s.engine().GetSystem<engine::InputSystem>();
  ASSERT_TRUE(input);
  // Press and release are queued together, so one frame sees a complete Back.
  auto back = [&] {
    input->QueueAction("Back", true);
    input->QueueAction("Back", false);
    s.host.RunFrame();
  };
  // With no panel up Back opens the pause. Later it goes one level at a time: settings to pause,
  // then pause to the climb.
  back();
  EXPECT_TRUE(s.Up(u.pausePanel));
  u.OpenSettings();
  back();
  EXPECT_TRUE(s.Up(u.pausePanel)) << "settings' back";
  back();
  EXPECT_FALSE(s.Up(u.pausePanel));
  EXPECT_EQ(s.timeScale(), 1);
  u.OpenLoseAsk();
  back();
  EXPECT_FALSE(s.Up(u.loseAskPanel));
  EXPECT_EQ(s.timeScale(), 1);
  EXPECT_FALSE(s.engine().quitRequested()) << "Escape never quits a climb";

  // A lost focus pauses a running climb, and leaves an open panel as it is.
  input->FocusLost();
  s.host.RunFrame();
  EXPECT_TRUE(s.Up(u.pausePanel));
  EXPECT_EQ(s.timeScale(), 0);
  // The pause is still up from the lost focus, and settings takes its place. A second lost focus
  // must not bring the pause back over it.
  u.OpenSettings();
  input->FocusLost();
  s.host.RunFrame();
  EXPECT_TRUE(s.Up(u.settingsPanel));
  EXPECT_FALSE(s.Up(u.pausePanel));
}

// A key pressed and let go over one frame, and the control the keys' focus is on ("none" asleep).
void Key(Screens& s, const char* action) {
  auto* input = s.engine().GetSystem<engine::InputSystem>();
  input->QueueAction(action, true);
  input->QueueAction(action, false);
  s.host.RunFrame();
}
std::string Focused(Screens& s) {
  const ui::Selectable* focused = s.engine().GetSystem<ui::UISystem>()->focus().focused();
  return focused ? focused->gameObject().name() : "none";
}

// Each panel a key can bring up starts the keys' focus on its safe or first control, whether the
// focus was awake before it came up or is woken after: an Enter pressed on the way never ends
// the run or starts an advert.
TEST(ClimbScreens, EachPanelsFocusStartsOnItsSafeOrFirstControl) {
  struct Case {
    const char* panel;
    std::function<void(UI&)> open;
    const char* first;
    bool enterCarriesOn;  // Enter on it closes the panel and the climb goes on
  } cases[] = {
      {"the give-up question", [](UI& u) { u.OpenLoseAsk(); }, "LoseAskNo", true},
      {"the pause", [](UI& u) { u.OpenPause(); }, "PauseResume", true},
      {"the settings", [](UI& u) { u.OpenPause(); u.OpenSettings(); }, "NatureSlider", false},
      {"the end screen", [](UI& u) { u.GiveUp(); }, "EndMenu", false},
  };
  for (const Case& c : cases)
    for (bool awake : {false, true}) {
      SCOPED_TRACE(std::string(c.panel) + (awake ? ", focus awake" : ", focus woken after"));
      Screens s;
      // The key gives the focus a place among the climb's buttons, so the panel has to take it
      // away from there.
      if (awake) Key(s, "Down");  // the focus already on the climb's buttons
      c.open(s.ui());
      // A frame for the opened panel to claim the focus before any key is pressed.
      s.host.RunFrame();
      // If the waking key also moved the focus, it would land on the panel's second control.
      if (!awake) Key(s, "Down");  // wakes the focus and only shows it
      EXPECT_EQ(Focused(s), c.first);
      // Enter on the volume slider or on the end screen's menu button does not return to the
      // climb, so those two cases stop at the focus.
      if (!c.enterCarriesOn) continue;
      Key(s, "Confirm");
      EXPECT_FALSE(s.Up(s.ui().loseAskPanel));
      EXPECT_FALSE(s.Up(s.ui().pausePanel));
      // Not leaving means that Enter started neither a restart nor the way to the menu.
      EXPECT_FALSE(s.ui().leaving());
    }
}

// Enter with the focus asleep, on the tutorial card a keys player meets first: the first press
// frames the card's button, the second presses it.
TEST(ClimbScreens, EnterOnTheTutorialFirstShowsItsButtonThenPressesIt) {
  Screens s(0, [] { Preferences::DeleteKey(kTutorialKey); });
  ASSERT_TRUE(s.Up(s.ui().tutorialPanel));
  // With the focus asleep, a press only shows where it is. The card stays up, and the next press
  // acts on the button now framed.
  Key(s, "Confirm");
  EXPECT_TRUE(s.Up(s.ui().tutorialPanel)) << "the first Enter presses nothing";
  EXPECT_EQ(Focused(s), "TutorialClose");
  Key(s, "Confirm");
  EXPECT_FALSE(s.Up(s.ui().tutorialPanel));
}

TEST(ClimbScreens, EveryControlHasAUniqueNameAndItsOwnHandler) {
  Screens s;
  std::vector<std::string> names;
  // The search has to reach controls on closed panels too: the names expected below include those
  // of panels that are down here.
  for (ui::Selectable* c : s.engine().FindObjectsOfType<ui::Selectable>()) {
    const std::string& name = c->gameObject().name();
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    names.push_back(name);
    // Sliders are selectable as well but have no onClick, so only buttons are asked for a
    // listener.
    if (auto* b = dynamic_cast<ui::Button*>(c)) {
      EXPECT_GT(b->onClick.listenerCount(), 0u) << name;
    }
  }
  // The loop above finds doubles but not a control that is missing, so these names are each
  // required exactly once.
  for (const char* expected : {"PauseButton", "GiveUpButton", "TutorialClose", "PauseResume", "PauseSettings",
                               "PauseRestart", "PauseQuit", "NatureSlider", "SfxSlider", "SettingsBack", "LoseAskYes",
                               "LoseAskNo", "LoseAskRestart", "EndContinue", "EndShare", "EndMenu"})
    EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
}

}  // namespace
}  // namespace crux::testing
