// The desktop's advert stand-in: the card pays only when waited out, even with the game paused;
// closing it early pays nothing; interstitials and the more-games panel; the exit; adverts off.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AdsTestKit.h"
#include "TempDataDir.h"
#include "ads/AdvertStandIn.h"
#include "ads/StandInCard.h"
#include "locale/DescriptionsJson.h"
#include "locale/Locale.h"
#include "platform/Preferences.h"

namespace crux::testing {
namespace {

class StandIn : public ::testing::Test {
 protected:
  void Start(bool withBridge = true) {
    // Two seconds for a video and one for an interstitial; the waits in the tests are chosen
    // around these numbers. The system has to be in the engine before the game starts.
    if (withBridge) game.engine().AddSystem<AdvertStandIn>(AdvertStandIn::Timing{.video = 2, .interstitial = 1});
    game.Start();
    game.host.RunFrame();  // the stand-in answers "init" a frame later
  }
  StandInCard* Shown() {
    GameObject* o = game.engine().Find(StandInCard::kObjectName);
    return o ? o->GetComponent<StandInCard>() : nullptr;
  }
  // Invokes the click handler directly, without pointer input or hit testing. False means that no
  // such button was found, which lets a test tell a missing button from one that did nothing.
  bool Press(const char* button) {
    GameObject* o = game.engine().Find(button);
    ui::Button* b = o ? o->GetComponent<ui::Button>() : nullptr;
    if (b) b->onClick.Invoke();
    return b != nullptr;
  }
  // Frames covering `seconds` of real time at the headless frame rate.
  void RunSeconds(float seconds) { game.host.RunFrames(static_cast<int>(seconds / game.host.frameTime()) + 2); }

  TempDataDir dir;
  AdsGame game;
};

TEST_F(StandIn, AVideoPaysWhenWaitedOutAndNothingWhenClosedEarly) {
  Start();
  Ads& ads = game.ads();
  ASSERT_TRUE(ads.HaveReward());
  GameObject& cards = game.engine().CreateObject(ObjectDef{.name = "Cards"});
  Card& card = cards.AddComponent<Card>();
  struct Case {
    const char* what;
    std::function<void()> ask;
    std::function<int()> paid;
  } cases[] = {
      {"award", [&] { ads.ShowReward(true); }, [&] { return game.targets().awards; }},
      {"resume", [&] { ads.ShowReward(false); }, [&] { return game.targets().resumes; }},
      {"unlock", [&] { ads.ShowRewardToUnlock(card); }, [&] { return card.unlocks; }},
  };
  // Each case has a counter of its own, so every one starts at zero although the game is shared,
  // and `paid` reads it afresh at each call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closed halfway: nothing, not even once the time is up.
    c.ask();
    ASSERT_TRUE(Shown() && Shown()->isOpen());
    EXPECT_EQ(Shown()->kind(), StandInCard::Kind::Video);
    RunSeconds(1);
    ASSERT_TRUE(Press(StandInCard::kCloseButton));
    EXPECT_FALSE(Shown()->isOpen());
    // With the second before closing this makes three, past the two-second video, so a countdown
    // still running behind the closed card would have paid by now.
    RunSeconds(2);
    EXPECT_EQ(c.paid(), 0);
    // Waited out, with the game paused as the end screen pauses it: paid once, card gone.
    game.engine().time().SetTimeScale(0);
    c.ask();
    // Half the video, then 1.2 s more: 2.2 s in all against a length of 2 s. The time scale is
    // zero throughout, so the countdown must run on real time.
    RunSeconds(1);
    EXPECT_EQ(c.paid(), 0) << "not before the countdown ends";
    RunSeconds(1.2f);
    EXPECT_EQ(c.paid(), 1);
    EXPECT_FALSE(Shown()->isOpen());
    game.engine().time().SetTimeScale(1);
  }
}

TEST_F(StandIn, TheCountdownSaysHowLongIsLeft) {
  // The countdown's words come from the locale table, so it is loaded and set to English before
  // the card is built; the reset at the end keeps it from later tests.
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  Locale::SetLocale(Lang::EN);
  Start();
  game.ads().ShowReward(true);
  GameObject* countdown = game.engine().Find(StandInCard::kCountdown);
  ASSERT_TRUE(countdown);
  auto* text = countdown->GetComponent<ui::Text>();
  EXPECT_EQ(text->text, "Reward in 2 s");
  // About 0.8 s are left after this wait and the text says 1, so the remaining time is rounded up
  // to whole seconds.
  RunSeconds(1.2f);
  EXPECT_EQ(text->text, "Reward in 1 s");
  Locale::ResetForTests();
}

TEST_F(StandIn, InterstitialsAndMoreGames) {
  Start();
  Ads& ads = game.ads();
  ads.ShowSkippable();
  ASSERT_TRUE(Shown() && Shown()->isOpen());
  EXPECT_EQ(Shown()->kind(), StandInCard::Kind::Interstitial);
  // Just over the one-second interstitial, which closes without a press; the second showing is
  // skipped at once instead.
  RunSeconds(1.1f);
  EXPECT_FALSE(Shown()->isOpen()) << "an interstitial goes by itself";
  ads.ShowSkippable();
  EXPECT_TRUE(Press(StandInCard::kSkipButton));
  EXPECT_FALSE(Shown()->isOpen());

  ads.ShowMoreGames();
  EXPECT_EQ(Shown()->kind(), StandInCard::Kind::MoreGames);
  // Longer than either timing, so a panel that had been given a countdown would have closed.
  RunSeconds(3);
  EXPECT_TRUE(Shown()->isOpen()) << "the panel stays until closed";
  EXPECT_TRUE(Press(StandInCard::kMoreGamesCloseButton));
  EXPECT_FALSE(Shown()->isOpen());
  // The card outlives scene changes.
  ads.ShowMoreGames();
  game.Load("Second");
  EXPECT_TRUE(Shown()->isOpen());
}

TEST_F(StandIn, ExitQuitsTheGame) {
  Start();
  game.ads().KelvoraExit();
  EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(StandIn, AdvertsOffByFlagOrPreferenceShowNothing) {
  for (const bool byPreference : {false, true}) {
    SCOPED_TRACE(byPreference ? "preference" : "no bridge");
    AdsGame run;
    if (byPreference) {
      Preferences::SetInt(Ads::kPreferenceKey, 0);
      run.engine().AddSystem<AdvertStandIn>();
    }
    run.Start();
    run.host.RunFrames(3);
    Ads& ads = run.ads();
    EXPECT_FALSE(ads.HaveReward());
    EXPECT_FALSE(ads.HaveSkippable());
    ads.ShowReward(true);
    ads.ShowSkippable();
    ads.ShowMoreGames();
    // The object is looked up rather than the card's state: with adverts off not even a hidden
    // card may have been made, and that includes the more-games panel.
    EXPECT_EQ(run.engine().Find(StandInCard::kObjectName), nullptr);
    ads.KelvoraExit();
    EXPECT_TRUE(run.engine().quitRequested());
    Preferences::DeleteKey(Ads::kPreferenceKey);
  }
}

}  // namespace
}  // namespace crux::testing
