// The advert bridge against the SDK's Java double in a real JVM: what reaches Java, in which
// order, what the SDK's answers do to the game, and on which thread the rewards land.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "AdsTestKit.h"
#include "JvmKit.h"
#include "TempDataDir.h"
#include "ads/KelvoraSDK.h"

namespace crux::testing {
namespace {

#if CRUX_HAVE_JNI

// Drives the game's adverts through a real JNI bridge and checks them against the Java double's
// call list, the shared log and the game's own counters. A test scripts the double, starts the
// game, waits in AwaitIdle until the SDK's callbacks have run, then runs a frame so that what they
// queued takes effect on the main thread. The script talks to static Java methods in the process's
// one JVM, so its settings outlive a game and Reset has to come before each new scenario. Cases
// that need several games build their own AdsGame and bridge, while the fixture's bridge goes on
// serving the script.
class KelvoraJni : public ::testing::Test {
 protected:
  void SetUp() override {
    CRUX_REQUIRE_JVM();
    auto made = MakeJniBridge();
    ASSERT_TRUE(made);
    // The raw pointer is taken before the move on the next line, which hands the bridge to the
    // engine and leaves `made` empty.
    bridge = made.get();
    game.engine().AddSystem(std::move(made));
    script.emplace(*bridge);
    script->Reset();
    bridge->SetActivity(bridge->NewObject("android.app.Activity", "()V"));
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp skipped or failed, and then `script` was never
    // filled. When it was, waiting here keeps late callbacks of this test out of the next one's
    // script.
    if (script) {
      EXPECT_TRUE(script->AwaitIdle());
    }
  }

  // The game up, and the SDK's answer to its initialisation in.
  void StartAndAnswer() {
    game.Start();
    // The wait covers the SDK's thread, the frame after it the main thread: without the first the
    // frame could run before the answer is in, without the second the answer would still be
    // queued.
    ASSERT_TRUE(script->AwaitIdle());
    game.host.RunFrame();
  }
  // A rewarded video played out by the double; the reward is due at the next frame.
  void PlayVideo(const std::function<void()>& ask) {
    ask();
    ASSERT_TRUE(script->AwaitIdle());
  }

  // Destruction runs from the bottom up: the script goes before the game whose engine owns its
  // bridge, and the log and the data directory are still there while the game shuts down.
  TempDataDir dir;
  SharedLog log;
  AdsGame game;
  engine::JniBridge* bridge = nullptr;
  std::optional<SdkScript> script;
};

TEST_F(KelvoraJni, EveryCallReachesJavaWithItsArgumentsInOrder) {
  StartAndAnswer();
  Ads& ads = game.ads();
  ASSERT_TRUE(ads.HaveReward());
  ads.ShowReward(true);
  ads.ShowSkippable();
  ads.ShowMoreGames();
  ads.KelvoraExit();
  // The comparison is exact, so an extra, missing or reordered call fails it. The first eight
  // lines come from starting up and from the SDK's answer, the last four from the four calls
  // above, one each; the exit question is answered no, so no exit() follows.
  EXPECT_EQ(script->Calls(),
            "KelvoraSDK.getInstance()\n"
            "KelvoraAds.getInstance()\n"
            "KelvoraNotification.getInstance()\n"
            "init(activity,proxy com.kelvora.sdk.IInitListener)\n"
            "getUserId()\n"
            "getUserName()\n"
            "getUserToken()\n"
            "isAdsEnabled()\n"
            "rewardedVideoAd(proxy com.kelvora.sdk.IAdsListener)\n"
            "interstitialAd()\n"
            "showMoregame()\n"
            "isSupport(\"exit\")");
  EXPECT_TRUE(game.engine().quitRequested()) << "no SDK exit flow: the game quits by itself";
}

TEST_F(KelvoraJni, InitialisationSetsTheFlagsAndTheUserAsTheSdkAnswers) {
  struct Case {
    // The first pair is what the double is told to answer, the second what the game must hold
    // afterwards.
    bool succeeds, enabled;
    bool initialized, adsEnabled;
  } cases[] = {
      {true, true, true, true},
      {true, false, true, false},  // initialised, yet adverts stay off
      {false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "succeeds " << c.succeeds << ", enabled " << c.enabled);
    AdsGame run;
    run.engine().AddSystem(MakeJniBridge());
    script->Reset();
    script->Init(c.succeeds, "no network");
    script->AdsEnabled(c.enabled);
    // The delay holds the answer back long enough for the checks right after Start to see the game
    // still waiting for it.
    script->Delay(50);
    run.Start();
    Ads& ads = run.ads();
    // Before the answer: adverts off, and nothing but the more-games page goes out.
    EXPECT_FALSE(ads.HaveReward());
    EXPECT_FALSE(ads.HaveSkippable());
    ads.ShowReward(true);
    ads.ShowReward(false);
    ads.ShowSkippable();
    ads.ShowMoreGames();
    ASSERT_TRUE(script->AwaitIdle());
    run.host.RunFrame();
    const std::string calls = script->Calls();
    EXPECT_EQ(calls.find("rewardedVideoAd"), calls.npos);
    EXPECT_EQ(calls.find("interstitialAd"), calls.npos);
    EXPECT_NE(calls.find("showMoregame"), calls.npos);

    EXPECT_EQ(ads.initialized.load(), c.initialized);
    EXPECT_EQ(ads.adsEnabled.load(), c.adsEnabled);
    EXPECT_EQ(ads.HaveReward(), c.adsEnabled);
    // Loaded once, so the three fields below are read from the same user.
    auto user = ads.userInfo.load();
    if (c.succeeds) {
      ASSERT_TRUE(user);
      EXPECT_EQ(user->userId, "u-42");
      EXPECT_EQ(user->userName, "Ada");
      EXPECT_EQ(user->userToken, "secret-token-9f3");
      EXPECT_EQ(calls.find("isAdsEnabled") != calls.npos, true);
    } else {
      EXPECT_FALSE(user);
      EXPECT_TRUE(log.Any("onInitializeFailed: no network"));
      EXPECT_EQ(calls.find("isAdsEnabled"), calls.npos) << "asked only after a successful initialisation";
    }
  }
}

// The token does reach userInfo, as the initialisation test shows, so it is there to be leaked.
// The two checks for the id and the name prove that the user's line was written, which gives the
// zero count its meaning.
TEST_F(KelvoraJni, TheUserIsLoggedWithoutItsToken) {
  StartAndAnswer();
  EXPECT_TRUE(log.Any("onInitialized"));
  EXPECT_TRUE(log.Any("u-42"));
  EXPECT_TRUE(log.Any("Ada"));
  EXPECT_EQ(log.Count("secret-token-9f3"), 0);
}

TEST_F(KelvoraJni, ACompletedVideoPaysAtTheNextDrainOnTheMainThread) {
  StartAndAnswer();
  // PlayVideo runs no frame, which leaves the completion queued and lets the test look at the
  // moment between callback and grant.
  PlayVideo([&] { game.ads().ShowReward(true); });
  // Every callback has run on the SDK's thread, and nothing has been granted there.
  EXPECT_EQ(game.targets().awards, 0);
  EXPECT_NE(script->CallbackThreads().find("kelvora-sdk-callback"), std::string::npos);
  game.host.RunFrame();
  EXPECT_EQ(game.targets().awards, 1);
  EXPECT_EQ(game.targets().resumes, 0);
  ASSERT_EQ(game.targets().threads.size(), 1u);
  // The test's own thread calls RunFrame, so it is the main thread here; a grant made inside the
  // callback would have recorded another id.
  EXPECT_EQ(game.targets().threads[0], std::this_thread::get_id());
  EXPECT_EQ(log.Count("onAdsLoad"), 1);
}

TEST_F(KelvoraJni, OnlyAWatchedVideoPaysAndOnlyOnce) {
  StartAndAnswer();
  struct Case {
    const char* video;
    int awards;
  } cases[] = {{"abandon", 0}, {"complete", 1}, {"completeTwice", 1}};
  // One game serves all three cases and its counters never go back, so the expected totals add up:
  // awards 0, 1, 2 and loads 1, 2, 3.
  int expected = 0, loads = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.video);
    script->Video(c.video);
    PlayVideo([&] { game.ads().ShowReward(true); });
    game.host.RunFrame();
    // The second frame would bring out a repeated completion that had been put off by one drain.
    game.host.RunFrame();
    expected += c.awards;
    EXPECT_EQ(game.targets().awards, expected);
    // Loaded is news, not a reward: it only writes its line.
    EXPECT_EQ(log.Count("onAdsLoad"), ++loads);
  }
  EXPECT_EQ(log.Count("onAdsComplete came again"), 1);
}

TEST_F(KelvoraJni, EachRequestKeepsItsOwnTarget) {
  StartAndAnswer();
  GameObject& cards = game.engine().CreateObject(ObjectDef{.name = "Cards"});
  Card& kept = cards.AddComponent<Card>();
  Card& gone = cards.AddComponent<Card>();
  Ads& ads = game.ads();
  PlayVideo([&] {
    ads.ShowReward(true);
    ads.ShowReward(false);
    ads.ShowRewardToUnlock(kept);
    ads.ShowRewardToUnlock(gone);
  });
  // All four completions are already queued here, so the one for this card must find its target
  // gone during the drain without disturbing the other three.
  game.engine().Destroy(gone);  // its card went before the video ended
  game.host.RunFrame();
  EXPECT_EQ(game.targets().awards, 1);
  EXPECT_EQ(game.targets().resumes, 1);
  EXPECT_EQ(kept.unlocks, 1);
}

TEST_F(KelvoraJni, ARewardWhoseSceneWentFindsTheCurrentCameraOrNothing) {
  StartAndAnswer();
  PlayVideo([&] { game.ads().ShowReward(true); });
  game.Load("Second");  // the completion waits in the queue while the scene changes
  EXPECT_EQ(game.targets().awards, 1) << "the running scene's camera takes the reward";

  PlayVideo([&] { game.ads().ShowReward(false); });
  // The camera of this scene has no Targets, so the queued resume has nobody to go to and must be
  // dropped quietly.
  game.Load("Bare");
  game.host.RunFrame();
  EXPECT_EQ(game.engine().mainCamera()->GetComponent<Targets>(), nullptr);
  EXPECT_FALSE(game.engine().quitRequested());
}

TEST_F(KelvoraJni, AnAnswerAfterTheGameWentReachesNothing) {
  // The delay makes sure the inner game is destroyed while its initialisation is still unanswered.
  // The fixture's own game is never started here, so an onInitialized line could come only from
  // the destroyed one.
  script->Delay(100);
  {
    AdsGame gone;
    gone.engine().AddSystem(MakeJniBridge());
    gone.Start();
    gone.ads().ShowMoreGames();
  }
  // The SDK answers into proxies whose C++ ends were cut off when the wrapper went.
  ASSERT_TRUE(script->AwaitIdle());
  EXPECT_EQ(log.Count("onInitialized"), 0);
  EXPECT_NE(script->CallbackThreads().find("kelvora-sdk-callback"), std::string::npos) << "the answer did come";
}

TEST_F(KelvoraJni, ExitGoesThroughTheSdkWhenItHasAnExitFlow) {
  StartAndAnswer();
  script->SupportsExit(true);
  game.ads().KelvoraExit();
  EXPECT_FALSE(game.engine().quitRequested()) << "the SDK's exit flow takes over";
  // Searching for both lines as one string also proves that exit() came directly after the
  // question.
  EXPECT_NE(script->Calls().find("isSupport(\"exit\")\nexit()"), std::string::npos);
}

TEST_F(KelvoraJni, AJavaExceptionInAnyCallIsLoggedAndTheGameGoesOn) {
  struct Case {
    const char* thrower;
    std::function<void(Ads&)> act;
  } cases[] = {
      {"KelvoraSDK.getInstance", [](Ads&) {}},
      {"init", [](Ads&) {}},
      {"getUserToken", [](Ads&) {}},
      {"isAdsEnabled", [](Ads&) {}},
      {"rewardedVideoAd", [](Ads& a) { a.ShowReward(true); }},
      {"interstitialAd", [](Ads& a) { a.ShowSkippable(); }},
      {"showMoregame", [](Ads& a) { a.ShowMoreGames(); }},
      {"isSupport", [](Ads& a) { a.KelvoraExit(); }},
      {"exit", [](Ads& a) { a.KelvoraExit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thrower);
    // A fresh log for each case, so that the count of one below cannot include an exception from
    // an earlier case.
    SharedLog lines;
    AdsGame run;
    run.engine().AddSystem(MakeJniBridge());
    script->Reset();
    // Only the "exit" case needs the SDK to claim an exit flow; without it exit() would not be
    // called and could not throw.
    script->SupportsExit(std::string(c.thrower) == "exit");
    // Set before Start, because the first four throwers are called while the game starts or takes
    // the SDK's answer; their `act` has nothing left to do.
    script->ThrowOn(c.thrower);
    run.Start();
    ASSERT_TRUE(script->AwaitIdle());
    run.host.RunFrame();
    c.act(run.ads());
    ASSERT_TRUE(script->AwaitIdle());
    run.host.RunFrame();
    run.host.RunFrame();
    EXPECT_EQ(lines.Count(std::string("java.lang.IllegalStateException: scripted failure in ") + c.thrower), 1);
    EXPECT_EQ(lines.Count("secret-token-9f3"), 0);
    // The game goes on: frames run and the calls that do not throw still arrive.
    script->ThrowOn("");
    run.ads().ShowMoreGames();
    EXPECT_NE(script->Calls().rfind("showMoregame()"), std::string::npos);
  }
}

#else

// A plain TEST, since the fixture does not exist in this branch; the suite still shows up in the
// results, with the reason it was skipped.
TEST(KelvoraJni, NeedsAJdk) { GTEST_SKIP() << JvmProblem(); }

#endif

}  // namespace
}  // namespace crux::testing
