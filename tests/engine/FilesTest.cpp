/*
 * Checks the file layer against real files in a temporary directory: where data lives, how files
 * are replaced, read and set aside, and how one process claims the directory. Most cases write
 * with WriteAtomic, then read back the content and list the directory, so that a stray temporary
 * shows as well as wrong bytes. Failures are provoked for real, with a size limit, a missing
 * folder, a pipe or planted links. The environment and the wall clock are shared by the whole
 * process, so cases that change them put them back.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "common/DateTime.h"

#include "LogCapture.h"
#include "FileSizeLimit.h"
#include "TempDataDir.h"

namespace crux::files {
namespace {

using crux::testing::LogCapture;
using crux::testing::TempDataDir;

// Lists files, folders and links alike, one level deep and without order, so a comparison catches
// any leftover entry.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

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
  // A variable that is set but empty counts as no override, the same as one that is unset.
  EXPECT_EQ(DataDirOverride(), "");
  ::unsetenv("CRUX_DATA_DIR");
  EXPECT_EQ(DataDirOverride(), "");
}

TEST(Files, XdgDirectoriesAreCreatedWhenMissing) {
  TempDataDir root;
  // With an override in place the XDG variables would not be consulted.
  SetDataDirOverride({});
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  // Asking for the path is what creates it, parents included, so these calls must come before the
  // directory checks.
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
    // The first text is longer than the second, so overwriting in place without truncation would
    // leave a visible tail.
    ASSERT_TRUE(WriteAtomic(path, std::string_view("first, longer content"), {.sync = sync}));
    ASSERT_TRUE(WriteAtomic(path, std::string_view("second"), {.sync = sync}));
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"f.bin"});
  }
}

TEST(Files, WriteThatFailsPartWayKeepsTheOldContent) {
  TempDataDir dir;
  const std::string path = dir / "f.bin";
  ASSERT_TRUE(WriteAtomic(path, std::string_view("old")));
  // Capture starts after the good write, so the single line expected below belongs to the failure.
  LogCapture log;
  {
    // The disk "fills up" after 100 bytes: the write of a longer file stops part-way.
    crux::testing::FileSizeLimit limit(100);
    EXPECT_FALSE(WriteAtomic(path, std::string(4096, 'n')));
  }
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"f.bin"});
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Files, FailedWriteIntoMissingDirectoryReportsFalse) {
  TempDataDir dir;
  LogCapture log;
  // Missing parent folders are not created on the way; the write fails and logs one line.
  EXPECT_FALSE(WriteAtomic(dir / "no/such/dir/f", std::string_view("x")));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Files, KeepAsideNeverOverwritesAnEarlierCopy) {
  TempDataDir dir;
  const std::string path = dir / "p";
  ASSERT_TRUE(WriteAtomic(path, std::string_view("one")));
  std::string first = KeepAside(path);
  ASSERT_TRUE(WriteAtomic(path, std::string_view("two")));
  // The stamp in the name counts whole seconds, so both copies usually fall on the same one and
  // the second needs a different name.
  std::string second = KeepAside(path);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadText(first), "one");
  EXPECT_EQ(ReadText(second), "two");
  // The file is moved, not copied, which leaves the path free for a new one.
  EXPECT_FALSE(Exists(path));
}

TEST(Files, ReadsFailSoftlyWithTheReason) {
  TempDataDir dir;
  std::filesystem::create_directory(dir / "folder");
  // Opening a pipe to read normally blocks until a writer comes, so a reader that didn't guard
  // against it would hang here.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_TRUE(WriteAtomic(dir / "big", std::string(2048, 'b')));
  ::symlink("nowhere", (dir / "dangling").c_str());
  // The missing flag separates a path with nothing behind it, a dangling link included, from one
  // that exists but can't be used.
  struct Case {
    std::string path;
    std::size_t limit;
    const char* problem;
    bool missing;
  };
  const Case cases[] = {
      {dir / "absent", kNoSizeLimit, "no such file", true},
      {dir / "dangling", kNoSizeLimit, "no such file", true},
      {dir / "folder", kNoSizeLimit, "is a directory", false},
      {dir / "pipe", kNoSizeLimit, "is not a regular file", false},
      {dir / "big", 1024, "is larger than 1024 bytes", false},
  };
  for (const Case& c : cases) {
    const FileRead read = ReadFile(c.path, c.limit);
    EXPECT_FALSE(read.bytes) << c.path;
    EXPECT_EQ(read.problem, c.problem) << c.path;
    EXPECT_EQ(read.missing, c.missing) << c.path;
    EXPECT_FALSE(ReadText(c.path, c.limit)) << c.path;
  }
  // The limit is inclusive: 2048 bytes pass a limit of 2048, while the table above refuses them at
  // 1024.
  EXPECT_EQ(ReadText(dir / "big", 2048), std::string(2048, 'b'));
  EXPECT_EQ(ReadText("/proc/self/comm").value_or("").empty(), false) << "files that report no size are read whole";
  EXPECT_EQ(SizeText(1024 * 1024), "1 MB");
}

TEST(Files, ADirectoryInTheWayIsKeptAsideLikeADamagedFile) {
  TempDataDir dir;
  // The folder has content, to show that it moves aside whole.
  std::filesystem::create_directories(dir / "p/inside");
  const std::string aside = KeepAside(dir / "p");
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(std::filesystem::is_directory(aside + "/inside"));
  EXPECT_TRUE(WriteAtomic(dir / "p", std::string_view("now a file")));
}

TEST(Files, AsideStampsStayReadableWhateverTheClock) {
  TempDataDir dir;
  // Years that don't fit four digits are held to the nearest end of the range: 10000 becomes the
  // last second of 9999, and -164 the first second of year 1.
  for (const DateTime& clock : {DateTime{10000, 1, 1, 0, 0, 0}, DateTime{-164, 8, 28, 1, 2, 3}}) {
    WallClock previous = SetWallClock([clock] { return clock; });
    ASSERT_TRUE(WriteAtomic(dir / "p", std::string_view("x")));
    const std::string aside = KeepAside(dir / "p");
    // The real clock returns before the check, so later cases don't inherit the fake one.
    SetWallClock(previous);
    const std::string expected = clock.year > 0 ? "p.damaged-99991231-235959" : "p.damaged-00010101-000000";
    EXPECT_EQ(std::filesystem::path(aside).filename(), expected);
  }
}

TEST(Files, SavesNeverFollowALinkPlantedAtTheTemporary) {
  TempDataDir dir;
  ASSERT_TRUE(WriteAtomic(dir / "victim", std::string_view("precious")));
  // Every temporary name the old fixed scheme used, and a few guesses at new ones.
  for (const char* planted : {"p.tmp", "p.crux-tmp-", "p.crux-tmp-00000000"})
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / planted).c_str()), 0);
  // Opening one of the planted names as the temporary would send this text through the link into
  // the victim.
  ASSERT_TRUE(WriteAtomic(dir / "p", std::string_view("cipher text")));
  EXPECT_EQ(ReadText(dir / "victim"), "precious");
  EXPECT_EQ(ReadText(dir / "p"), "cipher text");
  // A link at the final name is replaced, never written through.
  ::unlink((dir / "p").c_str());
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "p").c_str()), 0);
  ASSERT_TRUE(WriteAtomic(dir / "p", std::string_view("new")));
  EXPECT_EQ(ReadText(dir / "victim"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "p"));
}

TEST(Files, ConcurrentWritersNeverLeaveAMixOrAnEmptyFile) {
  TempDataDir dir;
  const std::string path = dir / "p";
  // Different letters and lengths, so a mixed, cut-off or empty read equals neither text.
  const std::string a(64 * 1024, 'a'), b(96 * 1024, 'b');
  // Written before the threads start, so the reader finds a file from its first pass.
  ASSERT_TRUE(WriteAtomic(path, a));
  auto writer = [&](const std::string& text) {
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(WriteAtomic(path, text, {.sync = false}));
  };
  std::thread first(writer, a), second(writer, b);
  int reads = 0;
  while (reads < 400) {
    const std::optional<std::string> now = ReadText(path);
    ASSERT_TRUE(now);
    ASSERT_TRUE(*now == a || *now == b) << "a read saw " << now->size() << " bytes";
    ++reads;
  }
  first.join();
  second.join();
  // Either writer may finish last, so both texts are accepted.
  const std::string last = ReadText(path).value_or("");
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"p"});
}

TEST(Files, OneCopyAtATimeHoldsTheDataDirectory) {
  TempDataDir dir;
  // What a copy killed mid-save left behind; the kept-aside file stays.
  ASSERT_TRUE(WriteAtomic(dir / "p.crux-tmp-abcd1234", std::string_view("half")));
  ASSERT_TRUE(WriteAtomic(dir / "notes.tmp-abcd1234", std::string_view("someone else's")));
  ASSERT_TRUE(WriteAtomic(dir / "p.damaged-20200101-000000", std::string_view("old")));
  std::string problem;
  std::optional<DataDirLock> first = DataDirLock::Take(dir.path(), problem);
  ASSERT_TRUE(first) << problem;
  // Taking the lock sweeps out the leftover "crux-tmp" file but spares the similar "notes.tmp"
  // name and the kept-aside copy.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"notes.tmp-abcd1234", "p.damaged-20200101-000000"}));
  // Refused even within the same process, so the lock belongs to the object holding it and not to
  // the process.
  EXPECT_FALSE(DataDirLock::Take(dir.path(), problem));
  EXPECT_EQ(problem, "another copy of the game is using " + dir.path() + "; close it first");
  first.reset();
  // This lock is a temporary that is released as soon as the check ends.
  EXPECT_TRUE(DataDirLock::Take(dir.path(), problem));
  EXPECT_FALSE(DataDirLock::Take(dir / "absent", problem));
  EXPECT_NE(problem.find("cannot open the data directory"), std::string::npos);
}

}  // namespace
}  // namespace crux::files
