// The real main menu scene built headless: its set-up, the carrier across visits, free coins and
// the award, settings, the start of a climb and the ragdoll behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "LabelLayout.h"
#include "LogCapture.h"
#include "MenuKit.h"
#include "climb/LateSounds.h"
#include "climber/Loader.h"
#include "climber/PlayerController.h"
#include "climber/ParticleEmitter.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/NullGraphics.h"
#include "engine/host/WindowHost.h"
#include "menu/BodyCollisionMM.h"
#include "menu/PeopleItem.h"
#include "menu/PortraitStudio.h"
#include "menu/RosterPictures.h"
#include "platform/Camera.h"
#include "locale/Lang.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"

namespace crux {
namespace {

using testing::kMenuNow;
using testing::MenuRun;

std::string At(std::int64_t secondsFromNow) { return FormatDateTime(AddSeconds(kMenuNow, secondsFromNow)); }

// What the file holds, read by a fresh owner as the next scene would.
RocksXML Saved() {
  XML fresh;
  fresh.Load();
  return fresh.rocksxml;
}

TEST(MainMenuSetUp, FirstVisitKeepsItsOwnCarrierAndALaterVisitFindsIt) {
  MenuRun run;
  Engine& engine = run.engine();
  MainMenu& menu = run.menu();
  EXPECT_TRUE(engine.time().screenNeverSleeps());
  EXPECT_EQ(engine.time().targetFrameRate(), 30);
  EXPECT_EQ(Locale::GetDescription("menuPlay"), "开始游戏") << "descriptions loaded, nothing stored: CN";
  EXPECT_EQ(Preferences::GetString("Lang"), "CN");
  EXPECT_EQ(menu.langDrop->value(), 7);

  Loader* carrier = menu.loader.Get();
  ASSERT_TRUE(carrier);
  EXPECT_EQ(&carrier->gameObject().scene(), &engine.scenes().persistentScene()) << "kept across loads";
  EXPECT_TRUE(carrier->gameObject().activeInHierarchy());
  EXPECT_EQ(menu.ads.Get(), carrier->GetComponent<Ads>());
  carrier->peopleID = 4;
  carrier->rockID = 2;

  // Back to the menu, as the end screen goes: the survivor is found, the new copy stays asleep.
  engine.scenes().LoadScene(kMainMenuScene);
  run.Frames(1);
  MainMenu& again = run.menu();
  ASSERT_NE(&again, &menu);
  EXPECT_EQ(again.loader.Get(), carrier);
  EXPECT_EQ(carrier->peopleID, 4);
  EXPECT_EQ(carrier->rockID, 2);
  int active = 0;
  for (Loader* l : engine.FindObjectsOfType<Loader>(true)) active += l->gameObject().activeInHierarchy();
  EXPECT_EQ(active, 1);
  EXPECT_EQ(again.ads.Get(), carrier->GetComponent<Ads>());
}

// The menu's first usable frame is drawn without its clips being decoded beside it; they come
// after it, to the menu and to the ambience.
TEST(MainMenuSetUp, TheClipsArriveAfterTheFirstUsableFrame) {
  MenuRun run;
  run.host.RunFrame();
  const std::vector<LateSounds*> late = run.host.engine().scenes().activeScene()->FindObjectsOfType<LateSounds>();
  ASSERT_EQ(late.size(), 1u);
  EXPECT_FALSE(late[0]->handedOut());
  EXPECT_TRUE(run.menu().click.Empty());
  // Frames, not time: the decoding runs beside them however long it takes.
  for (int frame = 0; frame < 100000 && !late[0]->handedOut(); ++frame) run.host.RunFrame();
  ASSERT_TRUE(late[0]->handedOut());
  EXPECT_FALSE(run.menu().click.Empty());
  EXPECT_FALSE(run.menu().hitvoices.empty());
  GameObject* nature = run.host.engine().scenes().activeScene()->Find("Nature");
  ASSERT_TRUE(nature);
  EXPECT_FALSE(nature->GetComponent<AudioSource>()->clip.Empty());
}

TEST(MainMenuSetUp, StoredLanguageSetsTheDropdownWithEnglishAndRussianSwapped) {
  struct Case {
    const char* stored;
    int index;
  } cases[] = {{"RU", 1}, {"EN", 0}, {"DE", 2}, {"PT", 6}, {"CN", 7}};
  for (const Case& c : cases) {
    MenuRun run({}, [&] { Preferences::SetString("Lang", c.stored); });
    EXPECT_EQ(run.menu().langDrop->value(), c.index) << c.stored;
  }
}

TEST(MainMenuSetUp, FirstLaunchStoresFullVolumesAndLaterOnesApplyTheStoredOnes) {
  {
    MenuRun run;
    EXPECT_FLOAT_EQ(Preferences::GetFloat("NatureVol"), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("SFXVol"), 1);
    float level = -1;
    ASSERT_TRUE(run.menu().natureMixer.GetFloat("Vol", level));
    EXPECT_FLOAT_EQ(level, 0);
  }
  MenuRun run({}, [] {
    Preferences::SetFloat("NatureVol", 0.5f);
    Preferences::SetFloat("SFXVol", 0);
  });
  float nature = 0, effects = 0;
  ASSERT_TRUE(run.menu().natureMixer.GetFloat("Vol", nature));
  ASSERT_TRUE(run.menu().sfxMixer.GetFloat("Vol", effects));
  EXPECT_NEAR(nature, -12.04f, 0.01f);
  EXPECT_FLOAT_EQ(effects, -80) << "a slider already at 0 still sets its mixer";
}

TEST(MainMenuCoins, TheFirstFrameShowsCoinsReadyOrTheCountdown) {
  struct Case {
    std::string stored;
    bool ready;
    float seconds;  // the countdown when not ready
    bool rewritten;
  } cases[] = {
      {At(-60), true, 0, false},
      {"", true, 0, false},
      {At(3600), false, 3600, false},
      {At(5 * 3600), false, 5 * 3600, false},
      // A clock set back or an edited file: one wait from now, stored.
      {"01/01/2040 00:00:00", false, 5 * 3600, true},
  };
  for (const Case& c : cases) {
    MenuRun run([&](RocksXML& r) { r.newCoinTime = c.stored; });
    MainMenu& menu = run.menu();
    run.menu().ads->adsEnabled = true;
    EXPECT_EQ(menu.haveCoinsNow(), c.ready) << c.stored;
    EXPECT_EQ(run.Shown("CoinButton"), c.ready) << c.stored;
    EXPECT_EQ(run.Shown("CoinTimer"), !c.ready) << c.stored;
    EXPECT_EQ(menu.adsWaiting(), !c.ready) << "adverts were off at the first frame";
    if (!c.ready) {
      EXPECT_NEAR(menu.coinSecondsNow(), c.seconds, 1) << c.stored;
    }
    if (c.rewritten) {
      EXPECT_EQ(Saved().newCoinTime, At(5 * 3600));
    }
    // The award waits for adverts while counting, and never shows while coins are ready.
    run.Frames(160);
    EXPECT_EQ(run.Shown("AwardButton"), !c.ready) << c.stored;
    EXPECT_FALSE(menu.adsWaiting());
  }
}

TEST(MainMenuCoins, TheCountdownEndsInCoinsAndCollectingAddsTenAndStartsFiveHours) {
  MenuRun run([](RocksXML& r) { r.newCoinTime = At(2); });
  MainMenu& menu = run.menu();
  EXPECT_FALSE(menu.haveCoinsNow());
  menu.GetCoins();
  EXPECT_EQ(run.record().coins.Value(), 100) << "nothing before they are due";
  run.Frames(70);
  ASSERT_TRUE(menu.haveCoinsNow());
  EXPECT_TRUE(run.Shown("CoinButton"));
  EXPECT_FALSE(run.Shown("CoinTimer"));
  EXPECT_EQ(menu.coinAnim->currentState(), "Pulse");

  run.now = AddSeconds(kMenuNow, 100);
  ASSERT_TRUE(run.Press("CoinButton"));
  EXPECT_EQ(run.record().coins.Value(), 110);
  EXPECT_EQ(menu.coinCounter->text, "110");
  EXPECT_FALSE(menu.haveCoinsNow());
  EXPECT_FALSE(run.Shown("CoinButton"));
  EXPECT_TRUE(run.Shown("CoinTimer"));
  EXPECT_LE(menu.coinSecondsNow(), 5 * 3600);
  EXPECT_EQ(menu.coinTimer->text, "05:00:00");
  const RocksXML saved = Saved();
  EXPECT_EQ(saved.coins.Value(), 110);
  EXPECT_EQ(saved.newCoinTime, FormatDateTime(AddSeconds(kMenuNow, 100 + 5 * 3600)));
  run.Frames(1);
  EXPECT_EQ(menu.coinTimer->text, "04:59:59");
}

TEST(MainMenuCoins, AWatchedVideoAddsTenToTwentyNineOnceAndHidesTheButton) {
  MenuRun run;
  MainMenu& menu = run.menu();
  menu.ads->adsEnabled = true;
  run.Frames(160);
  ASSERT_TRUE(run.Shown("AwardButton"));
  ASSERT_TRUE(run.Press("AwardButton"));
  EXPECT_TRUE(run.Shown("AwardAsk"));
  ASSERT_TRUE(run.Press("YesButton", run.Find("AwardAsk")));
  EXPECT_FALSE(run.Shown("AwardAsk"));
  menu.AwardPlus();
  const int coins = run.record().coins.Value();
  EXPECT_GE(coins, 110);
  EXPECT_LE(coins, 129);
  EXPECT_EQ(Saved().coins.Value(), coins);
  EXPECT_FALSE(run.Shown("AwardButton"));
  // The bonus gone for this visit, the menu still says when the next free coins come.
  ASSERT_TRUE(run.Shown("CoinTimer"));
  const std::string before = menu.coinTimer->text;
  run.Frames(31);
  EXPECT_NE(menu.coinTimer->text, before);
}

TEST(MainMenuSettings, ClosingStoresTheChosenLanguageAndBothVolumes) {
  struct Case {
    int index;
    const char* stored;  // nullptr: nothing stored
  } cases[] = {{0, "EN"}, {1, "RU"}, {7, "CN"}, {8, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    MenuRun run;
    MainMenu& menu = run.menu();
    Preferences::DeleteKey("Lang");
    ASSERT_TRUE(run.Press("SettingsButton"));
    menu.natureSlider->SetValue(0.25f);
    menu.sfxSlider->SetValue(0);
    float level = 0;
    menu.sfxMixer.GetFloat("Vol", level);
    EXPECT_FLOAT_EQ(level, -80);
    // Outside the options the dropdown itself refuses, so an index from elsewhere is forced in.
    menu.langDrop->SetValueWithoutNotify(c.index);
    if (c.index < 0 || c.index > 7) {
      menu.langDrop->options.push_back("?");
      menu.langDrop->SetValueWithoutNotify(8);
    }
    ASSERT_TRUE(run.Press("BackButton", run.Find("SettingsPanel")));
    EXPECT_FALSE(run.Shown("SettingsPanel"));
    Preferences::Reload();
    EXPECT_EQ(Preferences::HasKey("Lang"), c.stored != nullptr) << c.index;
    if (c.stored) {
      EXPECT_EQ(Preferences::GetString("Lang"), c.stored);
    }
    EXPECT_FLOAT_EQ(Preferences::GetFloat("NatureVol"), 0.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("SFXVol", 1), 0);
  }
}

TEST(MainMenuSettings, TheDropdownSwitchesEveryLabelAtOnceWithoutStoringIt) {
  MenuRun run;
  MainMenu& menu = run.menu();
  ui::Text* play = run.Find("PlayButton")->GetComponentInChildren<ui::Text>();
  ASSERT_TRUE(play);
  menu.langDrop->SetValue(2);
  EXPECT_EQ(play->text, "SPIELEN");
  EXPECT_EQ(Locale::currentLanguage, Lang::DE);
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetString("Lang"), "CN");
}

TEST(MainMenuBack, BackClosesWhatIsOpenAndOnTheBareMenuAsksBeforeQuitting) {
  MenuRun run;
  MainMenu& menu = run.menu();
  ASSERT_TRUE(run.Press("PlayButton"));
  EXPECT_TRUE(run.Shown("PeoplePanel"));
  menu.Back();
  EXPECT_FALSE(run.Shown("PeoplePanel"));
  run.Frames(20);
  EXPECT_EQ(menu.anim->currentState(), "Open") << "the main buttons come back";
  ASSERT_TRUE(run.Press("SettingsButton"));
  menu.Back();
  EXPECT_FALSE(run.Shown("SettingsPanel"));
  menu.Back();
  EXPECT_TRUE(run.Shown("ExitAsk"));
  EXPECT_FALSE(run.engine().quitRequested());
  menu.Back();
  EXPECT_FALSE(run.Shown("ExitAsk")) << "Back again keeps playing";
  menu.Back();
  ASSERT_TRUE(run.Press("YesButton", run.Find("ExitAsk")));
  EXPECT_TRUE(run.engine().quitRequested());
}

TEST(MainMenuStart, TheClimbOfTheChosenRockIsHeldBehindTheLoadingScreenFor200Frames) {
  MenuRun run;
  MainMenu& menu = run.menu();
  menu.loader->rockID = 3;
  menu.StartGame();
  EXPECT_TRUE(run.Shown("LoadingPanel"));
  ASSERT_TRUE(menu.loading());
  EXPECT_EQ(menu.loading()->sceneName(), "Rock4");
  // The bar follows the climb's building, a part a frame, then the hold; it never goes back.
  std::vector<float> shown;
  for (int f = 0; f < 199; ++f) {
    run.Frames(1);
    shown.push_back(menu.loadingShown());
    // Drawn from what the frame's update saw: at most one end-of-frame wait behind.
    EXPECT_NEAR(menu.loadingBar->fillAmount(), shown.back(), 0.1f / 200 + 1e-5f);
  }
  for (std::size_t k = 1; k < shown.size(); ++k) EXPECT_GE(shown[k], shown[k - 1]) << k;
  EXPECT_LT(shown.front(), 0.5f) << "the rock alone is not most of the climb";
  EXPECT_GE(shown[8], 0.9f) << "built within a few frames";
  EXPECT_LT(shown.back(), 1.0f);
  EXPECT_EQ(run.engine().scenes().activeScene()->name(), kMainMenuScene) << "built long ago, still held";
  run.Frames(2);
  EXPECT_EQ(run.engine().scenes().activeScene()->name(), "Rock4");
  EXPECT_EQ(run.engine().FindObjectsOfType<PlayerController>().size(), 1u) << "the climb was built once";
}

TEST(MenuRagdoll, ThePelvisLetsGoAfterThePebblesAndTheLandingEndsTheReactions) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    MenuRun run;
    Random::Seed(seed);
    MainMenu& menu = run.menu();
    ASSERT_TRUE(menu.pelvisRB && menu.pelvisRB->isKinematic());
    // 2 s, then 3 to 8 bursts of 0.51 to 1.51 s each.
    const int start = run.engine().time().frameCount();
    run.host.RunUntil([&] { return !menu.pelvisRB->isKinematic(); }, 30 * 15);
    const float released = float(run.engine().time().frameCount() - start) / 30;
    EXPECT_GE(released, 3.5f) << seed;
    EXPECT_LE(released, 14.2f) << seed;
    run.host.RunUntil([&] { return menu.dead(); }, 30 * 10);
    ASSERT_TRUE(menu.dead()) << "landed on the ground, seed " << seed;
    EXPECT_FALSE(menu.force->enabled());
    EXPECT_NEAR(menu.dustEmitter->transform().position().y, -4.05f, 1e-4f);
    // After the landing nothing answers: the dust stays where it was.
    menu.dustEmitter->MoveTo({9, 9, 9});
    menu.TakeHit(false);
    menu.TakeHit(true);
    EXPECT_EQ(menu.dustEmitter->transform().position().y, 9);
    run.Frames(30 * 8);
    EXPECT_FALSE(menu.dropRunning()) << "the pebbles after the release come to an end";
  }
}

// The climber is what the menu's backdrop is about: hanging and after its landing, no part of it
// lies behind the title or a button of the bare menu (a phone's tall screen; a wide one shows more
// either side).
TEST(MenuRagdoll, HangingAndLandedTheClimberStandsClearOfTheTitleAndTheButtons) {
  MenuRun run;
  MainMenu& menu = run.menu();
  const Camera* camera = Camera::main(run.engine());
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->orthographic);
  run.Frames(20);  // the buttons have slid in, the climber still hangs
  ASSERT_TRUE(menu.pelvisRB->isKinematic());
  std::vector<ui::Rect> covers;
  for (const char* name :
       {"Title", "PlayButton", "SettingsButton", "RecordsButton", "MoreGamesButton", "ExitButton", "Balance", "CoinTimer"}) {
    GameObject* o = run.Find(name);
    ASSERT_NE(o, nullptr) << name;
    const ui::RectTransform& r = ui::RectOf(*o);
    const ui::Vec2 a = r.LocalToScreen(r.localRect().min()), b = r.LocalToScreen(r.localRect().max());
    covers.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
  }
  const ui::RectTransform& title = ui::RectOf(*run.Find("Title"));
  const ui::RectTransform& exit = ui::RectOf(*run.Find("ExitButton"));
  const bool down = title.screenPosition().y < exit.screenPosition().y;  // screen y grows downwards
  GameObject* canvas = run.Find("Canvas");
  ASSERT_TRUE(canvas && canvas->GetComponent<ui::Canvas>());
  const ui::Vec2 screen = canvas->GetComponent<ui::Canvas>()->screenSize();
  const float perMetre = screen.y / (2 * camera->orthographicSize);
  auto check = [&](const char* when) {
    const Vec3 eye = camera->transform().position();
    int parts = 0;
    for (BodyCollisionMM* part : run.engine().FindObjectsOfType<BodyCollisionMM>()) {
      const Vec3 p = part->transform().position();
      const float dy = (p.y - eye.y) * perMetre;
      const ui::Vec2 at{screen.x / 2 + (p.x - eye.x) * perMetre, screen.y / 2 + (down ? -dy : dy)};
      ++parts;
      EXPECT_TRUE(at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y)
          << when << ": " << part->gameObject().name() << " off the screen";
      // A limb's thickness round the point its part turns about.
      const float kMargin = 0.12f * perMetre;
      for (std::size_t i = 0; i < covers.size(); ++i) {
        const ui::Rect& c = covers[i];
        const bool behind = at.x > c.x - kMargin && at.x < c.x + c.width + kMargin && at.y > c.y - kMargin &&
                            at.y < c.y + c.height + kMargin;
        EXPECT_FALSE(behind) << when << ": " << part->gameObject().name() << " behind cover " << i;
      }
    }
    EXPECT_GT(parts, 10) << when;
  };
  check("hanging");
  Random::Seed(2);
  run.host.RunUntil([&] { return menu.dead(); }, 30 * 25);
  ASSERT_TRUE(menu.dead());
  run.Frames(60);  // at rest
  check("landed");
}

TEST(MenuRagdoll, AStrikeWhileTheVoiceSoundsRaisesDustButNoSound) {
  MenuRun run;
  MainMenu& menu = run.menu();
  // A long voice keeps the hit source busy.
  std::vector<float> samples(44100, 0.1f);
  menu.hitvoices = {AudioClip::FromSamples("voice", 44100, 1, samples)};
  menu.hitsound->PlayOneShot(menu.hitvoices[0]);
  ASSERT_TRUE(menu.hitsound->IsPlaying());
  ASSERT_FALSE(menu.sound->IsPlaying());
  menu.dustEmitter->MoveTo({9, 9, 9});
  menu.TakeHit(false);
  EXPECT_FALSE(menu.sound->IsPlaying()) << "no crack over the voice";
  EXPECT_NEAR(menu.dustEmitter->transform().position().y, menu.spine->position().y, 1e-4f);
  // Once the voice is over, a strike cries out or cracks.
  menu.hitsound->Stop();
  menu.TakeHit(false);
  EXPECT_TRUE(menu.sound->IsPlaying() || menu.hitsound->IsPlaying());
}

// Each of the ten cards' portraits: its own 256x256 picture.
void ExpectEveryPortrait(engine::WindowHost& host, const MainMenu& menu) {
  EXPECT_EQ(menu.peopleIcons.size(), 10u);
  for (std::size_t i = 0; i < menu.peopleIcons.size(); ++i) {
    const auto size = host.graphics().GetTextureSize(menu.peopleIcons[i].texture);
    EXPECT_TRUE(size && size->width == 256 && size->height == 256) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(menu.peopleIcons[i].texture, menu.peopleIcons[j].texture);
  }
}

// With graphics, the first frame films every climber's own look for the cards and keeps the
// portraits, then the studio (a spare ragdoll and a camera) is gone again; a later start reads
// them back and films only a climber whose kept portrait is damaged. The kept ones reach the
// cards after the first usable frames, or at once when the roster opens before.
TEST(MenuPortraits, EachClimberIsFilmedInTheirLookOnceAndKept) {
  testing::TempDataDir dir;
  auto host = testing::MenuWindowHost();
  if (!host) GTEST_SKIP() << "no OpenGL ES 3.0 context";
  auto start = [&] {
    host->engine().scenes().LoadScene(kMainMenuScene);
    host->RunFrame(false);
    MainMenu& menu = *host->engine().FindObjectsOfType<MainMenu>(false).front();
    GameObject* studio = host->engine().Find("PortraitStudio");
    const int taken = studio ? studio->GetComponent<PortraitStudio>()->taken() : -1;
    for (int f = 1; f < kMenuFramesFirst; ++f) host->RunFrame(false);
    EXPECT_EQ(host->engine().Find("PortraitCamera"), nullptr);
    EXPECT_EQ(host->engine().Find("PortraitClimber"), nullptr);
    EXPECT_EQ(menu.rosterPictures->Waiting(RosterPictures::Roster::People), taken < 10) << "not in the first frames";
    host->RunFrame(false);
    ExpectEveryPortrait(*host, menu);
    return taken;
  };
  auto kept = [&] {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("portrait-")) out.push_back(entry.path().string());
    return out;
  };
  EXPECT_EQ(start(), 10);
  ASSERT_EQ(kept().size(), 10u);
  EXPECT_EQ(start(), 0);
  const std::string damaged = kept()[3];
  const std::vector<std::uint8_t> bytes = files::ReadAll(damaged).value();
  ASSERT_TRUE(files::WriteAtomic(damaged, std::span(bytes).first(bytes.size() / 2)));
  EXPECT_EQ(start(), 1);
  EXPECT_EQ(files::ReadAll(damaged).value(), bytes) << "filmed again the same and replaced";
  EXPECT_EQ(start(), 0);

  // The roster opened on the first frame: its cards show the kept portraits.
  host->engine().scenes().LoadScene(kMainMenuScene);
  host->RunFrame(false);
  MainMenu& menu = *host->engine().FindObjectsOfType<MainMenu>(false).front();
  menu.OpenPeople();
  EXPECT_FALSE(menu.rosterPictures->Waiting(RosterPictures::Roster::People));
  host->RunFrame(false);
  ExpectEveryPortrait(*host, menu);
  int cards = 0;
  for (PeopleItem* card : host->engine().FindObjectsOfType<PeopleItem>(false)) {
    ASSERT_TRUE(card->icon);
    EXPECT_EQ(card->icon->sprite.texture, menu.peopleIcons.at(static_cast<std::size_t>(card->peopleID)).texture);
    ++cards;
  }
  EXPECT_EQ(cards, 10);
  host->engine().scenes().UnloadAll();
  Locale::ResetForTests();
}

}  // namespace
}  // namespace crux

namespace crux {
namespace {

// Three headings over the record columns: a long one set in small type beside two large ones
// reads as a mistake, so none is set below four fifths of the largest.
TEST(MenuRecords, TheColumnHeadingsKeepOneSizeInEveryLanguage) {
  engine::gfx::NullGraphics graphics;
  const std::unique_ptr<engine::gfx::FontAtlas> font = engine::gfx::FontAtlas::Create(graphics);
  if (!font) GTEST_SKIP() << "no game font on this machine";
  for (const char* lang : {"EN", "RU", "DE", "FR", "IT", "ES", "PT", "CN"}) {
    SCOPED_TRACE(lang);
    MenuRun run({}, [lang] { Preferences::SetString("Lang", lang); });
    ASSERT_TRUE(run.menu().ShowReviewPanel("records"));
    run.Frames(2);
    GameObject* panel = run.Find("RecordsPanel");
    ASSERT_NE(panel, nullptr);
    std::vector<int> sizes;
    for (const ui::Text* t : panel->GetComponentsInChildren<ui::Text>())
      if (t->gameObject().name().rfind("Column", 0) == 0) sizes.push_back(testing::LayOutLabel(*font, *t).fontSize);
    ASSERT_EQ(sizes.size(), 3u);
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    for (int s : sizes) EXPECT_GE(s * 5, largest * 4) << s << " beside " << largest;
  }
}

}  // namespace
}  // namespace crux
