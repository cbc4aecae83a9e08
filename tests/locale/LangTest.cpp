/*
 * Pins how the Lang values, their two-letter codes and the dropdown positions map onto each other
 * in both directions, and what the lookups give for input outside the eight languages.
 */
#include <gtest/gtest.h>

#include "locale/Lang.h"

namespace crux {
namespace {

TEST(Lang, CodesDropdownIndexesAndValuesAgree) {
  struct Case {
    Lang lang;
    int value;
    const char* code;
    int index;
  };
  // The enum and the dropdown differ only in the first two places: RU has value 0 but index 1, EN
  // has value 1 but index 0.
  const Case cases[] = {
      {Lang::RU, 0, "RU", 1}, {Lang::EN, 1, "EN", 0}, {Lang::DE, 2, "DE", 2}, {Lang::FR, 3, "FR", 3},
      {Lang::IT, 4, "IT", 4}, {Lang::ES, 5, "ES", 5}, {Lang::PT, 6, "PT", 6}, {Lang::CN, 7, "CN", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.lang), c.value);
    EXPECT_EQ(LangCode(c.lang), c.code);
    EXPECT_EQ(LangFromCode(c.code), c.lang);
    EXPECT_EQ(DropdownIndexFromLang(c.lang), c.index);
    EXPECT_EQ(LangFromDropdownIndex(c.index), c.lang);
  }
}

TEST(Lang, AnythingElseIsNoLanguage) {
  for (const char* code : {"en", "Ru", "", " EN", "EN ", "ENG", "ZH"})
    EXPECT_EQ(LangFromCode(code), std::nullopt) << code;
  for (int index : {-1, 8, 100}) EXPECT_EQ(LangFromDropdownIndex(index), std::nullopt) << index;
  EXPECT_EQ(LangCode(static_cast<Lang>(8)), "");
  EXPECT_EQ(LangCode(static_cast<Lang>(-1)), "");
  // Unlike the other lookups this one has no empty result: an unknown value gives 7, the index of
  // CN.
  EXPECT_EQ(DropdownIndexFromLang(static_cast<Lang>(9)), 7);
}

}  // namespace
}  // namespace crux
