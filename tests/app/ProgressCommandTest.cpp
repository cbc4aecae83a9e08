/*
 * Runs `crux progress show` and `crux progress decrypt` inside the test process and checks the
 * exit code, stdout, stderr and the files left behind. `show` does a full load: it writes a
 * missing catalogue, moves an unusable file aside and still answers with the starting values,
 * while `decrypt` only reads the file it is given. The tests keep the exit codes apart: 0 when
 * there is progress to print, 1 when a file or directory cannot be used, 2 when the command line
 * itself is wrong. File counts are exact because they start from a test's own empty TempDataDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CommandOutput.h"
#include "FileSizeLimit.h"
#include "TempDataDir.h"
#include "platform/Files.h"
#include "progress/ProgressCipher.h"
#include "progress/ProgressFile.h"
#include "progress/XML.h"

namespace crux::app {
namespace {

using crux::testing::Crux;
using Outcome = crux::testing::CommandOutput;
using crux::testing::TempDataDir;

// Counts direct entries only, so a directory is one entry whatever it holds. The `{}` becomes a
// default directory_iterator, which is the end iterator.
std::size_t FilesIn(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(ProgressCommand, ShowLoadsAsTheGameDoes) {
  TempDataDir dir;
  Outcome first = Crux({"progress", "show", "--data-dir", dir.path()});
  ASSERT_EQ(first.code, 0) << first.err;
  auto doc = nlohmann::json::parse(first.out);
  EXPECT_EQ(doc["coins"], 100);
  EXPECT_EQ(doc["people"].size(), 10u);
  EXPECT_EQ(doc["rocks"][0]["rockHeight"], 26.2);
  EXPECT_TRUE(files::Exists(dir / "progress.7rx")) << "a first start writes the catalogue";

  // Seven bytes replace the good file. The load must fall back to the starting 100 coins and
  // report it on stderr, yet exit with 0 and keep stdout valid JSON.
  ASSERT_TRUE(files::WriteAtomic(dir / "progress.7rx", std::string_view("damaged")));
  Outcome damaged = Crux({"progress", "show", "--data-dir", dir.path()});
  EXPECT_EQ(damaged.code, 0);
  EXPECT_EQ(nlohmann::json::parse(damaged.out)["coins"], 100);
  EXPECT_NE(damaged.err.find("damaged"), std::string::npos) << damaged.err;
  EXPECT_EQ(FilesIn(dir.path()), 2u) << "the new file and the damaged one kept aside";
}

TEST(ProgressCommand, DecryptPrintsThePlainTextAndChangesNothing) {
  TempDataDir dir;
  {
    // Load is given no path, so it writes progress.7rx into the current data directory, which has
    // to be `dir` for the read below to find it.
    XML xml;
    xml.Load();
  }
  const std::string file = dir / "progress.7rx";
  const auto before = files::ReadAll(file);
  Outcome run = Crux({"progress", "decrypt", file});
  ASSERT_EQ(run.code, 0) << run.err;
  // An exact match with DecryptProgress on the bytes read before the run, so even a newline added
  // after the text would fail.
  EXPECT_EQ(run.out, DecryptProgress(*before).text);
  EXPECT_TRUE(run.out.starts_with(R"({"coins":{"key":)"));
  EXPECT_EQ(files::ReadAll(file), before);
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(ProgressCommand, DecryptSaysWhyItCannot) {
  TempDataDir dir;
  ASSERT_TRUE(files::WriteAtomic(dir / "short", std::string_view("12345")));
  ASSERT_TRUE(files::WriteAtomic(dir / "blocks", std::string_view("1234567812345678")));
  // Each file gets one check further: nothing to open, then 5 bytes refused for their length, then
  // 16 bytes that pass the length check and fail on the padding.
  const struct {
    std::string file;
    const char* says;
  } cases[] = {{dir / "missing", "no such file"}, {dir / "short", "whole number"}, {dir / "blocks", "padding"}};
  for (const auto& c : cases) {
    Outcome run = Crux({"progress", "decrypt", c.file});
    EXPECT_EQ(run.code, 1) << c.file;
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(ProgressCommand, BadArgumentsAreUsageErrors) {
  TempDataDir dir;
  const std::vector<std::vector<std::string>> lines = {{"progress"},
                                                       {"progress", "frob"},
                                                       {"progress", "decrypt"},
                                                       {"progress", "show", "extra"},
                                                       {"progress", "decrypt", "a", "b"},
                                                       {"progress", "show", "--verbose"}};
  for (const auto& line : lines) {
    Outcome run = Crux(line);
    EXPECT_EQ(run.code, 2) << ::testing::PrintToString(line);
    EXPECT_NE(run.err.find("crux:"), std::string::npos);
  }
  EXPECT_EQ(FilesIn(dir.path()), 0u) << "a refused command line touches nothing";
}

TEST(ProgressCommand, AnythingInTheWayOfTheFileIsKeptAsideAndNeverCrashes) {
  TempDataDir dir;
  // The child makes the directory non-empty: a file cannot be renamed over it and a plain remove
  // would fail, so it has to be moved away whole.
  std::filesystem::create_directories(dir / "progress.7rx/inside");
  Outcome show = Crux({"progress", "show", "--data-dir", dir.path()});
  ASSERT_EQ(show.code, 0) << show.err;
  EXPECT_EQ(nlohmann::json::parse(show.out)["coins"], 100);
  EXPECT_NE(show.err.find("is a directory"), std::string::npos) << show.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "progress.7rx"));
  EXPECT_EQ(FilesIn(dir.path()), 2u) << "the new file and the directory kept aside";

  // /dev/zero has no end, so the file's type must be checked before reading or this case would not
  // return.
  const struct {
    std::string file;
    const char* says;
  } cases[] = {{dir.path(), "is a directory"}, {"/dev/zero", "is not a regular file"}};
  for (const auto& c : cases) {
    Outcome run = Crux({"progress", "decrypt", c.file});
    EXPECT_EQ(run.code, 1) << c.file;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(ProgressCommand, AFileOverAMegabyteIsRefusedUnread) {
  TempDataDir dir;
  {
    std::ofstream out(dir / "progress.7rx");
    // One byte at offset limit + 1 gives a file of limit + 2 bytes. The block closes the stream,
    // so the size is final before the command looks.
    out.seekp(static_cast<std::streamoff>(kMaxProgressFileBytes) + 1);
    out << 'x';
  }
  Outcome decrypt = Crux({"progress", "decrypt", dir / "progress.7rx"});
  EXPECT_EQ(decrypt.code, 1);
  EXPECT_NE(decrypt.err.find("is larger than 1 MB"), std::string::npos) << decrypt.err;
  Outcome show = Crux({"progress", "show", "--data-dir", dir.path()});
  EXPECT_EQ(show.code, 0) << show.err;
  EXPECT_NE(show.err.find("is larger than 1 MB"), std::string::npos) << show.err;
  EXPECT_EQ(FilesIn(dir.path()), 2u) << "the big file kept aside, a fresh one written";
}

TEST(ProgressCommand, ShowFailsWhenNothingCouldBeSaved) {
  TempDataDir dir;
  ASSERT_TRUE(files::WriteAtomic(dir / "plain", std::string_view("a file")));
  // A plain file cannot serve as a directory, and /proc/1 is a directory in which even root cannot
  // create a file.
  for (const std::string& where : {dir / "plain", std::string("/proc/1")}) {
    Outcome show = Crux({"progress", "show", "--data-dir", where});
    EXPECT_EQ(show.code, 1) << where << show.err;
    EXPECT_NE(show.err.find("crux:"), std::string::npos) << show.err;
  }
  {
    TempDataDir full;
    crux::testing::FileSizeLimit disk(100);  // the catalogue is larger: the disk is full
    Outcome show = Crux({"progress", "show", "--data-dir", full.path()});
    EXPECT_EQ(show.code, 1) << show.err;
  }
  std::string problem;
  // `held` must live until the command has run, since the lock goes with it. The command runs in
  // this same process, so the lock has to turn away a second taker there too, not just another
  // process.
  auto held = files::DataDirLock::Take(dir.path(), problem);
  Outcome busy = Crux({"progress", "show", "--data-dir", dir.path()});
  EXPECT_EQ(busy.code, 1);
  EXPECT_NE(busy.err.find("another copy of the game is using"), std::string::npos) << busy.err;
  EXPECT_EQ(busy.out, "");
}

}  // namespace
}  // namespace crux::app
