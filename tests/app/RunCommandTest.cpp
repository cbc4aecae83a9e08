// crux run and crux bot on the test climb: only JSON lines on stdout, the same lines every time,
// recordings that replay, and bad command lines refused with exit 2 before anything runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CommandOutput.h"
#include "TempDataDir.h"
#include "platform/Files.h"
#include "session/ClimbSession.h"
#include "session/ClimbSessionTestScene.h"
#include "session/StickScript.h"

namespace crux::app {
namespace {

using crux::testing::Crux;
using Outcome = crux::testing::CommandOutput;
using crux::testing::TempDataDir;

// Splits at newlines and drops them. A final newline adds no empty line, so "a\nb\n" gives two
// entries; empty text gives none, so callers check the exit code or the size before they use
// back().
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Puts the small test climb in place of the game's scenes for the length of one test. The commands
// run in this process and look the scenes up through GameClimbScenes(), so swapping that one
// registry is enough to redirect them.
class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // GameClimbScenes() hands out a reference to state shared by the whole process. Without the
    // copy put back in TearDown, later tests in the same binary would climb the test scenes.
    saved_ = GameClimbScenes();
    GameClimbScenes() = crux::testing::TestClimbScenes();
    // Every run without --data-dir climbs in a fresh directory of its own, as a first climb:
    // `dir` only holds the scripts. (A run given a directory keeps its progress there.)
    files::SetDataDirOverride({});
  }
  void TearDown() override { GameClimbScenes() = saved_; }
  // Puts a script into `dir` and returns its full path, ready for --inputs. It checks with EXPECT
  // because ASSERT macros only work in functions that return void.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    EXPECT_TRUE(files::WriteAtomic(path, std::string_view(text)));
    return path;
  }
  // Built before SetUp runs, so the override that SetUp clears is the one in force after this
  // directory was made. gtest builds a new fixture for each test, so scripts do not leak between
  // tests.
  TempDataDir dir;

 private:
  SceneRegistry saved_;
};

TEST_F(RunCommand, PrintsTheEventsThenTheSummaryTheSameEveryTimeAndRecordsWhatItFed) {
  // Event lines read frame, verb, x, y. The press lands mid-screen on frame 20, the drag moves 50
  // pixels in y with x unchanged, and the release on frame 23 makes the single jump that the
  // summary must count.
  const std::string script = Write("jump.txt",
                                   "# straight up into the cup\nscreen 540 960\n20 press 270 480\n21 drag 270 430\n"
                                   "23 release 270 430\n");
  const std::vector<std::string> run = {"run", "--rock", "1", "--seed", "5", "--inputs", script, "--climber", "3"};
  Outcome first = Crux(run);
  ASSERT_EQ(first.code, 0) << first.err;
  const auto lines = LinesOf(first.out);
  // At least a jump, an outcome and the summary. Stopping here also keeps the `size() - 2` below
  // from wrapping round on a short output.
  ASSERT_GE(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(nlohmann::json::parse(lines.front())["event"], "jump");
  EXPECT_EQ(nlohmann::json::parse(lines[lines.size() - 2])["event"], "outcome");
  const auto summary = nlohmann::json::parse(lines.back());
  EXPECT_EQ(summary["rock"], 1);
  EXPECT_EQ(summary["seed"], 5);
  EXPECT_EQ(summary["climber"], 3);
  EXPECT_EQ(summary["outcome"], "Win");
  EXPECT_EQ(summary["jumps"], 1);
  for (const char* key : {"best_height", "play_time", "grabs", "hits", "falls", "cracks", "coins"})
    EXPECT_TRUE(summary.contains(key)) << key;

  // The same command plus --record must print the same bytes, so recording may not disturb the
  // climb. The replay then feeds the recorded file in place of the script and must match as well,
  // which shows that the recording holds all the input that mattered.
  std::vector<std::string> recorded = run;
  recorded.insert(recorded.end(), {"--record", dir / "again.txt"});
  Outcome second = Crux(recorded);
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
  Outcome replay = Crux({"run", "--rock", "1", "--seed", "5", "--climber", "3", "--inputs", dir / "again.txt"});
  EXPECT_EQ(replay.out, first.out);
}

TEST_F(RunCommand, TheBotsRecordingReplaysToItsSummary) {
  Outcome bot = Crux({"bot", "--rock", "0", "--seed", "11", "--time-limit", "60", "--record", dir / "bot.txt"});
  ASSERT_EQ(bot.code, 0) << bot.err;
  const auto lines = LinesOf(bot.out);
  // The bot prints its summary alone, while `run` prints the events first. That is why only the
  // last line of the replay is compared with it.
  ASSERT_EQ(lines.size(), 1u) << bot.out;
  EXPECT_EQ(nlohmann::json::parse(lines[0])["outcome"], "Win");
  Outcome run = Crux({"run", "--rock", "0", "--seed", "11", "--time-limit", "60", "--inputs", dir / "bot.txt"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(LinesOf(run.out).back(), lines[0]);
  // Each grab says how high the climber was, as the height meter showed it: never above the
  // best height.
  const float best = nlohmann::json::parse(lines[0])["best_height"];
  for (const std::string& line : LinesOf(run.out)) {
    const auto e = nlohmann::json::parse(line);
    // A line without an "event" key yields the empty default and is skipped instead of throwing.
    if (e.value("event", "") != "grab") continue;
    ASSERT_TRUE(e.contains("height")) << line;
    const float height = e["height"];
    EXPECT_GE(height, 0) << line;
    EXPECT_LE(height, best) << line;
  }

  // The arguments are well formed and only the target directory is missing, so the exit code is 1
  // and not the 2 of a bad command line.
  Outcome lost =
      Crux({"bot", "--rock", "0", "--seed", "11", "--time-limit", "60", "--record", dir / "no/such/dir.txt"});
  EXPECT_EQ(lost.code, 1) << "a recording that was not written is not a success";
  EXPECT_NE(lost.err.find("cannot write the recording to"), std::string::npos) << lost.err;
}

TEST_F(RunCommand, BadCommandLinesAreRefusedWithExitTwoAndNothingRuns) {
  const std::string good = Write("good.txt", "screen 540 960\n5 press 270 480\n");
  const std::string bad = Write("bad.txt", "screen 540 960\n5 press 270 480\n6 poke 1 1\n");
  // `says` is a piece of the expected message, not all of it. A script that is missing, malformed
  // or a directory counts as a bad command line here and gives 2, unlike `progress decrypt`, which
  // gives 1. The 0x10, inf and nan rows are there because strtod would accept them. The --bogus
  // row expects the escape character and the newline back as visible text, so an argument can
  // neither steer the terminal nor split the message.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"run", "--rock", "7", "--seed", "1", "--inputs", good}, "unknown rock id '7'"},
      {{"run", "--rock", "x", "--seed", "1", "--inputs", good}, "unknown rock id 'x'"},
      {{"run", "--seed", "1", "--inputs", good}, "--rock R is needed"},
      {{"run", "--rock", "0", "--inputs", good}, "--seed S is needed"},
      {{"run", "--rock", "0", "--seed", "-4", "--inputs", good}, "--seed needs a whole number"},
      {{"run", "--rock", "0", "--seed", "1", "--climber", "10", "--inputs", good}, "unknown climber id '10'"},
      {{"run", "--rock", "0", "--seed", "1"}, "--inputs FILE is needed"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", dir / "none.txt"}, "none.txt': no such file"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", bad}, "bad.txt': line 3: unknown verb 'poke'"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", dir.path()}, "': is a directory"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", good, "--time-limit", "0x10"}, "got '0x10'"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", good, "--time-limit", "inf"}, "got 'inf'"},
      {{"run", "--rock", "0", "--seed", "0x10", "--inputs", good}, "got '0x10'"},
      {{"run", "--seed", "1"}, "usage: crux run --rock R --seed S --inputs FILE"},
      {{"bot", "--seed", "1"}, "usage: crux bot --rock R --seed S"},
      {{"--seed", "1"}, "--seed goes with --autopilot\nusage: crux [play]"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", good, "--bogus\x1b[2J\n"}, "unexpected argument '--bogus\\x1b[2J\\n'"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", good, "--time-limit", "-1"}, "--time-limit needs"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", good, "--time-limit", "nan"}, "--time-limit needs"},
      {{"run", "--rock", "0", "--seed", "1", "--inputs", good, "--frames", "3"}, "--frames"},
      {{"bot", "--rock", "0", "--seed", "1", "--time-limit", "-0.5"}, "--time-limit needs"},
      {{"bot", "--rock", "0", "--seed", "1", "--climber", "-1"}, "unknown climber id '-1'"},
      {{"bot", "--rock", "12", "--seed", "1"}, "unknown rock id '12'"},
  };
  for (const Case& c : cases) {
    Outcome o = Crux(c.args);
    EXPECT_EQ(o.code, 2) << c.says;
    // Empty stdout shows that the refusal came before the first event line, so a reader of the
    // JSON never gets half a run.
    EXPECT_EQ(o.out, "") << c.says;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
}

TEST(RunCommandScenes, ABuildWithoutTheRockScenesSaysSo) {
  TempDataDir dir;
  const std::string script = dir / "s.txt";
  ASSERT_TRUE(files::WriteAtomic(script, std::string_view("screen 540 960\n")));
  // This test does not use the fixture, so it saves and restores the shared registry itself, and
  // does so before the checks. The empty function registers no scenes at all; rock id 0 is then
  // looked up as 'Rock1', as scene names count from 1.
  const SceneRegistry saved = GameClimbScenes();
  GameClimbScenes() = [](SceneManager&) {};
  Outcome o = Crux({"run", "--rock", "0", "--seed", "1", "--inputs", script});
  GameClimbScenes() = saved;
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("no climb scene 'Rock1' in this build"), std::string::npos) << o.err;
}

TEST_F(RunCommand, ATimeLimitIsTheRunsLengthWhateverTheScriptHolds) {
  // The last event is on frame 3, so nearly all of the run happens after the script is used up. It
  // must go on to the limit and end as a Timeout.
  const std::string script = Write("short.txt", "screen 540 960\n2 press 270 480\n3 release 270 480\n");
  for (const char* limit : {"20", "20.5"}) {
    Outcome o = Crux({"run", "--rock", "0", "--seed", "1", "--inputs", script, "--time-limit", limit});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto summary = nlohmann::json::parse(LinesOf(o.out).back());
    ASSERT_EQ(summary["outcome"], "Timeout");
    // The tolerance is 2/30, about 0.067 seconds. A limit of 20.5 cut down to 20 would be half a
    // second off and fail.
    EXPECT_NEAR(summary["play_time"].get<double>(), std::stod(limit), 2.0 / 30) << limit;
  }
}

TEST_F(RunCommand, OverlongScriptsAreRefusedUnreadWithOneLine) {
  std::string crowded = "screen 540 960\n";
  for (int i = 0; i < kMaxEventsPerFrame + 1; ++i) crowded += i % 2 ? "5 release 1 1\n" : "5 press 1 1\n";
  const std::string many = Write("many.txt", crowded);
  const std::string huge = dir / "huge.txt";
  {
    // Sparse: a file past the size limit costs no disk, and is refused before a byte is read.
    std::ofstream out(huge);
    out << "screen 540 960\n";
    out.seekp(static_cast<std::streamoff>(kMaxStickScriptBytes) + 1);
    out << '\n';
  }
  const struct {
    std::string file;
    std::string says;
  } cases[] = {{many, "line " + std::to_string(kMaxEventsPerFrame + 2) + ": more than 8 events in frame 5"},
               {huge, "huge.txt': is larger than 64 MB"}};
  for (const auto& c : cases) {
    Outcome o = Crux({"run", "--rock", "0", "--seed", "1", "--inputs", c.file});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    // Exactly one newline means one line of error, with no usage text after it.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
}

TEST_F(RunCommand, ADataDirectoryThatCannotBeWrittenOrIsInUseFailsTheRun) {
  // A screen line without events is a valid script, so the failures below come from the data
  // directory alone.
  const std::string script = Write("s.txt", "screen 540 960\n");
  const std::string plain = Write("plain", "a file, not a directory");
  for (const std::string& where : {plain, std::string("/proc/1")}) {
    Outcome o = Crux({"run", "--rock", "0", "--seed", "1", "--inputs", script, "--data-dir", where});
    EXPECT_EQ(o.code, 1) << where;
    EXPECT_EQ(o.out, "") << where;
  }
  std::string problem;
  // Taken on the directory the bot is told to use, and kept in a variable so that it is still held
  // while the bot starts. The one-second limit keeps the run short should the lock ever fail to
  // stop it.
  auto held = files::DataDirLock::Take(dir.path(), problem);
  ASSERT_TRUE(held) << problem;
  Outcome busy = Crux({"bot", "--rock", "0", "--seed", "1", "--time-limit", "1", "--data-dir", dir.path()});
  EXPECT_EQ(busy.code, 1);
  EXPECT_NE(busy.err.find("another copy of the game is using"), std::string::npos) << busy.err;
}

}  // namespace
}  // namespace crux::app
