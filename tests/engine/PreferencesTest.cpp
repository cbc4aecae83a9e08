/*
 * Checks that the preference store keeps typed values in memory, writes them out on Save, reads
 * them back after Reload and recovers when its file cannot be used. The store is reached through
 * static calls, so each store test sets up its TempDataDir before the first of them. The last test
 * leaves the store out and checks the text format alone.
 */
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "engine/PreferencesFormat.h"
#include "platform/Files.h"

namespace crux {
namespace {

using testing::LogCapture;
using testing::TempDataDir;

TEST(Preferences, ValuesSurviveSaveAndReload) {
  TempDataDir dir;
  Preferences::SetFloat("NatureVol", 0.25f);
  Preferences::SetInt("Tutorial", 1);
  Preferences::SetString("Lang", "DE");
  ASSERT_TRUE(Preferences::Save());

  // Reload drops what memory holds, so the values read below come from the file.
  Preferences::Reload();
  EXPECT_FLOAT_EQ(Preferences::GetFloat("NatureVol", 1.0f), 0.25f);
  EXPECT_EQ(Preferences::GetInt("Tutorial"), 1);
  EXPECT_EQ(Preferences::GetString("Lang"), "DE");
  EXPECT_TRUE(Preferences::HasKey("Tutorial"));
  EXPECT_FALSE(Preferences::HasKey("SFXVol"));
}

TEST(Preferences, WritesStayInMemoryUntilSaved) {
  TempDataDir dir;
  Preferences::SetString("Lang", "FR");
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("Lang"));
}

TEST(Preferences, AbsentOrOtherTypedKeysGiveTheDefault) {
  TempDataDir dir;
  Preferences::SetString("Lang", "EN");
  // The key exists but holds a string; the typed getters do not convert, they fall back to the
  // default.
  EXPECT_EQ(Preferences::GetFloat("Lang", 0.5f), 0.5f);
  EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
  EXPECT_EQ(Preferences::GetString("missing"), "");
}

TEST(Preferences, DeleteAllEmptiesTheStoreAndTheFileAfterSave) {
  TempDataDir dir;
  Preferences::SetInt("Tutorial", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("Tutorial"));
  ASSERT_TRUE(Preferences::Save());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("Tutorial"));
}

TEST(Preferences, DamagedFileReadsAsEmptyIsKeptAsideAndLogsOneLine) {
  // Covers cut-off text, a wrong top level, a value without its type, a value that does not match
  // its type, integers too large for 32 bits and bytes that are not UTF-8.
  const char* damaged[] = {"{\"Lang\": {\"string\": \"EN\"", "[1,2]", "{\"Lang\": \"EN\"}",
                           "{\"SFXVol\": {\"float\": \"loud\"}}", "{\"Tutorial\": {\"int\": 99999999999}}", "{\"Tutorial\": {\"int\": 18446744073709551615}}", "\xff\xfe",
                           // beyond float range: would read as infinity and be written back as null
                           "{\"SFXVol\": {\"float\": 3.3e39}}"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempDataDir dir;
    ASSERT_TRUE(files::WriteAtomic(Preferences::FilePath(), std::string_view(text)));
    // Set up before the first lookup, because that lookup is what reads the file and logs.
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("Lang"));
    EXPECT_EQ(log.lines.size(), 1u);

    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().filename().string().rfind("preferences.json.damaged-", 0) == 0) {
        ++kept;
        EXPECT_EQ(files::ReadText(entry.path().string()), std::string(text));
      }
    }
    EXPECT_EQ(kept, 1);
    // The store works on: new values save and read back.
    Preferences::SetString("Lang", "IT");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("Lang"), "IT");
  }
}

TEST(Preferences, ADirectoryInTheWayIsMovedAsideAndSavesWorkAgain) {
  TempDataDir dir;
  // The subdirectory marks this directory, so it can be recognised below under whatever name it
  // was moved to.
  std::filesystem::create_directories(Preferences::FilePath() + "/inside");
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("Tutorial", 7), 7);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("is a directory"), std::string::npos) << log.lines[0];
  Preferences::SetInt("Tutorial", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("Tutorial"), 1);
  int kept = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path()))
    kept += entry.is_directory() && std::filesystem::exists(entry.path() / "inside");
  EXPECT_EQ(kept, 1);
}

TEST(PreferencesFormat, RoundTripsEveryType) {
  // The values are compared exactly, so 0.1f must be written with enough digits to give the same
  // float, and the quote, tab and newline must be escaped.
  PreferenceValues values{{"a", 0.1f}, {"b", -3}, {"c", std::string("tx\"t\n")}};
  auto parsed = ParsePreferences(FormatPreferences(values));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, values);
}

}  // namespace
}  // namespace crux
