// Whole climbs on the test climb: the stick fed through the pointer path makes the climber jump,
// the same script and seed give the same lines, the run ends and scores as the game does, and the
// autopilot's recorded run replays to the same lines, on the test climb and on the first rock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "progress/XML.h"
#include "session/Autopilot.h"
#include "session/ClimbSession.h"
#include "session/ClimbSessionTestScene.h"
#include "scenes/Scenes.h"
#include "session/StickScript.h"

namespace crux::testing {
namespace {

std::vector<std::string> Lines(const ClimbSessionResult& r) {
  std::vector<std::string> out;
  for (const ClimbEvent& e : r.events) out.push_back(ClimbEventJson(e));
  return out;
}

StickScript Script(const std::string& text) {
  StickScriptParse p = ParseStickScript(text);
  if (!p.script) throw std::logic_error(p.error.Text());
  return *p.script;
}

ClimbSessionResult Replay(const StickScript& script, ClimbSessionDef def = {}) {
  ScriptDriver driver(script);
  def.driver = &driver;
  if (!def.scenes) def.scenes = TestClimbScenes();
  return RunClimbSession(def);
}

// The knob rests in the middle of the 540x960 screen and travels 50 pixels: pulled straight
// down and let go before the bending legs lift the feet off the floor.
const char* kJumpUp =
    "screen 540 960\n"
    "20 press 270 480\n"
    "21 drag 270 430\n"
    "23 release 270 430\n";

// Two hops sideways and one up-and-across, with drags that wander while aiming.
const char* kWander =
    "screen 540 960\n"
    "15 press 270 480\n"
    "16 drag 300 470\n"
    "17 drag 310 465\n"
    "18 release 310 465\n"
    "60 press 270 480\n"
    "61 drag 240 440\n"
    "62 release 240 440\n"
    "110 press 270 480\n"
    "111 drag 290 435\n"
    "113 release 290 435\n";

TEST(ClimbSession, AScriptedPressDragAndReleaseJumpsAndTheLogReportsIt) {
  const StickScript script = Script(kJumpUp);
  ClimbSessionResult r = Replay(script, {.timeLimit = 20});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_FALSE(r.events.empty());
  const ClimbEvent& jump = r.events.front();
  EXPECT_EQ(jump.kind, ClimbEventKind::Jump);
  EXPECT_EQ(jump.frame, 23) << "the release's frame";
  EXPECT_EQ(jump.feet, 2);
  EXPECT_NEAR(jump.impulse.y, 0.9f * 2 * 60, 1e-3f) << "the full pull down, reversed, per foot, by the ground";
  EXPECT_NEAR(jump.impulse.x, 0, 1e-5f);
  EXPECT_EQ(r.fed, script) << "what reached the stick is the script";
  // Straight up into the cup: the first win on the rock pays the bonus on its full height.
  const ClimbSummary& s = r.summary;
  EXPECT_EQ(s.outcome, "Win");
  EXPECT_EQ(r.events.back().kind, ClimbEventKind::Outcome);
  EXPECT_EQ(s.jumps, 1);
  EXPECT_EQ(s.coins, PlayerController::CalculateCoins(true, true, 26.2f, 0));
  EXPECT_GT(s.bestHeight, 1.5f);
  EXPECT_NEAR(s.playTime, s.frames / 30.0f, 2 / 30.0f);
}

TEST(ClimbSession, TheSameScriptAndSeedGiveTheSameLines) {
  for (const char* text : {kJumpUp, kWander}) {
    const StickScript script = Script(text);
    const ClimbSessionDef def{.seed = 42, .scenes = TestClimbScenes({.cupHeight = 6}), .timeLimit = 8};
    const ClimbSessionResult a = Replay(script, def), b = Replay(script, def);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_GE(a.summary.jumps, 1);
    EXPECT_EQ(Lines(a), Lines(b));
    EXPECT_EQ(ClimbSummaryJson(a.summary), ClimbSummaryJson(b.summary));
  }
}

TEST(ClimbSession, NobodyAtTheStickRunsOutOfTimeAndScoresTheBestHeight) {
  ClimbSessionResult r =
      RunClimbSession({.rockID = 2, .peopleID = 4, .seed = 9, .scenes = TestClimbScenes(), .timeLimit = 2});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.outcome, "Timeout");
  EXPECT_EQ(r.summary.frames, 60);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(ClimbEventJson(r.events[0]), R"({"event":"outcome","frame":60,"time":2.0,"status":"Timeout"})");
  EXPECT_EQ(r.summary.coins, PlayerController::CalculateCoins(false, false, r.summary.bestHeight, 0));
  EXPECT_EQ(ClimbSummaryJson(r.summary).substr(0, 51), R"({"rock":2,"seed":9,"climber":4,"outcome":"Timeout",)");
}

TEST(ClimbSession, AWinOnARockWonBeforePaysTheRepeatBonusFromTheGivenRecord) {
  TempDataDir dir;
  {
    XML record;
    record.Load();
    Rocks& rock = record.rocksxml.rocks[0];
    rock.recordHeight = rock.rockHeight;
    ASSERT_TRUE(record.Save());
  }
  ClimbSessionResult r = Replay(Script(kJumpUp), {.dataDir = dir.path()});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.outcome, "Win");
  EXPECT_EQ(r.summary.coins, PlayerController::CalculateCoins(true, false, 26.2f, 0));
}

TEST(ClimbSession, AGivenDataDirectoryKeepsTheRunAsAPlayedRunWouldLeaveIt) {
  TempDataDir dir;
  int coinsBefore = 0;
  {
    XML record;
    record.Load();
    coinsBefore = record.rocksxml.coins;
  }
  ClimbSessionResult r = Replay(Script(kJumpUp), {.dataDir = dir.path()});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.summary.outcome, "Win");
  files::SetDataDirOverride(dir.path());
  XML after;
  after.Load();
  files::SetDataDirOverride({});
  const Rocks& rock = after.rocksxml.rocks[0];
  EXPECT_EQ(after.rocksxml.coins, coinsBefore + r.summary.coins) << "paid once, as the end screen showed";
  EXPECT_TRUE(rock.newrecord);
  EXPECT_FLOAT_EQ(rock.recordHeight, rock.rockHeight);
  EXPECT_FLOAT_EQ(rock.recordTime, r.summary.playTime);
}

TEST(ClimbSession, WithoutADataDirectoryTheRunWritesNothingWhereFilesWentBefore) {
  TempDataDir dir;
  ClimbSessionResult r = Replay(Script(kJumpUp));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The first rock's tutorial pauses the climb until a tap closes it: a headless run counts as
// having read it, without writing that into a data directory it was given.
TEST(ClimbSession, PlaysAsSomeoneWhoHasReadTheTutorialAndDoesNotStoreIt) {
  struct Peek final : StickDriver {
    bool sawKey = false;
    void EventsFor(Engine&, std::int64_t, std::vector<StickEvent>&) override {
      sawKey = Preferences::HasKey("Tutorial");
    }
  };
  TempDataDir dir;
  for (const std::string& given : {std::string(), dir.path()}) {
    Peek peek;
    ClimbSessionResult r =
        RunClimbSession({.dataDir = given, .scenes = TestClimbScenes(), .driver = &peek, .timeLimit = 0.5f});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(peek.sawKey) << given;
  }
  files::SetDataDirOverride(dir.path());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("Tutorial"));
}

TEST(ClimbSession, RunsThatCannotStartSayWhy) {
  struct Case {
    ClimbSessionDef def;
    const char* says;
  } cases[] = {
      {{.rockID = 7, .scenes = TestClimbScenes()}, "no rock 7; rocks are 0 to 6"},
      {{.rockID = -1, .scenes = TestClimbScenes()}, "no rock -1"},
      {{.peopleID = 10, .scenes = TestClimbScenes()}, "no climber 10; climbers are 0 to 9"},
      {{.scenes = TestClimbScenes(), .timeLimit = -1}, "the time limit must be 0 or more seconds"},
      {{.scenes = [](SceneManager&) {}}, "no climb scene 'Rock1' in this build"},
      {{.rockID = 3,
        .scenes = [](SceneManager& m) { m.Register("Rock4", [](Scene& sc) { sc.CreateObject("Camera"); }); }},
       "the climb scene 'Rock4' has no climber (PlayerController)"},
  };
  for (const Case& c : cases) {
    ClimbSessionResult r = RunClimbSession(c.def);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST(Autopilot, WinsTheTestClimbAndItsRecordingReplaysToTheSameLines) {
  for (const TestClimbDef& climb : {TestClimbDef{}, TestClimbDef{.cupHeight = 2.0f, .cupX = 0.5f}}) {
    Autopilot pilot;
    const SceneRegistry scenes = TestClimbScenes(climb);
    ClimbSessionResult played = RunClimbSession({.seed = 3, .scenes = scenes, .driver = &pilot, .timeLimit = 60});
    ASSERT_TRUE(played.ok) << played.error;
    EXPECT_EQ(played.summary.outcome, "Win") << ClimbSummaryJson(played.summary);
    ASSERT_FALSE(played.fed.events.empty());
    // Through the file format and back, as `crux bot --record` and `crux run --inputs` do.
    const StickScript recorded = Script(WriteStickScript(played.fed));
    ClimbSessionResult replayed = Replay(recorded, {.seed = 3, .scenes = scenes, .timeLimit = 60});
    ASSERT_TRUE(replayed.ok);
    EXPECT_EQ(Lines(replayed), Lines(played));
    EXPECT_EQ(ClimbSummaryJson(replayed.summary), ClimbSummaryJson(played.summary));
  }
}

// The first rock of the game, whole: the autopilot reaches the cup at a fixed seed, catching
// holds ever higher on the way, and its recording replays to the same log.
TEST(Autopilot, WinsTheFirstRockAndItsRecordingReplaysToTheSameLog) {
  Autopilot pilot({}, 1);
  const ClimbSessionDef def{.rockID = 0, .seed = 1, .scenes = RegisterGameScenes, .timeLimit = 600};
  ClimbSessionDef bot = def;
  bot.driver = &pilot;
  const ClimbSessionResult played = RunClimbSession(bot);
  ASSERT_TRUE(played.ok) << played.error;
  ASSERT_EQ(played.summary.outcome, "Win") << ClimbSummaryJson(played.summary);
  // The cup stands the rock's height above the start; a hand reaches up to it from below.
  EXPECT_GT(played.summary.bestHeight, 26.2f - 2.5f) << ClimbSummaryJson(played.summary);
  float highestGrab = 0;
  for (const ClimbEvent& e : played.events)
    if (e.kind == ClimbEventKind::Grab) highestGrab = std::max(highestGrab, e.height);
  EXPECT_GT(highestGrab, 20.0f) << "held on near the top";
  EXPECT_LE(highestGrab, played.summary.bestHeight);

  const StickScript recorded = Script(WriteStickScript(played.fed));
  const ClimbSessionResult replayed = Replay(recorded, def);
  ASSERT_TRUE(replayed.ok) << replayed.error;
  EXPECT_EQ(Lines(replayed), Lines(played));
  EXPECT_EQ(ClimbSummaryJson(replayed.summary), ClimbSummaryJson(played.summary));
}

TEST(Autopilot, ChoosesTheCupWithinReachAndAimsAwayFromIt) {
  ClimbView view;
  view.ready = true;
  view.parts[static_cast<std::size_t>(BodyPart::Spine)] = Vec3{0, 1, 0};
  view.parts[static_cast<std::size_t>(BodyPart::LHand)] = Vec3{-0.2f, 1, 0};
  view.parts[static_cast<std::size_t>(BodyPart::RHand)] = Vec3{0.2f, 1, 0};
  struct Case {
    Vec3 cup;
    bool right;  // the stick pulled to the right of down
    bool left;
  } cases[] = {
      {{0, 2.5f, 0}, false, false},     // straight up: straight down
      {{-1.7f, 1.9f, 0}, true, false},  // up and left: the stick right of down
      {{1.7f, 1.9f, 0}, false, true},
  };
  for (const Case& c : cases) {
    view.cup = c.cup;
    auto move = Autopilot().Choose(view);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->target, c.cup);
    EXPECT_LT(move->v, 0) << "always some pull down";
    EXPECT_EQ(move->h > 0.05f, c.right) << move->h;
    EXPECT_EQ(move->h < -0.05f, c.left) << move->h;
  }
  view.cup = Vec3{0, 9, 0};
  EXPECT_FALSE(Autopilot().Choose(view)) << "out of reach with nothing else to hold";
}

}  // namespace
}  // namespace crux::testing
