/*
 * Checks the path of the game's texts from JSON to Locale: parsing, finding the document by name
 * in the content directory, and the game's own document. ParseDescriptions keeps the sound parts
 * of a document and reports trouble in a single log line, so the tests count both what is kept and
 * what is logged. DescriptionsResourceTest points CRUX_CONTENT_DIR at its own data directory and
 * puts the old value back afterwards. The last test reads the real content directory and skips
 * itself when the document isn't there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "LocaleFixture.h"
#include "LogCapture.h"
#include "locale/DescriptionsJson.h"
#include "locale/Lang.h"
#include "locale/Locale.h"
#include "locale/TextResource.h"
#include "platform/Files.h"

namespace crux {
namespace {

using testing::LocaleTest;
using testing::LogCapture;

// The extra "comment" key and the empty item list are both fine and must not cause a log line. In
// the raw string \n stays two characters, so it is the JSON parser that turns it into a line
// break.
TEST(DescriptionsJson, ReadsAWellFormedDocumentWithoutALogLine) {
  LogCapture log;
  const auto data = ParseDescriptions(R"({"descriptions": [
      {"descriptionCode": "tutorial1", "comment": "ignored",
       "descriptionItems": [{"language": "EN", "descriptionItem": "Hold the stick\nto aim"},
                            {"language": "RU", "descriptionItem": "Держи"}]},
      {"descriptionCode": "winHeader", "descriptionItems": []}]})",
                                      "Langbase");
  EXPECT_TRUE(log.lines.empty());
  ASSERT_EQ(data.descriptions.size(), 2u);
  EXPECT_EQ(data.descriptions[0].descriptionCode, "tutorial1");
  ASSERT_EQ(data.descriptions[0].descriptionItems.size(), 2u);
  EXPECT_EQ(data.descriptions[0].descriptionItems[0].language, "EN");
  EXPECT_EQ(data.descriptions[0].descriptionItems[0].descriptionItem, "Hold the stick\nto aim");
  EXPECT_EQ(data.descriptions[0].descriptionItems[1].descriptionItem, "Держи");
  EXPECT_TRUE(data.descriptions[1].descriptionItems.empty());
}

TEST(DescriptionsJson, BrokenOrMisShapedDocumentsKeepWhatIsSoundAndLogOneLine) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t descriptions;  // kept
    std::size_t items;         // items kept, over all descriptions
  };
  // Damage costs the smallest part that holds it. A document that can't be read gives 0 and 0; an
  // entry without a code goes with its items, so of "x" and "y" one item is left; a missing item
  // list keeps its entry, empty. Of the five bad items just the French one has both a language and
  // a text, hence 1 and 1.
  const Case cases[] = {
      {"not JSON", R"({"descriptions": [)", 0, 0},
      {"empty text", "", 0, 0},
      {"not UTF-8", "{\"descriptions\": [{\"descriptionCode\": \"a\xFF\", \"descriptionItems\": []}]}", 0, 0},
      {"top level array", R"([{"descriptionCode": "a"}])", 0, 0},
      {"no descriptions key", R"({"description": []})", 0, 0},
      {"descriptions not an array", R"({"descriptions": {"descriptionCode": "a"}})", 0, 0},
      {"entry not an object", R"({"descriptions": [3, {"descriptionCode": "a", "descriptionItems": []}]})", 1, 0},
      {"entry without code",
       R"({"descriptions": [{"descriptionItems": [{"language": "EN", "descriptionItem": "x"}]},
                            {"descriptionCode": "b", "descriptionItems": [{"language": "EN", "descriptionItem": "y"}]}]})",
       1, 1},
      {"code not a string", R"({"descriptions": [{"descriptionCode": 7, "descriptionItems": []}]})", 0, 0},
      {"items missing", R"({"descriptions": [{"descriptionCode": "a"}]})", 1, 0},
      {"items not an array", R"({"descriptions": [{"descriptionCode": "a", "descriptionItems": "EN"}]})", 1, 0},
      {"bad items",
       R"({"descriptions": [{"descriptionCode": "a", "descriptionItems": [
           {"language": "EN"}, {"descriptionItem": "x"}, {"language": "DE", "descriptionItem": null},
           "RU", {"language": "FR", "descriptionItem": "ok"}]}]})",
       1, 1},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count starts from nothing. One line is expected however
    // many faults a document has; "bad items" has four.
    LogCapture log;
    const auto data = ParseDescriptions(c.text, "Langbase");
    std::size_t items = 0;
    for (const auto& d : data.descriptions) items += d.descriptionItems.size();
    EXPECT_EQ(data.descriptions.size(), c.descriptions) << c.name;
    EXPECT_EQ(items, c.items) << c.name;
    // Stops the test when there is no line, because the next check reads the first one.
    ASSERT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_NE(log.lines[0].find("Langbase"), std::string::npos) << log.lines[0];
  }
}

class DescriptionsResourceTest : public LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    const char* old = std::getenv("CRUX_CONTENT_DIR");
    // Copied at once, since the pointer from getenv may not survive the setenv below. An empty
    // optional means the variable was not set, which differs from set to an empty text.
    oldContent_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("CRUX_CONTENT_DIR", dataDir.path().c_str(), 1);
  }
  void TearDown() override {
    // Puts the variable back exactly: the old value if there was one, otherwise no variable at
    // all.
    if (oldContent_) {
      ::setenv("CRUX_CONTENT_DIR", oldContent_->c_str(), 1);
    } else {
      ::unsetenv("CRUX_CONTENT_DIR");
    }
    LocaleTest::TearDown();
  }

 private:
  std::optional<std::string> oldContent_;
};

TEST_F(DescriptionsResourceTest, TheResourceIsReadByNameFromTheContentDirectory) {
  EXPECT_EQ(TextResourcePath("Langbase"), dataDir / "Langbase.json");
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the document is read.
  std::ofstream(dataDir / "Langbase.json")
      << R"({"descriptions": [{"descriptionCode": "winHeader", "descriptionItems": [{"language": "CN", "descriptionItem": "赢"}]}]})";
  Locale::Init();
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  EXPECT_EQ(Locale::GetDescription("winHeader"), "赢");
}

TEST_F(DescriptionsResourceTest, AMissingResourceGivesAnEmptyTableAndALogLine) {
  LogCapture log;
  // No document is written in this test. The loader answers with an empty table instead of
  // failing, and names the resource in the log.
  EXPECT_TRUE(LoadDescriptionsResource("Langbase").descriptions.empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Langbase"), std::string::npos);
}

// The game's own document, once it is in the content directory: it reads cleanly and has a text
// in every language for each code that the code itself asks for.
TEST(DescriptionsJson, TheShippedDocumentCoversTheCodesTheGameAsksFor) {
  const std::string path = files::ContentPath() + "/Langbase.json";
  auto text = files::ReadText(path);
  if (!text) GTEST_SKIP() << "no " << path << " yet";
  LogCapture log;
  // This test has no fixture, so it clears the shared Locale itself, here and again at the end.
  Locale::ResetForTests();
  Locale::LoadLocalDescriptionData(ParseDescriptions(*text, "Langbase"));
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  // Three headers, nine tutorials, seven rocks and ten people make 29 codes, each looked up in
  // eight languages.
  std::vector<std::string> codes = {"winHeader", "loseHeader", "dieHeader"};
  for (int i = 1; i <= 9; ++i) codes.push_back("tutorial" + std::to_string(i));
  for (int i = 0; i <= 6; ++i) codes.push_back("rockName" + std::to_string(i));
  for (int i = 0; i <= 9; ++i) codes.push_back("peopleName" + std::to_string(i));
  for (int lang = 0; lang <= 7; ++lang) {
    // The languages are walked by number, which relies on Lang running from 0 to 7.
    Locale::SetLocale(static_cast<Lang>(lang));
    for (const auto& code : codes) {
      // A code without a text comes back as itself, so any other answer means a text was found.
      EXPECT_NE(Locale::GetDescription(code), code) << code << " in " << LangCode(static_cast<Lang>(lang));
    }
  }
  Locale::ResetForTests();
}

}  // namespace
}  // namespace crux
