/*
 * Plays one climb without a window and reports what happened. RunClimbSession checks the request,
 * points the game's files at a given or temporary directory, seeds the random numbers, loads the
 * rock's scene and then steps frames: a driver's stick events are recorded, queued as pointer
 * input and consumed by the next frame. A Collector attached to the climb log gathers the events,
 * stops the loop at an outcome, and supplies the counts of the summary. Directory, random seed and
 * virtual axes are shared by the whole process, so set-up and clean-up order matters.
 */
#include "session/ClimbSession.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "ads/Ads.h"
#include "climb_screens/RunScore.h"
#include "climb_screens/UI.h"
#include "climber/ClimbUI.h"
#include "climber/Loader.h"
#include "climber/PlayerController.h"
#include "common/NumberText.h"
#include "common/Random.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/HeadlessRun.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Screen.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "progress/XML.h"
#include "scenes/Scenes.h"

namespace crux {
namespace {

class Collector final : public ClimbObserver {
 public:
  std::vector<ClimbEvent> events;
  // Borrowed from the session's definition. Both the pointer and the function it points to may be
  // empty, so both are tested before the call.
  const std::function<void(const ClimbEvent&)>* tell = nullptr;
  bool ended = false;
  void OnClimbEvent(const ClimbEvent& e) override {
    events.push_back(e);
    if (e.kind == ClimbEventKind::Outcome) ended = true;
    if (tell && *tell) (*tell)(e);
  }
};

ui::PointerInput::Phase PhaseOf(StickVerb verb) {
  switch (verb) {
    case StickVerb::Press:
      return ui::PointerInput::Phase::Down;
    case StickVerb::Drag:
      return ui::PointerInput::Phase::Move;
    case StickVerb::Release:
      return ui::PointerInput::Phase::Up;
  }
  // Reached only by a value outside the three verbs; the switch has no default, so compilers can
  // warn when a verb is added.
  return ui::PointerInput::Phase::Cancel;
}

}  // namespace

// Remembers the override in force before replacing it, so the destructor can put it back. mkdtemp
// rewrites the X's of the pattern in place; if it fails, temp_ and dir_ stay empty and no override
// is set. temp_ is filled only for a directory made here, which is what marks it for deletion.
SessionFiles::SessionFiles(const std::string& given) : previous_(files::DataDirOverride()) {
  if (given.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "crux-run-XXXXXX").string();
    if (::mkdtemp(pattern.data())) temp_ = pattern;
    dir_ = temp_;
  } else {
    dir_ = given;
  }
  if (!dir_.empty()) files::SetDataDirOverride(dir_);
  Preferences::Reload();
}

SessionFiles::~SessionFiles() {
  // The old directory is restored and the preferences reloaded before the temporary one is
  // deleted. The error code keeps a failed removal from throwing out of a destructor.
  files::SetDataDirOverride(previous_);
  Preferences::Reload();
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);
  }
}

void QueueStickEvent(Engine& engine, const StickEvent& e) {
  // Every event uses pointer 0, so press, drag and release belong to one finger.
  ui::QueuePointer(engine, {.pointerId = 0, .phase = PhaseOf(e.verb), .position = {e.x, e.y}});
}

SceneRegistry& GameClimbScenes() {
  static SceneRegistry registry = RegisterGameScenes;
  return registry;
}

// Hands out each event once, on its own frame or the first later one asked for. The script must be
// in frame order: an event for frame 10 listed after one for frame 20 waits until 20.
void ScriptDriver::EventsFor(Engine&, std::int64_t frame, std::vector<StickEvent>& out) {
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) out.push_back(script_.events[next_++]);
}

// Only the first UI found decides the answer; without a UI or a player the run pays 0.
int SessionCoins(Engine& engine) {
  for (UI* ui : engine.FindObjectsOfType<UI>()) {
    // The run's end, as its end screen scored it and wrote it into the progress file.
    if (!ui->results.empty()) return ui->results.front().coins;
    // Stopped by the clock: what giving up then would pay, written nowhere.
    PlayerController* p = ui->player.Get();
    if (!p) return 0;
    std::optional<Rocks> rock;
    if (XML* x = ui->xml.Get(); x && ui->loader()) {
      const auto id = static_cast<std::size_t>(ui->loader()->rockID);
      // A negative rockID becomes a huge unsigned number in the cast, so this one test refuses
      // both ends and leaves the rock unset.
      if (id < x->rocksxml.rocks.size()) rock = x->rocksxml.rocks[id];
    }
    return ScoreRun(kOutcomeLose, rock ? &*rock : nullptr, p->rockHeight, p->GetPlayTime(), p->GetMaxHeight(),
                    ui->resumedHeight())
        .coins;
  }
  return 0;
}

std::string ClimbSummaryJson(const ClimbSummary& s) {
  nlohmann::ordered_json j;
  j["rock"] = s.rockID;
  j["seed"] = s.seed;
  j["climber"] = s.peopleID;
  j["outcome"] = s.outcome;
  // Shortest round-trip decimals, as the climb log prints its numbers.
  j["best_height"] = ShortestFloatDouble(s.bestHeight);
  j["play_time"] = ShortestFloatDouble(s.playTime);
  j["jumps"] = s.jumps;
  j["grabs"] = s.grabs;
  j["hits"] = s.hits;
  j["falls"] = s.falls;
  j["cracks"] = s.cracks;
  j["coins"] = s.coins;
  // Indent -1 keeps the summary on one line, and invalid UTF-8 is replaced instead of throwing.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ClimbSessionResult RunClimbSession(const ClimbSessionDef& def) {
  ClimbSessionResult result;
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    return result;
  };
  if (def.rockID < 0 || static_cast<std::size_t>(def.rockID) >= kRocksCount)
    return fail("no rock " + std::to_string(def.rockID) + "; rocks are 0 to " + std::to_string(kRocksCount - 1));
  if (def.peopleID < 0 || static_cast<std::size_t>(def.peopleID) >= kPeopleCount)
    return fail("no climber " + std::to_string(def.peopleID) + "; climbers are 0 to " +
                std::to_string(kPeopleCount - 1));
  // Written as a negated comparison so NaN fails too; infinity must be refused because the limit
  // is later cast to a whole number of frames.
  if (!(def.timeLimit >= 0) || !std::isfinite(def.timeLimit)) return fail("the time limit must be 0 or more seconds");
  if (!def.scenes) return fail("no climb scenes to load");

  // Declared before the lock, so it is destroyed after it: the lock goes first, then the previous
  // data directory returns.
  SessionFiles dir(def.dataDir);
  if (!dir.ok()) return fail("cannot make a temporary data directory");
  std::optional<files::DataDirLock> lock;
  if (!def.dataDir.empty()) {
    std::string problem;
    lock = files::DataDirLock::Take(files::DataPath(), problem);
    if (!lock) return fail(problem);
  }

  {
    XML record;
    record.Load();
    // The run's record would be lost with it: say so before playing rather than after.
    if (record.SaveFailed()) return fail("the progress cannot be saved in " + files::DataPath());
  }

  // The first rock's climb screens open the tutorial and pause the climb until it is closed by
  // a tap the stick cannot give.
  const TutorialRead tutorial;

  // Seeded before the scene loads, so draws made while loading repeat with the seed as well.
  Random::Seed(def.seed);
  Input::ResetVirtualAxes();
  result.fed = StickScript{def.screenWidth, def.screenHeight, {}};
  {
    const std::unique_ptr<HeadlessRun> host = StartHeadlessRun(
        {.frameTime = kFrameTime, .screenWidth = def.screenWidth, .screenHeight = def.screenHeight});
    Engine& engine = host->engine();
    Collector collector;
    collector.tell = &def.onEvent;
    engine.AddSystem<ClimbLog>().Attach(collector);

    // The carrier the menu would have left behind, kept across loads as the menu keeps it.
    GameObject& carrier =
        engine.scenes().persistentScene().CreateObject(ObjectDef{.name = "Loader", .tag = kLoaderTag});
    Loader& loader = carrier.AddComponent<Loader>();
    carrier.AddComponent<Ads>();
    loader.rockID = def.rockID;
    loader.peopleID = def.peopleID;

    def.scenes(engine.scenes());
    const std::string sceneName = RockSceneName(def.rockID);
    auto load = engine.scenes().LoadScene(sceneName);
    if (load->failed()) {
      Input::ResetVirtualAxes();
      return fail("no climb scene '" + sceneName + "' in this build");
    }

    StickRecorder recorder(def.screenWidth, def.screenHeight);
    std::vector<StickEvent> due;
    // Rounded up: a limit of 2.5 frame times allows 3 frames. A limit of 0 runs none and ends as a
    // timeout.
    const auto maxFrames = static_cast<std::int64_t>(std::ceil(def.timeLimit / kFrameTime));
    std::int64_t frames = 0;
    std::optional<std::int64_t> finishedAt;
    const auto settleFrames =
        static_cast<std::int64_t>(std::ceil(std::max(0.0f, def.settleSeconds) / kFrameTime));
    bool checked = false;
    while (!collector.ended && frames < maxFrames) {
      // A climb needs a climber: a scene without one would run out the clock and report a
      // climb that never was.
      if (frames == 1 && !checked) {
        checked = true;
        if (engine.FindObjectsOfType<PlayerController>().empty()) {
          Input::ResetVirtualAxes();
          return fail("the climb scene '" + sceneName + "' has no climber (PlayerController)");
        }
      }
      const std::int64_t frame = engine.time().frameCount() + 1;
      if (def.driver) {
        due.clear();
        def.driver->EventsFor(engine, frame, due);
        for (const StickEvent& e : due) {
          StickEvent fed = e;
          // Stamped with the frame it is really fed on, so a late event is recorded where it took
          // effect.
          fed.frame = frame;
          recorder.Add(fed);
          QueueStickEvent(engine, e);
        }
        // Noted before this frame runs, so the frame counts toward settling: finished at 10 with 3
        // settle frames, the loop stops at 13. With 0 settle frames this frame still runs.
        if (!finishedAt && def.driver->Finished()) finishedAt = frames;
      } else if (!finishedAt) {
        finishedAt = frames;
      }
      host->RunFrame();
      ++frames;
      if (finishedAt && frames - *finishedAt >= settleFrames) break;
    }

    ClimbSummary& s = result.summary;
    s.rockID = def.rockID;
    s.peopleID = def.peopleID;
    s.seed = def.seed;
    s.frames = frames;
    if (!collector.ended) {
      // The run ran out of time (or of input) before the climb ended: logged like any outcome so
      // a replay's lines say how it stopped.
      ClimbEvent timeout{.kind = ClimbEventKind::Outcome, .status = kOutcomeTimeout};
      engine.GetSystem<ClimbLog>()->Publish(timeout);
    }
    // Runs after the timeout is published, so that the outcome is counted from the collected
    // events like any other.
    for (const ClimbEvent& e : collector.events) {
      switch (e.kind) {
        case ClimbEventKind::Jump:
          ++s.jumps;
          break;
        case ClimbEventKind::Grab:
          ++s.grabs;
          break;
        case ClimbEventKind::Hit:
          ++s.hits;
          break;
        case ClimbEventKind::FallStart:
          ++s.falls;
          break;
        case ClimbEventKind::Crack:
          ++s.cracks;
          break;
        case ClimbEventKind::Outcome:
          // The first outcome stands; later ones are ignored.
          if (s.outcome.empty()) s.outcome = e.status;
          break;
        default:
          break;
      }
    }
    const auto players = engine.FindObjectsOfType<PlayerController>();
    if (!players.empty()) {
      s.bestHeight = players.front()->GetMaxHeight();
      s.playTime = players.front()->GetPlayTime();
    }
    s.coins = SessionCoins(engine);
    // Detached only after the timeout has been published, and before the collected events are
    // moved out.
    engine.GetSystem<ClimbLog>()->Detach(collector);
    result.events = std::move(collector.events);
    result.fed = recorder.script();
  }
  Input::ResetVirtualAxes();
  result.ok = true;
  return result;
}

}  // namespace crux
