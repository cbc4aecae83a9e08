/*
 * Exercises the start-up choice of language, the description table and the refresh of registered
 * labels. Locale keeps its language and table in static state, so the tests run on the LocaleTest
 * fixture, which resets that state before and after each one. A typical test loads a small
 * document, sets a language and then reads texts, either straight from GetDescription or through
 * label classes that look their text up in Init. ReloadLang ties the two together: it switches the
 * language and then calls Init on the registered labels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LocaleFixture.h"
#include "LogCapture.h"
#include "locale/Locale.h"
#include "locale/LocalizedLabel.h"
#include "platform/Preferences.h"

namespace crux {
namespace {

using testing::LocaleTest;
using testing::LogCapture;

// The gaps and the repeat are deliberate: onlyEnRu lacks most languages, twice has two EN items,
// and empty has no items at all. The lookup tests below depend on them, so filling them in would
// remove the fallback cases.
DescriptionsData Document() {
  return {.descriptions = {
              {"winHeader", {{"EN", "You win!"}, {"RU", "Победа!"}, {"DE", "Gewonnen!"}, {"CN", "你赢了!"}}},
              {"onlyEnRu", {{"EN", "English"}, {"RU", "Русский"}}},
              {"twice", {{"EN", "first"}, {"EN", "second"}}},
              {"rockName0", {{"EN", "Boulder"}, {"RU", "Валун"}, {"DE", "Felsblock\nam Fluss"}, {"FR", "Rocher"}}},
              {"empty", {}},
          }};
}

TEST_F(LocaleTest, InitWithoutAStoredLanguageChoosesChineseAndSavesIt) {
  // RU is the language after a reset, so the CN seen after Init must come from Init itself.
  EXPECT_EQ(Locale::currentLanguage, Lang::RU);
  Locale::Init();
  EXPECT_EQ(Locale::currentLanguage, Lang::CN);
  Preferences::Reload();  // from the file, so the value was saved and not only set
  EXPECT_EQ(Preferences::GetString("Lang"), "CN");
}

TEST_F(LocaleTest, InitAppliesOnlyAnExactLanguageCode) {
  struct Case {
    const char* stored;
    Lang before;
    Lang after;
  };
  // The code "en" appears with two different starting languages, RU and FR, to show that an
  // unrecognised value keeps the current language instead of selecting a fixed default.
  const Case cases[] = {
      {"EN", Lang::RU, Lang::EN},  {"DE", Lang::EN, Lang::DE},      {"CN", Lang::RU, Lang::CN},
      {"RU", Lang::PT, Lang::RU},  {"en", Lang::RU, Lang::RU},      {"en", Lang::FR, Lang::FR},
      {" EN", Lang::IT, Lang::IT}, {"English", Lang::ES, Lang::ES}, {"ZH", Lang::DE, Lang::DE},
  };
  for (const Case& c : cases) {
    Preferences::SetString("Lang", c.stored);
    // Must come before Init: for an unrecognised code the outcome is whatever language was current
    // at that moment.
    Locale::SetLocale(c.before);
    Locale::Init();
    EXPECT_EQ(Locale::currentLanguage, c.after) << c.stored;
    EXPECT_EQ(Preferences::GetString("Lang"), c.stored) << "an unrecognised value stays stored as it was";
  }
}

TEST_F(LocaleTest, LookUpsFollowTheLanguageAndFallBackToTheCode) {
  // Before any document every code shows as itself.
  for (const char* code : {"winHeader", "", "tutorial1"}) EXPECT_EQ(Locale::GetDescription(code), code);

  Locale::LoadLocalDescriptionData(Document());
  struct Case {
    Lang lang;
    const char* code;
    const char* text;
  };
  const Case cases[] = {
      {Lang::EN, "winHeader", "You win!"},
      {Lang::RU, "winHeader", "Победа!"},
      {Lang::CN, "winHeader", "你赢了!"},
      {Lang::DE, "onlyEnRu", "onlyEnRu"},  // no item in the current language
      {Lang::EN, "twice", "first"},        // the first of two items wins
      {Lang::DE, "rockName0", "Felsblock\nam Fluss"},
      {Lang::EN, "empty", "empty"},
      {Lang::EN, "WinHeader", "WinHeader"},  // codes are case-sensitive
      {Lang::EN, "missing", "missing"},
      {static_cast<Lang>(12), "winHeader", "winHeader"},
  };
  for (const Case& c : cases) {
    Locale::SetLocale(c.lang);
    EXPECT_EQ(Locale::GetDescription(c.code), c.text) << c.code;
  }
}

TEST_F(LocaleTest, LoadingReplacesTheWholeTable) {
  Locale::SetLocale(Lang::EN);
  Locale::LoadLocalDescriptionData(Document());
  // The second document has no onlyEnRu. If loading merged into the old table, the lookup below
  // would still return "English" instead of the code.
  Locale::LoadLocalDescriptionData({.descriptions = {{"winHeader", {{"EN", "Top!"}}}}});
  EXPECT_EQ(Locale::GetDescription("winHeader"), "Top!");
  EXPECT_EQ(Locale::GetDescription("onlyEnRu"), "onlyEnRu");
}

TEST_F(LocaleTest, ARepeatedCodeKeepsItsFirstEntryAndIsLogged) {
  LogCapture log;
  Locale::SetLocale(Lang::EN);
  // The two "a" entries stand apart, with "b" between them and "c" after the repeat, so the test
  // also shows that loading carries on past a duplicate.
  Locale::LoadLocalDescriptionData(
      {.descriptions = {
           {"a", {{"EN", "first a"}}}, {"b", {{"EN", "b"}}}, {"a", {{"EN", "second a"}}}, {"c", {{"EN", "c"}}}}});
  EXPECT_EQ(Locale::GetDescription("a"), "first a");
  EXPECT_EQ(Locale::GetDescription("b"), "b");
  EXPECT_EQ(Locale::GetDescription("c"), "c");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("\"a\""), std::string::npos) << log.lines[0];
}

// A stand-in for the label component: shows the looked-up text, maybe in capitals.
class FakeLabel : public LocalizedLabel {
 public:
  FakeLabel(std::string code, bool upper = false) : code_(std::move(code)), upper_(upper) {}
  void Init() override {
    ++inits;
    // One lookup yields both strings: description in the document's own case, and shown, which is
    // in capitals when upper_ is set.
    LabelText text = LookUpLabelText(code_, upper_);
    description = std::move(text.description);
    shown = std::move(text.shown);
  }
  bool hidden = false;  // nothing in the registry may depend on it
  int inits = 0;
  std::string description;
  std::string shown;

 private:
  std::string code_;
  bool upper_;
};

TEST_F(LocaleTest, ReloadLangRefreshesEveryLabelIncludingHiddenOnes) {
  Locale::LoadLocalDescriptionData(Document());
  Locale::SetLocale(Lang::EN);
  FakeLabel shown("winHeader");
  // Init is never called on this label directly, so its text and its count of 1 can only come from
  // ReloadLang. That also shows that a label is registered from construction, not from its first
  // Init.
  FakeLabel hidden("winHeader");
  hidden.hidden = true;
  auto destroyed = std::make_unique<FakeLabel>("winHeader");
  shown.Init();
  EXPECT_EQ(shown.shown, "You win!");
  // Destroyed before the reload, so the registry must have dropped it by then; a leftover entry
  // would make ReloadLang call Init on a dead object.
  destroyed.reset();

  Locale::ReloadLang(Lang::DE);
  EXPECT_EQ(Locale::currentLanguage, Lang::DE);
  EXPECT_EQ(shown.shown, "Gewonnen!");
  EXPECT_EQ(hidden.shown, "Gewonnen!");
  EXPECT_EQ(hidden.inits, 1);
  EXPECT_FALSE(Preferences::HasKey("Lang")) << "the menu stores the choice itself";
}

TEST_F(LocaleTest, UpperLabelsShowCapitalsButKeepTheDocumentsCase) {
  Locale::LoadLocalDescriptionData(Document());
  FakeLabel label("rockName0", /*upper=*/true);
  const struct {
    Lang lang;
    const char* description;
    const char* shown;
  } cases[] = {
      {Lang::EN, "Boulder", "BOULDER"},
      {Lang::RU, "Валун", "ВАЛУН"},
      {Lang::FR, "Rocher", "ROCHER"},
  };
  for (const auto& c : cases) {
    // The label gets no Init call of its own here; each reload fills both strings again from the
    // table, so capitals from one language never carry over to the next.
    Locale::ReloadLang(c.lang);
    EXPECT_EQ(label.description, c.description);
    EXPECT_EQ(label.shown, c.shown);
  }
}

// A label that, when refreshed, destroys one label and makes another.
class RebuildingLabel : public LocalizedLabel {
 public:
  // Changes the set of registered labels while ReloadLang is still going through it. Only the
  // first call does so: later calls find victim empty and born already made, and leave the
  // registry alone.
  void Init() override {
    victim.reset();
    if (!born) born = std::make_unique<FakeLabel>("winHeader");
  }
  std::unique_ptr<FakeLabel> victim;
  std::unique_ptr<FakeLabel> born;
};

TEST_F(LocaleTest, LabelsMadeOrDestroyedDuringAReloadAreHandledSafely) {
  RebuildingLabel rebuilder;
  // Made after rebuilder, so a pass in order of registration has yet to reach the victim when
  // rebuilder destroys it.
  rebuilder.victim = std::make_unique<FakeLabel>("winHeader");
  const std::size_t before = LocalizedLabel::RegisteredCount();
  Locale::ReloadLang(Lang::EN);  // must not call Init on the destroyed victim
  ASSERT_TRUE(rebuilder.born);
  EXPECT_EQ(rebuilder.born->inits, 0) << "made during the pass, refreshed by the next one";
  // One label left and one joined during the pass, so the total is the same as before.
  EXPECT_EQ(LocalizedLabel::RegisteredCount(), before);
  // On this second pass the registry stays as it is, and born is refreshed like any other label,
  // taking its count from 0 to 1.
  Locale::ReloadLang(Lang::RU);
  EXPECT_EQ(rebuilder.born->inits, 1);
}

TEST_F(LocaleTest, ResetForTestsRestoresTheStartOfARun) {
  // Both the table and the language are moved away from their starting values first, so the checks
  // below fail if the reset misses either one.
  Locale::LoadLocalDescriptionData(Document());
  Locale::SetLocale(Lang::EN);
  Locale::ResetForTests();
  EXPECT_EQ(Locale::currentLanguage, Lang::RU);
  EXPECT_EQ(Locale::GetDescription("winHeader"), "winHeader");
}

}  // namespace
}  // namespace crux
