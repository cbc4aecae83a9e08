// The whole loop headless: from the menu through both rosters into the climb, back to the menu,
// by the controls' names as an outside driver walks it, and with the keyboard alone.

#include <gtest/gtest.h>

#include "MenuKit.h"
#include "ads/AdvertStandIn.h"
#include "climb_screens/UI.h"
#include "common/NumberText.h"
#include "climber/Loader.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "menu/MenuRules.h"

namespace crux {
namespace {

using testing::MenuRun;

RocksXML Saved() {
  XML fresh;
  fresh.Load();
  return fresh.rocksxml;
}

void Key(MenuRun& run, const char* action) {
  auto* input = run.engine().GetSystem<engine::InputSystem>();
  input->QueueAction(action, true);
  run.Frames(1);
  input->QueueAction(action, false);
  run.Frames(1);
}

std::string Focused(MenuRun& run) {
  const ui::Selectable* s = run.engine().GetSystem<ui::UISystem>()->focus().focused();
  return s ? s->name() : "none";
}
bool FocusedUnder(MenuRun& run, GameObject* parent) {
  const ui::Selectable* s = run.engine().GetSystem<ui::UISystem>()->focus().focused();
  return s && parent && MenuRun::IsUnder(s->gameObject(), *parent);
}

TEST(GameLoop, MenuClimbersRocksClimbAndBackByName) {
  MenuRun run;
  const int coinsBefore = run.record().coins.Value();
  ASSERT_TRUE(run.Press("PlayButton"));
  run.Frames(1);
  ASSERT_TRUE(run.Press("SelectButton", run.Card("People", 0)));
  run.Frames(1);
  ASSERT_TRUE(run.Press("SelectButton", run.Card("Rock", 0)));
  run.Frames(205);
  ASSERT_EQ(run.engine().scenes().activeScene()->name(), "Rock1");
  Loader* carrier = run.engine().FindWithTag(kLoaderTag)->GetComponent<Loader>();
  EXPECT_EQ(carrier->peopleID, 0);
  EXPECT_EQ(carrier->rockID, 0);
  run.Frames(30);

  // Giving up by the climb's own controls: the flag, the question, yes, the end screen, the menu.
  ASSERT_TRUE(run.Press("GiveUpButton"));
  run.Frames(1);
  ASSERT_TRUE(run.Press("LoseAskYes"));
  run.Frames(1);
  auto screens = run.engine().FindObjectsOfType<UI>(false);
  ASSERT_EQ(screens.size(), 1u);
  ASSERT_EQ(screens.front()->results.size(), 1u);
  EXPECT_EQ(screens.front()->results.back().status, "Lose");
  const int earned = screens.front()->results.back().coins;
  ASSERT_TRUE(run.Shown("EndPanel"));
  ASSERT_TRUE(run.Press("EndMenu"));
  run.Frames(210);
  ASSERT_EQ(run.engine().scenes().activeScene()->name(), kMainMenuScene);
  EXPECT_EQ(run.menu().loader.Get(), carrier) << "the same carrier all the way round";
  EXPECT_EQ(run.record().coins.Value(), coinsBefore + earned) << "the run's coins carried to the menu";
  EXPECT_EQ(run.menu().coinCounter->text, std::to_string(run.record().coins.Value()));
  ASSERT_TRUE(run.Press("RecordsButton"));
  EXPECT_TRUE(run.Shown("RecordsPanel"));
  const RocksXML saved = Saved();
  const Rocks& first = saved.rocks[0];
  EXPECT_EQ(run.menu().recordsRows[0]->text, first.recordHeight > 0 ? FormatHeight(first.recordHeight) : "---");
  EXPECT_EQ(run.menu().recordsRows[2]->text, std::to_string(RockScore(first)));
}

TEST(GameLoop, TheKeyboardAloneReachesTheClimb) {
  MenuRun run;
  Key(run, "Down");
  EXPECT_EQ(Focused(run), "PlayButton") << "the first arrow shows the focus on Play";
  Key(run, "Down");
  EXPECT_EQ(Focused(run), "SettingsButton");
  Key(run, "Up");
  Key(run, "Confirm");
  EXPECT_TRUE(run.Shown("PeoplePanel"));
  Key(run, "Right");
  EXPECT_EQ(Focused(run), "RightArrow");
  Key(run, "Confirm");
  EXPECT_TRUE(run.Shown("LeftArrow")) << "Enter on the arrow scrolls the row";
  Key(run, "Back");
  EXPECT_FALSE(run.Shown("PeoplePanel")) << "Escape goes back to the menu";
  run.Frames(20);
  for (int i = 0; i < 4; ++i) Key(run, "Up");
  EXPECT_EQ(Focused(run), "PlayButton") << "the top of the menu";
  Key(run, "Confirm");
  EXPECT_EQ(Focused(run), "SelectButton") << "the roster starts on the card's way on";
  Key(run, "Confirm");
  EXPECT_TRUE(run.Shown("RocksPanel"));
  EXPECT_EQ(Focused(run), "SelectButton") << "the first rock's, where the climber's stood";
  EXPECT_TRUE(FocusedUnder(run, run.Card("Rock", 0)));
  Key(run, "Confirm");
  EXPECT_TRUE(run.Shown("LoadingPanel"));
  run.Frames(205);
  EXPECT_EQ(run.engine().scenes().activeScene()->name(), "Rock1");
}

// A roster opened with the keys starts on the shown card's way on, whether the card is open or
// still to be unlocked, however far its panel has slid in when the keys come.
TEST(GameLoop, ARosterOpenedWithTheKeysStartsOnTheShownCardsButton) {
  for (int waited : {0, 30}) {
    SCOPED_TRACE(waited);
    MenuRun run;
    run.Frames(20);
    Key(run, "Down");
    ASSERT_EQ(Focused(run), "PlayButton");
    Key(run, "Confirm");
    ASSERT_TRUE(run.Shown("PeoplePanel"));
    run.Frames(waited);
    EXPECT_EQ(Focused(run), "SelectButton");
    EXPECT_TRUE(FocusedUnder(run, run.Card("People", 0)));
    // Enter on it goes on to the rocks, which start on their own first card's button.
    Key(run, "Confirm");
    ASSERT_TRUE(run.Shown("RocksPanel"));
    run.Frames(waited);
    EXPECT_EQ(Focused(run), "SelectButton");
    EXPECT_TRUE(FocusedUnder(run, run.Card("Rock", 0)));
  }
}

// The settings opened with the keys start at their top and go down the form in its order.
TEST(GameLoop, TheSettingsFormStartsAtItsTopForTheKeys) {
  MenuRun run;
  run.Frames(20);
  Key(run, "Down");
  Key(run, "Down");
  ASSERT_EQ(Focused(run), "SettingsButton");
  Key(run, "Confirm");
  ASSERT_TRUE(run.Shown("SettingsPanel"));
  EXPECT_EQ(Focused(run), "NatureSlider");
  const char* order[] = {"SFXSlider", "LangDrop", "BackButton"};
  for (const char* next : order) {
    Key(run, "Down");
    EXPECT_EQ(Focused(run), next);
  }
  Key(run, "Confirm");
  EXPECT_FALSE(run.Shown("SettingsPanel"));
  EXPECT_EQ(Focused(run), "SettingsButton") << "back where the panel was opened from";
}

// The questions a key can bring up start their focus on the safe answer: Escape on the bare menu
// and then Enter keeps playing; the give-up question is tested with the climb screens.
TEST(GameLoop, EscapeThenEnterOnTheBareMenuKeepsPlaying) {
  MenuRun run;
  run.Frames(20);
  // The focus asleep (a mouse player): Enter alone only shows the focus, on the safe answer.
  Key(run, "Back");
  ASSERT_TRUE(run.Shown("ExitAsk"));
  Key(run, "Confirm");
  EXPECT_FALSE(run.engine().quitRequested());
  EXPECT_TRUE(run.Shown("ExitAsk")) << "the first Enter presses nothing";
  EXPECT_EQ(Focused(run), "NoButton");
  Key(run, "Back");
  ASSERT_FALSE(run.Shown("ExitAsk"));
  // The focus awake on the menu's buttons: the question takes it on its safe answer.
  Key(run, "Down");
  Key(run, "Back");
  ASSERT_TRUE(run.Shown("ExitAsk"));
  EXPECT_EQ(Focused(run), "NoButton");
  Key(run, "Confirm");
  EXPECT_FALSE(run.Shown("ExitAsk"));
  EXPECT_FALSE(run.engine().quitRequested());
}

// A buy made with the keys leaves the focus on the card's way on, which took the buy button's
// place, not on the arrow nearest the middle of the screen: for a climber unlocked by a watched
// video (the stand-in's card comes and goes over the roster) and for a rock bought with coins.
TEST(GameLoop, AfterABuyByKeysTheFocusIsOnTheCardsWayOn) {
  MenuRun run([](RocksXML& r) { r.coins = 100; }, {}, [](Engine& engine) { engine.AddSystem<AdvertStandIn>(); });
  run.Frames(160);  // the menu looks for adverts every five seconds
  Key(run, "Down");
  ASSERT_EQ(Focused(run), "PlayButton");
  Key(run, "Confirm");
  // On to the second card of the roster now open, and press its buy button.
  auto buySecond = [&run](const char* card, const char* buy) {
    for (int i = 0; i < 2 && Focused(run) != "RightArrow"; ++i) Key(run, "Right");
    ASSERT_EQ(Focused(run), "RightArrow");
    Key(run, "Confirm");
    Key(run, "Down");
    ASSERT_EQ(Focused(run), buy);
    ASSERT_TRUE(FocusedUnder(run, run.Card(card, 1)));
    Key(run, "Confirm");
  };
  buySecond("People", "VideoButton");
  run.Frames(5 * 30 + 10);
  ASSERT_TRUE(run.record().people[1].unlocked) << "the video was watched to the end";
  EXPECT_EQ(Focused(run), "SelectButton");
  EXPECT_TRUE(FocusedUnder(run, run.Card("People", 1)));

  Key(run, "Confirm");
  ASSERT_TRUE(run.Shown("RocksPanel"));
  buySecond("Rock", "UnlockButton");
  ASSERT_TRUE(run.record().rocks[1].unlocked);
  EXPECT_EQ(Focused(run), "SelectButton");
  EXPECT_TRUE(FocusedUnder(run, run.Card("Rock", 1)));
}

}  // namespace
}  // namespace crux
