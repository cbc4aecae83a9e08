// Keys and a gamepad with the stand-in card up, over the menu and over the climb's end screen: the
// focus stays on the card's own button whichever way it is pushed, Enter presses that button,
// Back closes the card, and neither press reaches the screen under it.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdvertStandIn.h"
#include "ads/StandInCard.h"
#include "climb_screens/ScreensFixture.h"
#include "climber/ClimbRules.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "menu/MenuKit.h"

namespace crux::testing {
namespace {

void Key(Engine& engine, engine::HeadlessHost& host, const char* action) {
  auto* input = engine.GetSystem<engine::InputSystem>();
  input->QueueAction(action, true);
  host.RunFrames(1);
  input->QueueAction(action, false);
  host.RunFrames(1);
}

std::string Focused(Engine& engine) {
  const ui::Selectable* s = engine.GetSystem<ui::UISystem>()->focus().focused();
  return s ? s->name() : "none";
}

bool CardUp(Engine& engine) { return engine.Find(StandInCard::kCloseButton) != nullptr; }

// Wakes the focus with the card up, pushes it every way, then closes the card with `closeKey`.
void DriveTheCard(Engine& engine, engine::HeadlessHost& host, const char* closeKey) {
  ASSERT_TRUE(CardUp(engine));
  Key(engine, host, "Down");
  EXPECT_EQ(Focused(engine), StandInCard::kCloseButton) << "the card's button is the only thing in reach";
  for (const char* key : {"Up", "Up", "Left", "Left", "Right", "Right", "Down", "Down", "Up"}) {
    Key(engine, host, key);
    EXPECT_EQ(Focused(engine), StandInCard::kCloseButton) << key;
  }
  Key(engine, host, closeKey);
  EXPECT_FALSE(CardUp(engine)) << closeKey << " closes the card";
}

TEST(StandInFocus, OverTheMenuTheKeysStayOnTheCard) {
  for (const char* closeKey : {"Back", "Confirm"}) {
    SCOPED_TRACE(closeKey);
    MenuRun run({}, {}, [](Engine& engine) { engine.AddSystem<AdvertStandIn>(); });
    run.Frames(160);  // the menu looks for adverts every five seconds
    ASSERT_TRUE(run.Press("AwardButton"));
    ASSERT_TRUE(run.Press("YesButton", run.Find("AwardAsk")));
    DriveTheCard(run.engine(), run.host, closeKey);
    EXPECT_FALSE(run.Shown("ExitAsk")) << "the menu never heard the key";
    EXPECT_FALSE(run.Shown("AwardAsk"));
    run.Frames(5 * 30 + 10);
    EXPECT_EQ(run.record().coins.Value(), 100) << "closed early: nothing paid";
  }
}

TEST(StandInFocus, OverTheEndScreenTheKeysStayOnTheCard) {
  for (const char* closeKey : {"Back", "Confirm"}) {
    SCOPED_TRACE(closeKey);
    Screens s(0, [] { Preferences::SetInt(kTutorialKey, 1); },
              [](Engine& engine) { engine.AddSystem<AdvertStandIn>(); });
    s.host.RunFrames(30);
    ASSERT_TRUE(s.ads().HaveReward());
    s.player().health = 0;
    s.ui().OpenEnd(kOutcomeDie);
    s.ui().ResumeByAds();
    DriveTheCard(s.engine(), s.host, closeKey);
    EXPECT_TRUE(s.Up(s.ui().endPanel)) << "the end screen never heard the key";
    s.host.RunFrames(5 * 30 + 5);
    EXPECT_EQ(s.player().health, 0) << "closed early: no resume";
    // The card gone, the keys reach the end screen again.
    Key(s.engine(), s.host, "Down");
    EXPECT_NE(Focused(s.engine()), StandInCard::kCloseButton);
    EXPECT_NE(Focused(s.engine()), "none");
  }
}

}  // namespace
}  // namespace crux::testing
