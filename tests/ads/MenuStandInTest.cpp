// The real main menu with the desktop's advert stand-in, as a player meets it: the award button
// comes once adverts are up, the stand-in card pays its coins only when waited out, and a
// climber that only a video unlocks is unlocked by waiting one out.

#include <gtest/gtest.h>

#include "ads/AdvertStandIn.h"
#include "ads/StandInCard.h"
#include "engine/ui/UISystem.h"
#include "menu/MenuKit.h"
#include "menu/PeopleItem.h"

namespace crux::testing {
namespace {

void StandInAdverts(Engine& engine) { engine.AddSystem<AdvertStandIn>(); }

// Frames of the headless host that cover the stand-in's whole video countdown, and a few more.
constexpr int kVideoFrames = 5 * 30 + 10;

TEST(MenuStandIn, TheAwardPaysOnlyWhenTheCardIsWaitedOut) {
  for (const bool waited : {true, false}) {
    SCOPED_TRACE(waited ? "waited out" : "closed early");
    MenuRun run({}, {}, StandInAdverts);
    run.Frames(160);  // the menu looks for adverts every five seconds
    ASSERT_TRUE(run.Shown("AwardButton"));
    ASSERT_TRUE(run.Press("AwardButton"));
    ASSERT_TRUE(run.Press("YesButton", run.Find("AwardAsk")));
    ASSERT_TRUE(run.Shown(StandInCard::kCloseButton)) << "the stand-in card is up";
    if (!waited) {
      run.Frames(60);
      ASSERT_TRUE(run.Press(StandInCard::kCloseButton));
    }
    run.Frames(kVideoFrames);
    const int coins = run.record().coins.Value();
    if (waited) {
      EXPECT_GE(coins, 110);
      EXPECT_LE(coins, 129);
      EXPECT_FALSE(run.Shown("AwardButton"));
    } else {
      EXPECT_EQ(coins, 100);
      EXPECT_TRUE(run.Shown("AwardButton")) << "still on offer";
    }
    EXPECT_FALSE(run.Shown(StandInCard::kCloseButton));
  }
}

TEST(MenuStandIn, TheCardTakesThePointerAboveTheMenu) {
  MenuRun run({}, {}, StandInAdverts);
  run.Frames(160);
  ASSERT_TRUE(run.Press("AwardButton"));
  ASSERT_TRUE(run.Press("YesButton", run.Find("AwardAsk")));
  run.Frames(1);
  auto* ui = run.engine().GetSystem<ui::UISystem>();
  auto tap = [&](const char* name) {
    const ui::RectTransform& r = ui::RectOf(*run.Find(name));
    const ui::Vec2 at = r.LocalToScreen(r.localRect().center());
    ui->Feed({.pointerId = 0, .phase = ui::PointerInput::Phase::Down, .position = at});
    ui->Feed({.pointerId = 0, .phase = ui::PointerInput::Phase::Up, .position = at});
  };
  // The menu's own award button lies under the card's backdrop: a tap there reaches nothing.
  tap("AwardButton");
  EXPECT_FALSE(run.Shown("AwardAsk"));
  tap(StandInCard::kCloseButton);
  EXPECT_FALSE(run.Shown(StandInCard::kCloseButton));
  run.Frames(kVideoFrames);
  EXPECT_EQ(run.record().coins.Value(), 100);
}

TEST(MenuStandIn, AClimberOnlyAVideoUnlocksIsUnlockedByWaitingOneOut) {
  MenuRun run({}, {}, StandInAdverts);
  run.Frames(2);
  ASSERT_TRUE(run.Press("PlayButton"));
  run.Frames(1);
  GameObject* card = run.Card("People", 2);
  ASSERT_TRUE(card);
  PeopleItem& item = *card->GetComponent<PeopleItem>();
  ASSERT_TRUE(item.videoButton && item.videoButton->activeInHierarchy()) << "unlocked by video only";
  item.videoButton->GetComponent<ui::Button>()->onClick.Invoke();
  ASSERT_TRUE(run.Shown(StandInCard::kCloseButton));
  run.Frames(kVideoFrames);
  EXPECT_TRUE(run.record().people[2].unlocked);
  EXPECT_EQ(run.record().coins.Value(), 100);
}

}  // namespace
}  // namespace crux::testing
