// The two rosters on the real menu scene: what each card shows for its record, what its buttons
// buy, the arrows' steps, and the way on to the climb.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <fstream>

#include "LogCapture.h"
#include "MenuKit.h"
#include "climber/Loader.h"
#include "locale/Lang.h"
#include "rock/RockFile.h"
#include "menu/MenuRules.h"
#include "menu/PeopleItem.h"
#include "menu/RockItem.h"
#include "platform/Preferences.h"
#include "platform/Screen.h"

namespace crux {
namespace {

using testing::kMenuNow;
using testing::MenuRun;

// Times are written relative to the menu's fixed start time, so Ago(0) is a hit at that very
// moment and a larger argument lies further back.
std::string Ago(std::int64_t seconds) { return FormatDateTime(AddSeconds(kMenuNow, -seconds)); }
// This reads the object's own flag, not its parents', so a button can count as on inside a hidden
// panel. An unset reference counts as off.
bool On(const Ref<GameObject>& o) { return o && o->activeSelf(); }
// A separate owner loads the file again, so a check made through this proves that the change was
// written and not merely held in the running menu's record.
RocksXML Saved() {
  XML fresh;
  fresh.Load();
  return fresh.rocksxml;
}

// The frame after the press lets the card run its first update before a test reads it. A missing
// card throws, because gtest's ASSERT macros cannot be used in a function that returns a value.
// The reference points into the live scene, so it must not be used once the cards are rebuilt.
PeopleItem& OpenPeopleCard(MenuRun& run, int id) {
  EXPECT_TRUE(run.Press("PlayButton"));
  run.Frames(1);
  GameObject* card = run.Card("People", id);
  if (!card) throw std::logic_error("no card");
  return *card->GetComponent<PeopleItem>();
}

// Each row edits one climber's record before the menu starts and lists what the card then shows.
// Healing takes ten seconds a missing point, and healing at once costs a coin for every forty
// seconds left, at least one. Climbers with some health left can still be selected while they
// heal; one at 0 cannot.
TEST(PeopleCards, EachStateShowsItsButtons) {
  struct Case {
    const char* what;
    int id;
    std::function<void(People&)> edit;
    bool select, video, unlock, heal;
    const char* timer;  // when healing, after the card's first frame
    int price;
  } cases[] = {
      {"ready", 0, [](People&) {}, true, false, false, false, "", 0},
      {"locked 2, rich", 2, [](People&) {}, false, true, false, false, "", 0},
      {"locked 5", 5, [](People&) {}, false, false, true, false, "", 0},
      {"regenerating, 37.5 rounds to 38", 1,
       [](People& p) {
         // 150 points are missing, which is 1500 s or 25:00, and the card's first frame already
         // shows a second less. 1500 / 40 is 37.5, which goes up to 38.
         p.unlocked = true, p.maxhealth = 200, p.health = 50, p.hitTime = Ago(0);
       },
       true, false, false, true, "00:24:59", 38},
      {"34.5 rounds to 34", 1,
       [](People& p) { p.unlocked = true, p.maxhealth = 200, p.health = 62, p.hitTime = Ago(0); }, true, false, false,
       true, "00:22:59", 34},
      {"one second: the lower clamp", 1,
       [](People& p) { p.unlocked = true, p.maxhealth = 200, p.health = 199, p.hitTime = Ago(9); }, true, false, false,
       true, "00:00:00", 1},
      {"exhausted", 1, [](People& p) { p.unlocked = true, p.maxhealth = 150, p.health = 0, p.hitTime = Ago(100); },
       false, false, false, true, "00:23:19", 35},
      {"exhausted, healed while away", 1,
       [](People& p) { p.unlocked = true, p.maxhealth = 150, p.health = 0, p.hitTime = Ago(86400); }, true, false,
       false, false, "", 0},
  };
  for (const Case& c : cases) {
    MenuRun run([&](RocksXML& r) {
      // The coins are set high in every row, so the second row shows that climber 2 offers the
      // video even to a player with plenty of money, where climber 5 offers the purchase.
      r.coins = 1000;
      c.edit(r.people[static_cast<std::size_t>(c.id)]);
    });
    PeopleItem& card = OpenPeopleCard(run, c.id);
    EXPECT_EQ(On(card.selectButton), c.select) << c.what;
    EXPECT_EQ(On(card.videoButton), c.video) << c.what;
    EXPECT_EQ(On(card.unlockButton), c.unlock) << c.what;
    EXPECT_EQ(On(card.healButton), c.heal) << c.what;
    EXPECT_EQ(On(card.healTimerObject), c.heal) << c.what;
    if (c.heal) {
      EXPECT_EQ(card.healTimer->text, c.timer) << c.what;
      EXPECT_EQ(card.healCost->text, std::to_string(c.price)) << c.what;
    }
    // The expected price comes from the record, not from the table, so a changed price needs no
    // edit here. It is checked for video climbers as well as for those sold for coins.
    if (c.video || c.unlock) {
      EXPECT_EQ(card.unlockCost->text, std::to_string(run.record().people[std::size_t(c.id)].unlockCost));
    }
    EXPECT_EQ(On(card.lockedBadge), c.video || c.unlock) << c.what << ": the price shows on every locked card";
    // The record is read after the card has opened, because opening can change it: in the last row
    // the health goes from 0 to 150 before the bar is compared.
    const People& p = run.record().people[std::size_t(c.id)];
    EXPECT_FLOAT_EQ(card.healthBar->fillAmount(), p.health / p.maxhealth) << c.what;
    // The row is picked by its text, so rewording that text in the table would silently drop this
    // check. The fixed index 1 is that row's id.
    if (std::string(c.what) == "exhausted, healed while away") {
      EXPECT_FLOAT_EQ(Saved().people[1].health, 150) << "saved at once";
    }
  }
}

// A climber hurt all over: the heal-now button, its countdown and the four bone buttons all show,
// and none of them lies over another or over the way on.
TEST(PeopleCards, AHurtClimberWithEveryBoneBrokenShowsEachButtonClearOfTheOthers) {
  // Health stays above 0 on purpose: an exhausted climber has no select button, and then the way
  // on could not be tested against the others.
  MenuRun run([](RocksXML& r) {
    People& p = r.people[0];
    p.maxhealth = 200, p.health = 50, p.hitTime = Ago(0);
    p.LHandBone = p.RHandBone = p.LFootBone = p.RFootBone = true;
  });
  PeopleItem& card = OpenPeopleCard(run, 0);
  // A second frame after the press lets the layout settle before the rectangles are read.
  run.Frames(1);
  const Ref<GameObject> shown[] = {card.healButton,   card.healTimerObject, card.lhBoneButton, card.rhBoneButton,
                                   card.lfBoneButton, card.rfBoneButton,    card.selectButton};
  std::vector<ui::Rect> rects;
  for (const Ref<GameObject>& o : shown) {
    ASSERT_TRUE(On(o)) << (o ? o->name() : "missing");
    const ui::RectTransform& r = ui::RectOf(*o);
    // Two opposite corners are converted and then put in order, since the direction of y may
    // differ between local and screen space. Taking the smaller value and the absolute difference
    // gives a proper rectangle either way.
    const ui::Vec2 a = r.LocalToScreen(r.localRect().min()), b = r.LocalToScreen(r.localRect().max());
    rects.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
  }
  // Starting j after i compares each pair once and no button with itself: 21 pairs for the seven
  // rectangles.
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const ui::Rect& a = rects[i];
      const ui::Rect& b = rects[j];
      // The comparisons are strict, so buttons that merely touch are accepted: one ending at x =
      // 10 does not overlap one starting at 10.
      const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      EXPECT_FALSE(overlap) << shown[i]->name() << " and " << shown[j]->name();
    }
}

// The language is stored before the menu starts, because with nothing stored it would come up in
// Chinese and the Latin name would not match.
TEST(PeopleCards, TheNameRatingsAndCrackedBonesFollowTheRecord) {
  MenuRun run(
      [](RocksXML& r) {
        r.people[3].LHandBone = true;
        r.people[3].RFootBone = true;
      },
      [] { Preferences::SetString("Lang", "EN"); });
  PeopleItem& card = OpenPeopleCard(run, 3);
  EXPECT_EQ(card.peopleName->text, "NINA") << "in capitals";
  // The three bars expect three different fills, so a rating wired to the wrong bar is noticed.
  EXPECT_FLOAT_EQ(card.healthRating->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(card.handsRating->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(card.bonesRating->fillAmount(), 0.75f);
  // The broken bones are a left hand and a right foot, so mixing up left and right, or hand and
  // foot, would light the wrong pair of buttons.
  EXPECT_TRUE(On(card.lhBoneButton));
  EXPECT_TRUE(On(card.rfBoneButton));
  EXPECT_FALSE(On(card.rhBoneButton));
  EXPECT_FALSE(On(card.lfBoneButton));
  EXPECT_EQ(card.lhIcon->color, card.redColor);
  EXPECT_NE(card.rhIcon->color, card.redColor);
}

// Every caption the card shows, gathered under `root`.
void Captions(const GameObject& root, std::vector<std::string>& out) {
  // A hidden object ends the walk for its whole subtree. The test covers parents too, so starting
  // from a button inside a hidden panel gathers nothing.
  if (!root.activeInHierarchy()) return;
  if (const ui::Text* t = root.GetComponent<ui::Text>()) {
    // Empty labels are left out, since two of them would otherwise look like a repeated caption.
    if (!t->text.empty()) out.push_back(t->text);
  }
  for (const Transform* child : root.transform().children()) Captions(child->gameObject(), out);
}

// The broken hand makes a bone button visible, so its captions take part in the search for repeats
// in all eight languages.
TEST(PeopleCards, NoCaptionRepeatsInAnyLanguageAndBoneHealsShowTheirPrice) {
  for (const char* lang : {"EN", "RU", "DE", "FR", "IT", "ES", "PT", "CN"}) {
    MenuRun run([](RocksXML& r) { r.people[0].LHandBone = true; }, [lang] { Preferences::SetString("Lang", lang); });
    PeopleItem& card = OpenPeopleCard(run, 0);
    std::vector<std::string> captions;
    Captions(card.gameObject(), captions);
    // A set keeps one copy of equal strings, so it comes out smaller than the list as soon as a
    // caption occurs twice.
    const std::set<std::string> distinct(captions.begin(), captions.end());
    EXPECT_EQ(distinct.size(), captions.size()) << lang << ": a caption shows twice";
    std::vector<std::string> heal;
    // The price is searched for inside the bone button alone, so the same number elsewhere on the
    // card would not satisfy the check.
    Captions(*card.lhBoneButton, heal);
    EXPECT_NE(std::find(heal.begin(), heal.end(), std::to_string(kBoneHealCost)), heal.end()) << lang;
  }
}

// The game's one font draws the curly quotes a full em wide, as Chinese sets them, which opens a
// gap in a Latin name; the names keep to the plain marks.
TEST(Rosters, NoNameInAnyLanguageUsesAQuoteTheFontSetsEmWide) {
  MenuRun run;
  // The loop relies on the languages being numbered from 0 without gaps and on CN being the last.
  // A language added after CN would not be covered until this bound is changed.
  for (int l = 0; l <= static_cast<int>(Lang::CN); ++l) {
    Locale::ReloadLang(static_cast<Lang>(l));
    std::vector<std::string> codes;
    for (int i = 0; i < kRockFileCount; ++i) codes.push_back("rockName" + std::to_string(i));
    for (std::size_t i = 0; i < kPeopleCount; ++i) codes.push_back("peopleName" + std::to_string(i));
    for (const std::string& code : codes) {
      const std::string name = Locale::GetDescription(code);
      // A lookup that gives back the code itself counts as a missing name. Without this check a
      // missing name would pass the search for quotes below.
      EXPECT_NE(name, code) << LangCode(static_cast<Lang>(l)) << " has no " << code;
      for (const char* wide : {"\u2018", "\u2019", "\u201C", "\u201D"}) {
        EXPECT_EQ(name.find(wide), std::string::npos) << LangCode(static_cast<Lang>(l)) << " " << code << ": " << name;
      }
    }
  }
}

// The rows come in pairs around a price: enough coins, then one too few. The price is the
// difference between coins and left, and bought tells from a record whether the purchase took
// effect. It is asked of the running record and of the saved file.
TEST(PeopleCards, PurchasesPayExactlyAndTooFewCoinsChangeNothing) {
  struct Case {
    const char* what;
    int id;
    int coins;
    std::function<void(People&)> edit;
    std::function<void(PeopleItem&)> press;
    int left;  // coins after; unchanged when the purchase fails
    std::function<bool(const People&)> bought;
  } cases[] = {
      {"bone for 7", 0, 7, [](People& p) { p.LFootBone = true; }, [](PeopleItem& c) { c.HealBone("LF"); }, 0,
       [](const People& p) { return !p.LFootBone; }},
      {"bone, 6 coins", 0, 6, [](People& p) { p.LFootBone = true; }, [](PeopleItem& c) { c.HealBone("LF"); }, 6,
       [](const People& p) { return !p.LFootBone; }},
      {"unlock at cost", 5, 200, [](People&) {}, [](PeopleItem& c) { c.UnlockPeople(); }, 0,
       [](const People& p) { return p.unlocked; }},
      {"unlock, one short", 5, 199, [](People&) {}, [](PeopleItem& c) { c.UnlockPeople(); }, 199,
       [](const People& p) { return p.unlocked; }},
      {"heal now", 0, 50,
       [](People& p) { p.health = 50, p.maxhealth = 200, p.hitTime = Ago(0), p.RHandBone = true; },
       [](PeopleItem& c) { c.HealPeople(); }, 12, [](const People& p) { return p.health == p.maxhealth; }},
      {"heal now, too few", 0, 37, [](People& p) { p.health = 50, p.maxhealth = 200, p.hitTime = Ago(0); },
       [](PeopleItem& c) { c.HealPeople(); }, 37, [](const People& p) { return p.health == p.maxhealth; }},
  };
  for (const Case& c : cases) {
    MenuRun run([&](RocksXML& r) {
      r.coins = c.coins;
      c.edit(r.people[std::size_t(c.id)]);
    });
    PeopleItem& card = OpenPeopleCard(run, c.id);
    // This is a copy, not a reference, because the press changes the record and the old hit time
    // is needed afterwards.
    const People before = run.record().people[std::size_t(c.id)];
    // No frame runs between the press and the checks, so the record, the counter and the file must
    // all be up to date when the call returns.
    c.press(card);
    // Success is derived from the coins, so a purchase that costs nothing cannot be a row here: it
    // would be taken for a refused one.
    const bool paid = c.left != c.coins;
    EXPECT_EQ(run.record().coins.Value(), c.left) << c.what;
    EXPECT_EQ(run.menu().coinCounter->text, std::to_string(c.left)) << c.what;
    EXPECT_EQ(c.bought(run.record().people[std::size_t(c.id)]), paid) << c.what;
    const RocksXML saved = Saved();
    EXPECT_EQ(saved.coins.Value(), c.left) << c.what << ": saved at once";
    EXPECT_EQ(c.bought(saved.people[std::size_t(c.id)]), paid) << c.what;
    // This row starts with 50 coins and pays the 38 worked out above for 150 missing points,
    // leaving 12. The broken hand in it is there to show that buying health does not mend bones.
    if (std::string(c.what) == "heal now") {
      EXPECT_TRUE(saved.people[0].RHandBone) << "healing leaves the bones";
      EXPECT_EQ(saved.people[0].hitTime, before.hitTime) << "and the hit time";
      EXPECT_FALSE(On(card.healButton));
      EXPECT_TRUE(On(card.selectButton));
    }
  }
}

// The click and the end of the video are two separate calls. The test makes the second one itself,
// standing in for an advert watched to its end, and the coins stay at the 100 a new record starts
// with.
TEST(PeopleCards, TheVideoUnlockWaitsForAWatchedVideoAndCostsNothing) {
  MenuRun run;
  PeopleItem& card = OpenPeopleCard(run, 2);
  card.UnlockPeopleByAds();
  EXPECT_FALSE(run.record().people[2].unlocked) << "adverts off: only the click";
  card.UnlockPeopleByAdsComplete();
  EXPECT_TRUE(Saved().people[2].unlocked);
  EXPECT_EQ(run.record().coins.Value(), 100);
  EXPECT_TRUE(On(card.selectButton));
  EXPECT_FALSE(On(card.videoButton));
}

TEST(PeopleCards, ACountdownThatEndsOnScreenHealsAndOffersTheClimber) {
  MenuRun run([](RocksXML& r) {
    r.people[0].health = 0;
    r.people[0].maxhealth = 150;
    // A full heal of 150 points takes 1500 s, so a hit 1498 s ago leaves two seconds on the
    // countdown.
    r.people[0].hitTime = Ago(1500 - 2);
  });
  PeopleItem& card = OpenPeopleCard(run, 0);
  EXPECT_FALSE(On(card.selectButton));
  EXPECT_TRUE(card.needHealNow());
  // At the menu's 30 frames a second this is about 2.3 s, just past the end of the countdown.
  run.Frames(70);
  EXPECT_FALSE(card.needHealNow());
  EXPECT_FALSE(On(card.healButton));
  EXPECT_FALSE(On(card.healTimerObject));
  EXPECT_TRUE(On(card.selectButton));
  EXPECT_FLOAT_EQ(card.healthBar->fillAmount(), 1);
  EXPECT_FLOAT_EQ(Saved().people[0].health, 150);
}

TEST(PeopleCards, AHitInTheFutureCountsFromNowAndIsStored) {
  MenuRun run([](RocksXML& r) {
    r.people[0].health = 100;
    r.people[0].maxhealth = 150;
    r.people[0].hitTime = "01/01/2045 00:00:00";
  });
  PeopleItem& card = OpenPeopleCard(run, 0);
  // The 50 missing points at ten seconds each give 500 s, counted from now. The tolerance allows
  // for the frame that has already run.
  EXPECT_NEAR(card.healSecondsNow(), 500, 1);
  EXPECT_EQ(Saved().people[0].hitTime, FormatDateTime(kMenuNow));
}

// The rows follow a rock's record from untouched to the top. A height below the top leaves the
// time blank and the cup unlit.
TEST(RockCards, EachRecordStageShowsItsTexts) {
  struct Case {
    const char* what;
    int id;
    std::function<void(Rocks&)> edit;
    const char* height;
    const char* best;
    const char* time;
    bool lit, select;
  } cases[] = {
      {"never climbed", 0, [](Rocks&) {}, "26.20m", "---", "--:--:--", false, true},
      {"part way", 0, [](Rocks& r) { r.recordHeight = 13.25f; }, "26.20m", "13.25m", "--:--:--", false, true},
      {"the top counts at equal heights", 0,
       [](Rocks& r) {
         // Exact equality with the rock's height is enough to count as the top, which lights the
         // cup and shows the time.
         r.recordHeight = r.rockHeight;
         // 83.456 s is one minute and 23.456 s. The card cuts it to hundredths, giving 23.45,
         // where rounding would give 23.46.
         r.recordTime = 83.456f;
       },
       "26.20m", "26.20m", "01:23.45", true, true},
      {"locked", 2, [](Rocks&) {}, "42.70m", "---", "--:--:--", false, false},
  };
  for (const Case& c : cases) {
    MenuRun run([&](RocksXML& r) { c.edit(r.rocks[std::size_t(c.id)]); });
    // The panel is opened by name, which skips choosing a climber first.
    run.menu().ShowReviewPanel("rocks");
    run.Frames(1);
    RockItem& card = *run.Card("Rock", c.id)->GetComponent<RockItem>();
    EXPECT_EQ(card.rockHeight->text, c.height) << c.what;
    EXPECT_EQ(card.recordHeight->text, c.best) << c.what;
    EXPECT_EQ(card.recordTime->text, c.time) << c.what;
    EXPECT_EQ(card.cup->color, c.lit ? card.enabledColor : card.disabledColor) << c.what;
    EXPECT_EQ(On(card.selectButton), c.select) << c.what;
    EXPECT_EQ(On(card.unlockButton), !c.select) << c.what;
    if (!c.select) {
      EXPECT_EQ(card.unlockCost->text, "150");
    }
  }
}

// Rock 1 costs 100, so the two amounts lie on either side of the limit: 100 buys it and leaves 0,
// while 99 is refused and stays 99.
TEST(RockCards, UnlockingTakesExactlyThePrice) {
  for (int coins : {100, 99}) {
    MenuRun run([&](RocksXML& r) { r.coins = coins; });
    run.menu().ShowReviewPanel("rocks");
    run.Frames(1);
    RockItem& card = *run.Card("Rock", 1)->GetComponent<RockItem>();
    card.UnlockRock();
    const bool bought = coins == 100;
    EXPECT_EQ(Saved().rocks[1].unlocked, bought) << coins;
    EXPECT_EQ(Saved().coins.Value(), bought ? 0 : 99) << coins;
    EXPECT_EQ(On(card.selectButton), bought);
  }
}

TEST(RockCards, AFailedSaveKeepsThePurchaseInPlayAndSaysSoOnce) {
  MenuRun run([](RocksXML& r) { r.coins = 500; });
  run.menu().ShowReviewPanel("rocks");
  run.Frames(1);
  // The data folder turns into a file under the game's feet: nothing can be written.
  std::filesystem::remove_all(run.dir.path());
  { std::ofstream(run.dir.path()) << "in the way"; }
  // Capturing begins after the panel is open and the folder is gone, so the single expected line
  // belongs to the purchase and not to the set-up.
  testing::LogCapture log;
  run.Card("Rock", 1)->GetComponent<RockItem>()->UnlockRock();
  // The purchase stands in memory although it could not be written: 500 coins less the price of
  // 100 leaves 400, in the record and on the counter.
  EXPECT_TRUE(run.record().rocks[1].unlocked);
  EXPECT_EQ(run.record().coins.Value(), 400);
  EXPECT_EQ(run.menu().coinCounter->text, "400");
  EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.front());
  // The blocking file is replaced by a folder again, so that the run ends with a directory at its
  // path as it began.
  std::filesystem::remove(run.dir.path());
  std::filesystem::create_directories(run.dir.path());
}

// How far a card's middle stands from the middle of its row's window, screen pixels: 0 when the
// card is the one shown.
float OffCentre(MenuRun& run, const char* prefix, int id, const ui::ScrollRect& scroll) {
  const ui::RectTransform& card = ui::RectOf(*run.Card(prefix, id));
  const ui::RectTransform& view = *scroll.viewport;
  // Both middles are taken in screen pixels, so the row's scroll offset is already included. The
  // result is positive when the card stands to the right of the window's middle.
  return card.LocalToScreen(card.localRect().center()).x - view.LocalToScreen(view.localRect().center()).x;
}

TEST(Rosters, TheArrowsStepOneCardAndHideAtTheEnds) {
  MenuRun run;
  MainMenu& menu = run.menu();
  ASSERT_TRUE(run.Press("PlayButton"));
  run.Frames(2);  // the row is laid out
  EXPECT_FALSE(run.Shown("LeftArrow"));
  menu.SwipePeopleLeft();
  EXPECT_FALSE(On(menu.peopleLeft)) << "a left press at 0 keeps the left arrow hidden";
  for (int i = 1; i <= 9; ++i) {
    menu.SwipePeopleRight();
    // Each press adds a tenth for the ten cards, so the last card rests at 0.9 and not at 1.
    EXPECT_NEAR(menu.peopleScroll->horizontalNormalizedPosition(), 0.1f * float(i), 1e-4f);
    // The frame lets the new scroll position reach the cards before they are measured.
    run.Frames(1);
    EXPECT_NEAR(OffCentre(run, "People", i, *menu.peopleScroll), 0, 1) << "each press brings the next card whole";
    EXPECT_TRUE(On(menu.peopleLeft));
    EXPECT_EQ(On(menu.peopleRight), i < 9) << i;
  }

  ASSERT_TRUE(run.Press("SelectButton", run.Card("People", 0)));
  run.Frames(2);
  EXPECT_TRUE(run.Shown("RocksPanel"));
  EXPECT_FALSE(run.Shown("PeoplePanel"));
  // Seven rocks need six steps from the first to the last, and the right arrow goes away on the
  // sixth.
  for (int i = 1; i <= 6; ++i) {
    menu.SwipeRocksRight();
    run.Frames(1);
    EXPECT_NEAR(OffCentre(run, "Rock", i, *menu.rocksScroll), 0, 1) << i;
    EXPECT_EQ(On(menu.rocksRight), i < 6) << i;
  }
  // The rocks' step is a seventh, so card 6 rests at 6/7, about 0.857.
  EXPECT_NEAR(menu.rocksScroll->horizontalNormalizedPosition(), 6.0f / 7, 1e-4f);

  // Back rebuilds the climber cards.
  GameObject* before = run.Card("People", 0);
  ASSERT_TRUE(run.Press("BackButton", run.Find("RocksPanel")));
  EXPECT_TRUE(run.Shown("PeoplePanel"));
  // Only the old address is compared; the old card is not read again, since Back has put a new one
  // in its place.
  EXPECT_NE(run.Card("People", 0), before);
  // The row was left at 0.9 when the climber was selected, so 0 shows that rebuilding also returns
  // it to the first card.
  EXPECT_NEAR(menu.peopleScroll->horizontalNormalizedPosition(), 0, 1e-6f);
}

// A row dragged by hand and let go between two cards glides, then comes to rest on the nearest
// card, with the arrows that card shows; the arrows then step from card to card again.
TEST(Rosters, ARowLetGoBetweenCardsSettlesOnTheNearestCard) {
  // The drag is given in cards, not pixels, so the rows hold for whatever width the screen gives a
  // card.
  struct Case {
    const char* what;
    float cards;  // how far the finger takes the row, in cards (to the right: positive)
    int rests;    // the card it settles on
  };
  // The rows round to the nearest card, 1.4 to 1 and 1.8 to 2, and then test both limits: -0.6
  // stays at card 0, and 14, beyond the ten cards, stops at 9.
  const Case cases[] = {{"a little past the middle of the second", 1.4f, 1},
                        {"almost two", 1.8f, 2},
                        {"back past the start", -0.6f, 0},
                        {"far past the end", 14, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuRun run;
    MainMenu& menu = run.menu();
    ASSERT_TRUE(run.Press("PlayButton"));
    run.Frames(2);
    const ui::RectTransform& view = *menu.peopleScroll->viewport;
    const ui::Vec2 middle = view.LocalToScreen(view.localRect().center());
    const ui::RectTransform& first = ui::RectOf(*run.Card("People", 0));
    const ui::RectTransform& second = ui::RectOf(*run.Card("People", 1));
    // The distance between two neighbouring middles includes the gap between the cards, which the
    // width of one card would leave out.
    const float card =
        second.LocalToScreen(second.localRect().center()).x - first.LocalToScreen(first.localRect().center()).x;
    // Slowly, so the glide after it is short.
    ui::QueuePointer(run.engine(), {.pointerId = 0, .phase = ui::PointerInput::Phase::Down, .position = middle});
    run.Frames(1);
    const int steps = 40;
    for (int i = 1; i <= steps; ++i) {
      // The row follows the finger, so showing later cards means moving left, hence the minus. For
      // 1.4 cards each of the 40 moves covers 0.035 of a card.
      const ui::Vec2 at{middle.x - c.cards * card * float(i) / steps, middle.y};
      ui::QueuePointer(run.engine(), {.pointerId = 0, .phase = ui::PointerInput::Phase::Move, .position = at});
      run.Frames(1);
    }
    run.Frames(10);  // the finger rests before it lifts: no fling
    // The finger lifts exactly where the last move left it, so the release itself adds no
    // movement.
    ui::QueuePointer(
        run.engine(),
        {.pointerId = 0, .phase = ui::PointerInput::Phase::Up, .position = {middle.x - c.cards * card, middle.y}});
    // Three seconds at 30 frames a second leave time for the glide and for the settling after it.
    run.Frames(90);
    EXPECT_NEAR(menu.peopleScroll->horizontalNormalizedPosition(), kPeopleStep * float(c.rests), 1e-4f);
    EXPECT_NEAR(OffCentre(run, "People", c.rests, *menu.peopleScroll), 0, 1);
    EXPECT_EQ(On(menu.peopleLeft), c.rests > 0);
    EXPECT_EQ(On(menu.peopleRight), c.rests < 9);
    if (c.rests < 9) {
      // One more press from the resting place must land on the next card, which would fail if the
      // row had kept a leftover offset from the drag.
      menu.SwipePeopleRight();
      run.Frames(1);
      EXPECT_NEAR(OffCentre(run, "People", c.rests + 1, *menu.peopleScroll), 0, 1) << "the next press lands whole";
    }
  }
}

TEST(Rosters, SelectingAClimberAndARockStartsThatClimb) {
  // Both are unlocked first because a locked card shows no select button. The two ids differ from
  // each other and from 0, so a swapped or unset choice would be noticed.
  MenuRun run([](RocksXML& r) { r.people[6].unlocked = true, r.rocks[2].unlocked = true; });
  ASSERT_TRUE(run.Press("PlayButton"));
  run.Frames(1);
  ASSERT_TRUE(run.Press("SelectButton", run.Card("People", 6)));
  EXPECT_EQ(run.menu().loader->peopleID, 6);
  // The rock cards get a frame to appear before one of them is pressed.
  run.Frames(1);
  ASSERT_TRUE(run.Press("SelectButton", run.Card("Rock", 2)));
  EXPECT_EQ(run.menu().loader->rockID, 2);
  EXPECT_TRUE(run.Shown("LoadingPanel"));
  // The loading screen holds the climb for 200 frames; the few extra ones let the new scene take
  // over.
  run.Frames(205);
  ASSERT_EQ(run.engine().scenes().activeScene()->name(), "Rock3");
  // The menu scene has been left by now, so the carrier is found by its tag instead of through the
  // menu. It survives the load and brings both choices into the climb.
  Loader* carrier = run.engine().FindWithTag(kLoaderTag)->GetComponent<Loader>();
  EXPECT_EQ(carrier->peopleID, 6);
  EXPECT_EQ(carrier->rockID, 2);
}

}  // namespace
}  // namespace crux
