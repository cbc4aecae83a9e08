// Soundness of the shipped descriptions document, read straight from the source tree. It checks
// the file itself, not the class that loads it: a translator's slip (a dropped language, a
// duplicated code, a stray brace, a glyph the font lacks) should fail here before anyone sees a
// raw code or a box on screen.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextCase.h"

namespace crux {
namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 8> kLanguages = {"EN", "RU", "DE", "FR", "IT", "ES", "PT", "CN"};

// The family every label is rendered with; it is the one face that covers Latin, Cyrillic and CJK.
constexpr const char* kGameFontFamily = "WenQuanYi Micro Hei";

std::string DocumentPath() { return std::string(CRUX_SOURCE_CONTENT_DIR) + "/Langbase.json"; }

struct Text {
  std::string code;
  std::string language;
  std::string text;
};

class LangbaseDocument : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    doc_ = new json();
    error_ = new std::string();
    std::ifstream in(DocumentPath(), std::ios::binary);
    if (!in) {
      *error_ = "cannot read " + DocumentPath();
      return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
      *doc_ = json::parse(bytes.str());  // also rejects text that is not UTF-8
    } catch (const json::exception& e) {
      *error_ = DocumentPath() + ": " + e.what();
    }
  }
  static void TearDownTestSuite() {
    delete doc_;
    delete error_;
    doc_ = nullptr;
    error_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(error_->empty()) << *error_;
    ASSERT_TRUE(doc_->is_object() && doc_->contains("descriptions") && (*doc_)["descriptions"].is_array())
        << "the top level must be an object with a \"descriptions\" array";
  }

  // Every (code, language, text) of a document that has the expected shape; the shape test
  // reports what is wrong when it has not.
  static std::vector<Text> Texts() {
    std::vector<Text> texts;
    for (const json& d : (*doc_)["descriptions"]) {
      if (!d.is_object() || !d.value("descriptionCode", json()).is_string() ||
          !d.value("descriptionItems", json()).is_array())
        continue;
      for (const json& item : d["descriptionItems"]) {
        if (item.is_object() && item.value("language", json()).is_string() &&
            item.value("descriptionItem", json()).is_string())
          texts.push_back({d["descriptionCode"], item["language"], item["descriptionItem"]});
      }
    }
    return texts;
  }

  static const json& Descriptions() { return (*doc_)["descriptions"]; }

  static json* doc_;
  static std::string* error_;
};

json* LangbaseDocument::doc_ = nullptr;
std::string* LangbaseDocument::error_ = nullptr;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::u32string> DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      return std::nullopt;
    }
    if (s.size() - i <= static_cast<size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

bool IsCjkIdeograph(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }
bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The placeholders ({0}, {1}, ...) of a text, or nullopt when a brace is not part of one: the
// code formats these texts, and a stray brace would break that.
std::optional<std::set<std::string>> Placeholders(std::string_view s) {
  std::set<std::string> found;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '}') return std::nullopt;
    if (s[i] != '{') continue;
    size_t j = i + 1;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j == i + 1 || j >= s.size() || s[j] != '}') return std::nullopt;
    found.emplace(s.substr(i, j - i + 1));
    i = j;
  }
  return found;
}

// Latin letters left in a text that should have none: placeholders and a metre sign after a
// number are fine, anything else is most likely untranslated English.
std::u32string StrayLatin(const std::u32string& text) {
  std::u32string stray;
  bool inPlaceholder = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '{') inPlaceholder = true;
    if (c == '}') inPlaceholder = false;
    if (inPlaceholder || !IsAsciiLetter(c)) continue;
    if (c == 'm' && i > 0 && IsDigit(text[i - 1])) continue;
    stray.push_back(c);
  }
  return stray;
}

std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

TEST_F(LangbaseDocument, IsOneObjectHoldingTheDescriptionsArray) {
  ASSERT_EQ(doc_->size(), 1u) << "the top level holds only \"descriptions\"";
  ASSERT_FALSE(Descriptions().empty());
  for (size_t i = 0; i < Descriptions().size(); ++i) {
    const json& d = Descriptions()[i];
    SCOPED_TRACE("description #" + std::to_string(i));
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d.size(), 2u) << d.dump();
    ASSERT_TRUE(d.value("descriptionCode", json()).is_string());
    EXPECT_FALSE(d["descriptionCode"].get<std::string>().empty());
    ASSERT_TRUE(d.value("descriptionItems", json()).is_array());
    for (const json& item : d["descriptionItems"]) {
      ASSERT_TRUE(item.is_object()) << item.dump();
      EXPECT_EQ(item.size(), 2u) << item.dump();
      EXPECT_TRUE(item.value("language", json()).is_string()) << item.dump();
      EXPECT_TRUE(item.value("descriptionItem", json()).is_string()) << item.dump();
    }
  }
}

TEST_F(LangbaseDocument, CodesAreUnique) {
  std::set<std::string> seen;
  for (const json& d : Descriptions()) {
    const std::string code = d.value("descriptionCode", "");
    EXPECT_TRUE(seen.insert(code).second) << "code repeated: " << code;
  }
}

TEST_F(LangbaseDocument, EveryCodeHasTheEightLanguagesOnceInOrderWithText) {
  for (const json& d : Descriptions()) {
    const std::string code = d.value("descriptionCode", "");
    SCOPED_TRACE(code);
    std::vector<std::string> languages;
    for (const json& item : d.value("descriptionItems", json::array())) {
      languages.push_back(item.value("language", ""));
      EXPECT_FALSE(item.value("descriptionItem", "").empty()) << item.value("language", "") << " text is empty";
    }
    EXPECT_EQ(languages, std::vector<std::string>(kLanguages.begin(), kLanguages.end()));
  }
}

TEST_F(LangbaseDocument, HoldsEveryCodeTheGameLooksUp) {
  std::vector<std::string> required = {"winHeader", "loseHeader", "dieHeader"};
  for (int i = 1; i <= 9; ++i) required.push_back("tutorial" + std::to_string(i));
  for (int i = 0; i <= 6; ++i) required.push_back("rockName" + std::to_string(i));
  for (int i = 0; i <= 9; ++i) required.push_back("peopleName" + std::to_string(i));
  std::set<std::string> present;
  for (const json& d : Descriptions()) present.insert(d.value("descriptionCode", ""));
  for (const std::string& code : required) EXPECT_TRUE(present.count(code)) << "missing code " << code;
}

TEST_F(LangbaseDocument, TextsAreCleanUtf8) {
  for (const Text& t : Texts()) {
    SCOPED_TRACE(t.code + "/" + t.language);
    const auto cps = DecodeUtf8(t.text);
    ASSERT_TRUE(cps.has_value()) << "not valid UTF-8";
    ASSERT_FALSE(cps->empty());
    // The tutorial joins its pieces with "\r\n" itself; texts carry bare "\n" breaks only.
    for (char32_t c : *cps) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))) << Hex(c);
    EXPECT_FALSE(cps->front() == ' ' || cps->front() == '\n' || cps->back() == ' ' || cps->back() == '\n')
        << "leading or trailing blank in \"" << t.text << "\"";
  }
}

// The one font spaces curly quotes as Chinese punctuation, an em wide: in a Latin or Cyrillic text
// "l’autre" shows a gap. Those texts use the straight marks or guillemets instead.
TEST_F(LangbaseDocument, OnlyChineseTextsUseTheQuotesTheFontSetsEmWide) {
  for (const Text& t : Texts()) {
    if (t.language == "CN") continue;
    SCOPED_TRACE(t.code + "/" + t.language);
    const auto cps = DecodeUtf8(t.text);
    ASSERT_TRUE(cps.has_value());
    for (char32_t c : *cps) EXPECT_TRUE(c < 0x2018 || c > 0x201F) << Hex(c) << " in \"" << t.text << "\"";
  }
}

TEST_F(LangbaseDocument, PlaceholdersAreWellFormedAndAgreeAcrossLanguages) {
  for (const json& d : Descriptions()) {
    const std::string code = d.value("descriptionCode", "");
    std::optional<std::set<std::string>> english;
    for (const json& item : d.value("descriptionItems", json::array())) {
      const std::string language = item.value("language", "");
      const auto found = Placeholders(item.value("descriptionItem", ""));
      ASSERT_TRUE(found.has_value()) << code << "/" << language << " has a stray brace";
      if (language == "EN") {
        english = found;
      } else if (english) {
        EXPECT_EQ(*found, *english) << code << "/" << language << " placeholders differ from EN";
      }
    }
  }
}

// Chinese and Russian share no letters with English, so any Latin letter there is a text left
// untranslated.
TEST_F(LangbaseDocument, ChineseAndRussianTextsAreInTheirOwnScript) {
  struct Script {
    std::string language;
    bool (*isLetter)(char32_t);
    std::string name;
  };
  for (const Script& script :
       {Script{"CN", IsCjkIdeograph, "Chinese characters"}, Script{"RU", IsCyrillic, "Cyrillic letters"}}) {
    for (const Text& t : Texts()) {
      if (t.language != script.language) continue;
      SCOPED_TRACE(t.code + "/" + t.language + ": " + t.text);
      const std::u32string cps = DecodeUtf8(t.text).value_or(U"");
      bool own = false;
      for (char32_t c : cps) own = own || script.isLetter(c);
      EXPECT_TRUE(own) << "no " << script.name;
      EXPECT_TRUE(StrayLatin(cps).empty()) << "Latin letters left";
    }
  }
}

// Names and rock cards are shown in capitals, so the upper-cased texts need glyphs as well.
TEST_F(LangbaseDocument, EveryCharacterHasAGlyphInTheGameFont) {
  ASSERT_TRUE(FcInit());
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, kGameFontFamily, nullptr);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, nullptr);
  const std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> fonts(FcFontList(nullptr, pattern, objects), FcFontSetDestroy);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  ASSERT_TRUE(fonts != nullptr && fonts->nfont > 0)
      << "font family \"" << kGameFontFamily << "\" is not installed (package fonts-wqy-microhei)";
  FcCharSet* charset = nullptr;  // owned by the font set
  ASSERT_EQ(FcPatternGetCharSet(fonts->fonts[0], FC_CHARSET, 0, &charset), FcResultMatch);

  std::set<char32_t> missing;
  for (const Text& t : Texts()) {
    for (const std::string& shown : {t.text, ToUpper(t.text)}) {
      for (char32_t c : DecodeUtf8(shown).value_or(U"")) {
        if (c != '\n' && !FcCharSetHasChar(charset, static_cast<FcChar32>(c))) missing.insert(c);
      }
    }
  }
  std::string list;
  for (char32_t c : missing) list += Hex(c) + " ";
  EXPECT_TRUE(missing.empty()) << "no glyph for: " << list;
}

}  // namespace
}  // namespace crux
