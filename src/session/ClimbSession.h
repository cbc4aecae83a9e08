#pragma once
// One climb run without a window: the game's systems on a headless engine, the climb scene of the
// chosen rock and climber, frames of 1/30 s, the stick fed through the interface's pointer path
// (as a finger would), and the climb log's events as they come. `crux run` replays a script with
// it, `crux bot` lets the autopilot play, and tests and benchmarks run whole climbs through it.
//
// What a climb scene must hold for a session (the rocks "Rock1".."Rock7" and the test climb):
//  - a PlayerController (the climber), whose GetMaxHeight and GetPlayTime the summary reads;
//  - the climb screens (a UI, climb_screens/UI.h), which report the outcome to the climb log,
//    score the run and write it into the progress file when the run ends;
//  - a screen-space canvas with a OneStick touch area and its Joystick, for the pointer events;
//  - the progress record (an XML component), and no carrier tagged "Loader" of its own: the
//    session keeps one across the load as the menu would, with the run's rock and climber.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "climber/ClimbEvents.h"
#include "platform/Time.h"
#include "session/StickScript.h"

namespace crux {

class Engine;
class SceneManager;

// Registers the climb scenes a session may load ("Rock1".. for rocks 0..).
using SceneRegistry = std::function<void(SceneManager&)>;

// The registry `crux run` and `crux bot` use: the game's scenes (RegisterGameScenes).
// Replaceable, so tests of the commands can run them on a test climb.
SceneRegistry& GameClimbScenes();

inline constexpr const char* kOutcomeTimeout = "Timeout";
// Game seconds a session runs before it stops as a timeout, unless told otherwise.
inline constexpr float kDefaultTimeLimit = 300;

// Who moves the finger, frame by frame: asked before each frame for the events that frame
// delivers. The autopilot is one; a script player is the other.
class StickDriver {
 public:
  virtual ~StickDriver() = default;
  // Called after the scene's first frame, before any event is asked for.
  virtual void Begin(Engine& /*engine*/) {}
  // Events for `frame` (the engine frame about to run), appended to `out`.
  virtual void EventsFor(Engine& engine, std::int64_t frame, std::vector<StickEvent>& out) = 0;
  // True when nothing more will come (a script past its end); the session then lets the climb
  // settle for `settleSeconds` and stops.
  virtual bool Finished() const { return false; }
};

// The files of one run: a temporary directory unless one is given; the override is put back as
// it was afterwards either way, so nothing later in the process writes where the run did.
class SessionFiles {
 public:
  explicit SessionFiles(const std::string& given = {});
  ~SessionFiles();
  SessionFiles(const SessionFiles&) = delete;
  SessionFiles& operator=(const SessionFiles&) = delete;
  bool ok() const { return !dir_.empty(); }

 private:
  std::string previous_, dir_, temp_;
};

// Hands one finger event to the engine's interface as pointer 0, delivered with the next frame's
// input: the one way a driver's finger reaches the stick, headless or in a window.
void QueueStickEvent(Engine& engine, const StickEvent& event);

// Plays a script's events at their frames.
class ScriptDriver final : public StickDriver {
 public:
  explicit ScriptDriver(const StickScript& script) : script_(script) {}
  void EventsFor(Engine& engine, std::int64_t frame, std::vector<StickEvent>& out) override;
  bool Finished() const override { return next_ >= script_.events.size(); }

 private:
  const StickScript& script_;
  std::size_t next_ = 0;
};

struct ClimbSessionDef {
  int rockID = 0;
  int peopleID = 0;
  std::uint64_t seed = 0;
  // Where the run keeps its files; empty: a fresh temporary directory, removed afterwards.
  std::string dataDir;
  SceneRegistry scenes;
  StickDriver* driver = nullptr;  // none: nobody touches the stick
  float screenWidth = 540, screenHeight = 960;
  // Game seconds; the run ends with "Timeout" when it is reached first.
  float timeLimit = kDefaultTimeLimit;
  // Game seconds after the driver has finished before the run stops (0: at once).
  float settleSeconds = 10;
  // Told every event as it happens (the command prints them).
  std::function<void(const ClimbEvent&)> onEvent;
};

struct ClimbSummary {
  int rockID = 0;
  int peopleID = 0;
  std::uint64_t seed = 0;
  std::string outcome;  // "Win", "Die", "Lose" or "Timeout"
  float bestHeight = 0;
  float playTime = 0;
  int jumps = 0, grabs = 0, hits = 0, falls = 0, cracks = 0;
  int coins = 0;
  std::int64_t frames = 0;
};

struct ClimbSessionResult {
  bool ok = false;
  std::string error;  // when not ok: why the run could not start
  ClimbSummary summary;
  std::vector<ClimbEvent> events;
  StickScript fed;  // what reached the stick, in the script format's terms
};

// The summary as one JSON line (no newline): rock, seed, climber, outcome, best_height,
// play_time, jumps, grabs, hits, falls, cracks, coins.
std::string ClimbSummaryJson(const ClimbSummary& summary);

// Runs one climb to its end, or says why it cannot start (unknown rock or climber, no scene).
// The data directory override is cleared afterwards; the player's own files are never opened
// unless dataDir names them.
ClimbSessionResult RunClimbSession(const ClimbSessionDef& def);

// The coins the run earned, as its end screen scored them (a run stopped by the clock: what giving
// up then would pay).
int SessionCoins(Engine& engine);

}  // namespace crux
