// The tutorial's word on a pull the wrong way, on the real climb scene with the stick worked as a
// finger works it: when it comes, how long it stays, and that one good pull sends it away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "climb_screens/PullHint.h"
#include "locale/DescriptionsJson.h"
#include "locale/Locale.h"
#include "platform/Screen.h"
#include "platform/UIRectTransform.h"
#include "session/Autopilot.h"

namespace crux::testing {
namespace {

// Scripted finger moves are played on the stick of a real climb scene, and after each one the
// card's state is compared with what the script expects. Pointer turns a share of the knob's
// travel into a screen position and queues it; the frames run afterwards deliver it and let the
// card appear or fade. The scene and the held finger last for a whole case, so a step's result
// depends on the steps before it. A second test reads the card's words in three languages.
struct Step {
  enum Kind { Aim, Let, Wait } kind;
  float h = 0, v = 0;    // Aim: the knob, as a share of its travel
  float seconds = 0.5f;  // game time run after the step
  bool shown = false;    // the card afterwards
  // True once a downward pull has been let go; from then on an upward pull no longer brings the
  // card in this climb.
  bool retired = false;
};

struct Case {
  const char* what;
  int rock;
  std::vector<Step> steps;
};

// Returns null for two hints as well as for none, so the callers' null check also catches a
// duplicate.
PullHint* Hint(Screens& s) {
  const std::vector<PullHint*> all = s.engine().FindObjectsOfType<PullHint>();
  return all.size() == 1 ? all[0] : nullptr;
}

// Positive `v` is up: with h 0.2 and v 0.9 the finger lands 0.2 of the range right of the stick's
// centre and 0.9 above it. The event is only queued and takes effect when a frame runs.
void Pointer(Screens& s, ui::PointerInput::Phase phase, float h, float v) {
  const ClimbView view = ObserveClimb(s.engine());
  ui::QueuePointer(s.engine(), {.pointerId = 0,
                                .phase = phase,
                                .position = {view.stickX + h * view.stickRange, view.stickY + v * view.stickRange}});
}

TEST(PullHint, AnUpwardPullOnTheTutorialRockBringsTheHintUntilTheFirstGoodPull) {
  using enum Step::Kind;
  // In the first case the card is up while the stick is still held, stays a second after the
  // release and is gone five seconds later. As no good pull was made, the next upward pull brings
  // it back.
  const Case cases[] = {
      {"up, let go, and up again after it faded",
       0,
       {{Aim, 0, 1, 0.5f, true},
        {Let, 0, 0, 1.0f, true},
        {Wait, 0, 0, 5.0f, false},
        {Aim, 0, 1, 0.5f, true},
        {Let, 0, 0, 0.5f, true}}},
      {"a good pull first: never again this climb",
       0,
       {{Aim, 0, -1, 0.5f, false}, {Let, 0, 0, 3.0f, false, true}, {Aim, 0, 1, 0.5f, false, true}}},
      {"up, then down before letting go",
       0,
       {{Aim, 0.2f, 0.9f, 0.5f, true}, {Aim, 0.1f, -0.8f, 0.5f, false}, {Let, 0, 0, 0.5f, false, true}}},
      {"a nudge up inside the dead zone", 0, {{Aim, 0, 0.05f, 0.5f, false}, {Let, 0, 0, 0.5f, false}}},
      {"sideways and a little up: a throw across, not into the ground",
       0,
       {{Aim, 1, 0.3f, 0.5f, false}, {Let, 0, 0, 0.5f, false}}},
      {"another rock teaches nothing", 3, {{Aim, 0, 1, 0.5f, false}, {Let, 0, 0, 0.5f, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s(c.rock);
    PullHint* hint = Hint(s);
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->card);
    EXPECT_FALSE(hint->shown()) << "not before any pull";
    bool held = false;
    int i = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(i++));
      if (step.kind == Aim) {
        // A second aim without a release is a Move, which keeps "up, then down before letting go"
        // a single press. The card goes at the turn downward, but the hint retires only at the
        // release.
        Pointer(s, held ? ui::PointerInput::Phase::Move : ui::PointerInput::Phase::Down, step.h, step.v);
        held = true;
      } else if (step.kind == Let) {
        Pointer(s, ui::PointerInput::Phase::Up, 0, 0);
        held = false;
      }
      // The wait is in game time, which stands still in a frozen climb; the fixture's default
      // preference keeps the tutorial panel from freezing it.
      const float until = s.engine().time().time() + step.seconds;
      while (s.engine().time().time() < until) s.host.RunFrame();
      EXPECT_EQ(hint->shown(), step.shown);
      EXPECT_EQ(hint->retired(), step.retired);
    }
  }
}

TEST(PullHint, TheCardSaysToPullDownInThePlayersLanguage) {
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  std::vector<std::string> said;
  for (Lang lang : {Lang::EN, Lang::DE, Lang::CN}) {
    // The language is chosen before the scene is built, so the card is made and filled under it.
    Locale::SetLocale(lang);
    Screens s(0);
    PullHint* hint = Hint(s);
    ASSERT_NE(hint, nullptr);
    Pointer(s, ui::PointerInput::Phase::Down, 0, 1);
    // Ten frames are enough for the press to arrive and the fade to begin, hence only an alpha
    // above 0 is asked for.
    for (int f = 0; f < 10; ++f) s.host.RunFrame();
    ASSERT_TRUE(hint->shown());
    EXPECT_GT(hint->card->GetComponent<ui::RectTransform>()->alpha, 0);
    const ui::Text* text = hint->card->GetComponentInChildren<ui::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, Locale::GetDescription("tutorialPullDown"));
    // A language that fell back to another one's text would repeat an earlier entry and fail here.
    for (const std::string& other : said) EXPECT_NE(text->text, other);
    said.push_back(text->text);
  }
  // The locale is shared by the whole process, so English is put back for later tests.
  Locale::SetLocale(Lang::EN);
}

}  // namespace
}  // namespace crux::testing
