// crux play's own options: bad ones refused with exit 2 before a window opens, and --events
// giving a reader only JSON lines, the first naming the scene.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "CommandOutput.h"
#include "TempDataDir.h"
#include "platform/Files.h"

namespace crux::app {
namespace {

using crux::testing::Crux;
using Outcome = crux::testing::CommandOutput;

TEST(PlayCommand, BadEventsAutopilotAndSeedOptionsAreRefusedBeforeAWindowOpens) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"play", "--autopilot", "--seed", "-1"}, "--seed needs a whole number from 0, got '-1'"},
      {{"--autopilot", "--seed", "7x"}, "--seed needs a whole number from 0, got '7x'"},
      {{"--autopilot", "--seed", ""}, "--seed needs a whole number from 0, got ''"},
      {{"--autopilot", "--seed"}, "--seed needs a value"},
      {{"play", "--autopilot=yes"}, "unexpected argument '--autopilot=yes'"},
      {{"play", "--events", "all"}, "unexpected argument 'all'"},
      {{"--events", "--autopilot", "--frames", "0"}, "--frames needs a whole number from 1"},
  };
  for (const Case& c : cases) {
    Outcome o = Crux(c.args);
    EXPECT_EQ(o.code, 2) << c.says;
    EXPECT_EQ(o.out, "") << c.says;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
}

// A few frames offscreen: every line on stdout is JSON (no plain outcome line among them). The
// first names the scene the game opens in: the menu, or the climb asked for. A climb's next line
// places the knob on the screen with room for its travel.
TEST(PlayCommand, EventsStartWithTheSceneAndAClimbsWithWhereTheStickIs) {
  struct Case {
    std::vector<std::string> args;
    const char* scene;
  } cases[] = {
      {{"play", "--events", "--frames", "3"}, "MainMenu"},
      {{"play", "--events", "--autopilot", "--seed", "3", "--frames", "4"}, "Rock1"},
      {{"--rock", "2", "--events", "--frames", "3"}, "Rock3"},
  };
  for (Case& c : cases) {
    crux::testing::TempDataDir dir;
    c.args.insert(c.args.end(), {"--data-dir", dir.path()});
    Outcome o = Crux(c.args);
    if (o.code == 1 && o.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << o.err;
    ASSERT_EQ(o.code, 0) << o.err;
    std::istringstream lines(o.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << "no line at all";
    const auto scene = nlohmann::json::parse(line);
    EXPECT_EQ(scene["event"], "scene");
    EXPECT_EQ(scene["name"], c.scene);
    if (std::string(c.scene) != "MainMenu") {
      ASSERT_TRUE(std::getline(lines, line)) << "no stick line";
      const auto stick = nlohmann::json::parse(line);
      EXPECT_EQ(stick["event"], "stick");
      const float w = stick["screen"][0], h = stick["screen"][1];
      const float x = stick["x"], y = stick["y"], range = stick["range"];
      EXPECT_GT(range, 0);
      EXPECT_GE(x - range, 0);
      EXPECT_LE(x + range, w);
      EXPECT_GE(y - range, 0) << "a full pull down stays on the screen";
      EXPECT_LT(y + range, h / 2) << "the stick sits low, under the thumb";
    }
    while (std::getline(lines, line)) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  }
}

TEST(PlayCommand, ASecondCopyOnTheSameDataFolderIsTurnedAwayBeforeAWindowOpens) {
  crux::testing::TempDataDir dir;
  std::string problem;
  auto first = files::DataDirLock::Take(dir.path(), problem);
  ASSERT_TRUE(first) << problem;
  Outcome o = Crux({"play", "--frames", "1", "--data-dir", dir.path()});
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("another copy of the game is using " + dir.path()), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("graphics:"), std::string::npos) << "no window was opened";
}

}  // namespace
}  // namespace crux::app
