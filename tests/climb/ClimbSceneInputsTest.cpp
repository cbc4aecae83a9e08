// What the climb scene takes from outside: the sound list, and the command line that opens a
// climb. Bad input is refused with a message and never crashes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "app/Commands.h"
#include "climb/ClimbSounds.h"

namespace crux {
namespace {

// Feeds good and bad input to two entry points: the parser of the JSON sound list and the command
// line. The parser reads real clips from the content folder given here, and its complaints are
// caught by a LogCapture that must be alive before the parse. The command line runs inside the
// test process, so its exit code and its error text can be checked together.
const std::string kSounds = std::string(CRUX_SOURCE_CONTENT_DIR) + "/sounds";

TEST(ClimbSounds, AListGivesEachArrayItsClips) {
  const std::string text =
      R"({"jumps": ["jump_1.wav", "jump_2.wav"], "nature": ["nature_loop.wav"], "again": ["jump_2.wav"]})";
  const ClimbSounds sounds = ParseClimbSounds(text, "sounds.json", kSounds);
  ASSERT_EQ(sounds.Clips("jumps").size(), 2u);
  EXPECT_FALSE(sounds.Clips("jumps")[1].Empty());
  // A file two arrays list is decoded once, its samples shared.
  EXPECT_EQ(sounds.Clip("again"), sounds.Clips("jumps")[1]);
  // Two different files compare unequal, so the equality above shows sharing and not merely two
  // loaded clips.
  EXPECT_FALSE(sounds.Clips("jumps")[0] == sounds.Clips("jumps")[1]);
  EXPECT_FALSE(sounds.Clip("nature").Empty());
  EXPECT_TRUE(sounds.Clips("waterIn").empty()) << "an array the list does not hold";
  EXPECT_TRUE(sounds.Clip("waterIn").Empty());
}

TEST(ClimbSounds, AskedForSomeArraysTheOthersAreNotEvenRead) {
  // "broken" would log a line if it were looked at.
  const std::string text = R"({"jumps": ["jump_1.wav"], "nature": ["nature_loop.wav"], "broken": "x"})";
  testing::LogCapture log;
  static constexpr std::string_view kOnly[] = {"nature"};
  const ClimbSounds sounds = ParseClimbSounds(text, "sounds.json", kSounds, kOnly);
  EXPECT_FALSE(sounds.Clip("nature").Empty());
  EXPECT_TRUE(sounds.Clips("jumps").empty());
  // A string in place of a list is logged when it is read, as the broken-list cases below show, so
  // an empty log proves that "broken" was skipped.
  EXPECT_TRUE(log.lines.empty());
}

TEST(ClimbSounds, ABrokenListIsLoggedAndLeavesOnlyWhatIsSound) {
  struct Case {
    const char* text;
    // An entry that is no file name is dropped, but a well-named file that cannot be found keeps
    // its place: "jump_1.wav" with "missing.wav" leaves 2, while the list with 3, a path and an
    // empty string leaves 1 of its 4.
    std::size_t jumps;  // clips left in "jumps"
    const char* logged;
  } cases[] = {
      {"{\"jumps\": [\"jump_1.wav\"", 0, "not a JSON object"},
      {"[\"jump_1.wav\"]", 0, "not a JSON object"},
      {R"({"jumps": "jump_1.wav"})", 0, "is not a list of files"},
      {R"({"jumps": ["jump_1.wav", 3, "../sounds/jump_2.wav", ""]})", 1, "not a file name"},
      {R"({"jumps": ["jump_1.wav", "missing.wav"]})", 2, "missing.wav"},
      {R"({"jumps": ["jump_1.wav", "..", "."]})", 1, "not a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::LogCapture log;
    const ClimbSounds sounds = ParseClimbSounds(c.text, "sounds.json", kSounds);
    EXPECT_EQ(sounds.Clips("jumps").size(), c.jumps);
    ASSERT_FALSE(log.lines.empty());
    // The first line logged must name the trouble; later lines are not checked.
    EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
  }
}

// Puts the program name in front, as a real argument list has it, and returns the exit code with
// whatever went to stderr in `err`.
int Crux(std::vector<std::string> args, std::string& err) {
  args.insert(args.begin(), "crux");
  ::testing::internal::CaptureStderr();
  const int code = app::RunCommandLine(args);
  err = ::testing::internal::GetCapturedStderr();
  return code;
}

TEST(PlayCommand, BadRockOrClimberNumbersAreUsageErrors) {
  testing::TempDataDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--rock", "-1"}, "--rock"},
      {{"--rock", "7"}, "--rock"},
      {{"--rock", "one"}, "--rock"},
      {{"--rock", ""}, "--rock"},
      {{"play", "--climber", "10"}, "--climber"},
      {{"--climber", "-1"}, "--climber"},
      {{"--rock", "2", "--climber", "x"}, "--climber"},
      {{"--rock"}, "--rock"},
  };
  for (const Case& c : cases) {
    std::string err;
    // Exit code 2 stands for a usage error, which keeps it apart from the code 1 of a window that
    // cannot open.
    EXPECT_EQ(Crux(c.args, err), 2) << c.args[0];
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
  }
}

// Opened offscreen for a few frames: the climb runs and the command ends cleanly.
TEST(PlayCommand, OpensTheChosenClimb) {
  testing::TempDataDir dir;
  std::string err;
  const int code = Crux({"--rock", "3", "--climber", "9", "--frames", "5", "--data-dir", dir.path()}, err);
  // A machine without a display cannot run this check, so that one failure skips the test; another
  // failure with code 1 still fails below.
  if (code == 1 && err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << err;
  EXPECT_EQ(code, 0) << err;
}

}  // namespace
}  // namespace crux
