#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "FileSizeLimit.h"
#include "TempDataDir.h"

namespace crux::files {
namespace {

using crux::testing::LogCapture;
using crux::testing::TempDataDir;

TEST(Files, OverrideHoldsEveryDirectory) {
  TempDataDir dir;
  EXPECT_EQ(DataPath(), dir.path());
  EXPECT_EQ(PersistentDataPath(), dir.path());
  EXPECT_EQ(ConfigPath(), dir.path());
}

TEST(Files, TheOptionWinsOverTheEnvironmentAndNeitherMeansNone) {
  TempDataDir dir;
  ::setenv("CRUX_DATA_DIR", "/tmp/from-env", 1);
  EXPECT_EQ(DataDirOverride(), dir.path());
  SetDataDirOverride({});
  EXPECT_EQ(DataDirOverride(), "/tmp/from-env");
  ::setenv("CRUX_DATA_DIR", "", 1);
  EXPECT_EQ(DataDirOverride(), "");
  ::unsetenv("CRUX_DATA_DIR");
  EXPECT_EQ(DataDirOverride(), "");
}

TEST(Files, XdgDirectoriesAreCreatedWhenMissing) {
  TempDataDir root;
  SetDataDirOverride({});
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  EXPECT_EQ(DataPath(), root / "data/crux");
  EXPECT_EQ(ConfigPath(), root / "config/crux");
  EXPECT_TRUE(std::filesystem::is_directory(root / "data/crux"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "config/crux"));
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(Files, WriteAtomicReplacesWholeFileAndLeavesNoTemporary) {
  TempDataDir dir;
  const std::string path = dir / "f.bin";
  for (bool sync : {true, false}) {
    ASSERT_TRUE(WriteAtomic(path, std::string_view("first, longer content"), {.sync = sync}));
    ASSERT_TRUE(WriteAtomic(path, std::string_view("second"), {.sync = sync}));
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_FALSE(Exists(path + ".tmp"));
  }
}

TEST(Files, WriteThatFailsPartWayKeepsTheOldContent) {
  TempDataDir dir;
  const std::string path = dir / "f.bin";
  ASSERT_TRUE(WriteAtomic(path, std::string_view("old")));
  LogCapture log;
  {
    // The disk "fills up" after 100 bytes: the write of a longer file stops part-way.
    crux::testing::FileSizeLimit limit(100);
    EXPECT_FALSE(WriteAtomic(path, std::string(4096, 'n')));
  }
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_FALSE(Exists(path + ".tmp"));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Files, FailedWriteIntoMissingDirectoryReportsFalse) {
  TempDataDir dir;
  LogCapture log;
  EXPECT_FALSE(WriteAtomic(dir / "no/such/dir/f", std::string_view("x")));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Files, KeepAsideNeverOverwritesAnEarlierCopy) {
  TempDataDir dir;
  const std::string path = dir / "p";
  ASSERT_TRUE(WriteAtomic(path, std::string_view("one")));
  std::string first = KeepAside(path);
  ASSERT_TRUE(WriteAtomic(path, std::string_view("two")));
  std::string second = KeepAside(path);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadText(first), "one");
  EXPECT_EQ(ReadText(second), "two");
  EXPECT_FALSE(Exists(path));
}

}  // namespace
}  // namespace crux::files
