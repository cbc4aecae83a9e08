// crux [play]: the game in a window, from the main menu. With --rock R or --climber C it goes
// straight into that climb instead (development): the mouse (as one finger) and touches work the
// stick; Escape is "Back", closing the window quits. The run's outcome is printed when it ends, and the
// climb stays frozen on screen until the window is closed.
//
// --events prints a line at every scene change ({"event":"scene",...,"name":"MainMenu"}) and the
// climb's events as `crux run` prints them, one JSON line each as it happens,
// after a first line that says where the stick is (app/StickLines.h), said again whenever a resize
// moves it. Then stdout holds only JSON lines, so the plain outcome line is left out. Whenever the
// controls a player can press change (a panel opens or closes), a "controls" line names them with
// their rectangles in window pixels (app/ControlLines.h).
//
// --autopilot lets the autopilot play, through the same pointer path a finger takes; the mouse,
// touches and gamepads are ignored meanwhile. --seed seeds the run's random draws and the
// autopilot's own.
#include <SDL.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AdsOption.h"
#include "app/Commands.h"
#include "app/SceneEvents.h"
#include "app/ControlLines.h"
#include "app/SceneSetup.h"
#include "app/StartHeap.h"
#include "app/StartLoading.h"
#include "app/StickLines.h"
#include "climber/ClimbEvents.h"
#include "climber/PlayerController.h"
#include "climb_screens/UI.h"
#include "common/NumberText.h"
#include "common/QuotedInput.h"
#include "common/Random.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "session/Autopilot.h"
#include "climb/ClimbScene.h"
#include "look/ClimberLook.h"
#include "look/KeptPictures.h"
#include "rock/RockFile.h"
#include "scenes/Scenes.h"

namespace crux::app {
namespace {

class EventPrinter final : public ClimbObserver {
 public:
  void OnClimbEvent(const ClimbEvent& e) override { Print(ClimbEventJson(e)); }
  // A reader may follow the lines live (or kill the game at any moment): each goes out whole.
  static void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
};

bool IsPointerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

}  // namespace

int RunGame(Args& args) {
  auto rockText = args.TakeOption("--rock");
  auto climberText = args.TakeOption("--climber");
  auto framesText = args.TakeOption("--frames");
  auto langText = args.TakeOption("--lang");
  auto seedText = args.TakeOption("--seed");
  const bool events = args.TakeFlag("--events");
  const bool autopilot = args.TakeFlag("--autopilot");
  const std::optional<bool> adverts = TakeAdsOption(args);
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  if (!adverts) return UsageError("--ads needs on or off");
  // Rock ids, as `run` and `bot` take them: rock R is the scene "Rock" R + 1.
  auto rock = rockText ? ParseInteger(*rockText, 0, kRockFileCount - 1) : 0;
  if (!rock) return UsageError("--rock needs a rock id from 0 to " + std::to_string(kRockFileCount - 1));
  auto climber = climberText ? ParseInteger(*climberText, 0, kClimberCount - 1) : 0;
  if (!climber) return UsageError("--climber needs a climber number from 0 to " + std::to_string(kClimberCount - 1));
  auto frames = framesText ? ParseInteger(*framesText, 1, 1000000000) : 0;
  if (!frames) return UsageError("--frames needs a whole number from 1");
  auto lang = ChooseLanguage(langText);
  if (!lang) return UsageError("--lang needs one of EN, RU, DE, FR, IT, ES, PT, CN");
  auto seed = seedText ? ParseInteger(*seedText, 0, std::numeric_limits<long long>::max()) : 0;
  if (!seed) return UsageError("--seed needs a whole number from 0, got " + QuotedInput(*seedText));
  // A player's own run cannot be played again from its seed: the seed is the autopilot's.
  if (seedText && !autopilot) return UsageError("--seed goes with --autopilot", "play");
  std::string lockProblem;
  auto lock = files::DataDirLock::Take(files::DataPath(), lockProblem);
  if (!lock) {
    std::fprintf(stderr, "crux: %s\n", lockProblem.c_str());
    return 1;
  }

  // The menu unless a climb was asked for; the autopilot only climbs.
  const bool direct = rockText || climberText || autopilot;
  const int rockId = static_cast<int>(*rock);
  const std::string scene = direct ? RockSceneName(rockId) : std::string(kMainMenuScene);
  // Before the read-ahead's thread takes its first blocks.
  BeginStartHeap();
  // The scene's kept pictures are read while the window and its context are made.
  KeptPictureReadAhead readAhead(scene);
  EventPrinter printer;  // outlives the engine, whose scenes may still report as they unload
  auto host = engine::WindowHost::Create();
  if (!host) {
    std::fprintf(stderr, "crux: cannot open a window with OpenGL ES 3.0\n");
    return 1;
  }
  Engine& engine = host->engine();
  // While the autopilot plays, its finger is the only one: a pad is not even opened.
  engine::InstallGameSystems(*host, {.gamepads = !autopilot});
  InstallAdverts(engine, *adverts);
  if (autopilot) {
    auto chained = std::move(host->onInput);
    host->onInput = [chained](const SDL_Event& event) {
      if (!IsPointerEvent(event)) chained(event);
    };
  }
  if (events) engine.AddSystem<ClimbLog>().Attach(printer);

  // The menu applies the stored language when it is created: the one asked for stands in for it.
  if (langText) Preferences::SetString("Lang", std::string(LangCode(*lang)));
  const std::shared_ptr<AsyncOperation> load = PrepareScenes(engine, *lang, scene);
  if (!load) return UsageError("unknown scene " + QuotedInput(scene));
  if (direct) {
    // Opened without the menu: the climb makes its own carrier with the chosen climber.
    const int peopleID = static_cast<int>(*climber);
    engine.scenes().Register(scene,
                             [rockId, peopleID](Scene& s) { BuildClimbSceneInSteps(s, rockId, {.peopleID = peopleID}); });
  }
  if (seedText) Random::Seed(static_cast<std::uint64_t>(*seed));

  // The autopilot cannot tap the tutorial away: it climbs as someone who has read it.
  std::optional<TutorialRead> tutorialRead;
  if (autopilot) tutorialRead.emplace();
  std::unique_ptr<Autopilot> pilot =
      autopilot ? std::make_unique<Autopilot>(AutopilotTuning{}, static_cast<std::uint64_t>(*seed)) : nullptr;
  std::vector<StickEvent> due;
  bool reported = false;
  std::string shownScene;
  ControlLines controlLines;
  StickLines stickLines;
  // Last before the frames: the scene is built as the first frame would have built it.
  BuildBehindLoadingScreen(*host, *load);
  for (long long frame = 0; !engine.quitRequested() && (*frames == 0 || frame < *frames); ++frame) {
    if (pilot) {
      due.clear();
      pilot->EventsFor(engine, engine.time().frameCount() + 1, due);
      for (const StickEvent& e : due) QueueStickEvent(engine, e);
    }
    host->RunFrame();
    // A menu is usable from its second frame: what it reads by then is its start's.
    if (frame == 1) {
      log::Debug("start: the first usable frame is drawn");
      readAhead.End();
      EndStartHeap();
    }
    if (auto line = SceneChangeLine(engine, shownScene)) {
      if (events) EventPrinter::Print(*line);
      // Each climb says again where its stick is and how it ended.
      stickLines.Reset();
      reported = false;
    }
    if (events)
      if (auto line = stickLines.Next(engine)) EventPrinter::Print(*line);
    // In a climb, after the stick's line, which comes first; the menu has no stick.
    if (events && (stickLines.shown() || engine.FindObjectsOfType<PlayerController>(false).empty())) {
      const auto window = host->window().WindowSize(), drawable = host->window().DrawableSize();
      if (auto line = controlLines.Next(engine, {float(window.width), float(window.height)},
                                        {float(drawable.width), float(drawable.height)}))
        EventPrinter::Print(*line);
    }
    if (reported) continue;
    for (UI* ui : engine.FindObjectsOfType<UI>(false)) {
      if (ui->results.empty()) continue;
      if (!events) EventPrinter::Print(FormatRunScore(ui->results.back()));
      reported = true;
    }
  }
  return 0;
}

}  // namespace crux::app
