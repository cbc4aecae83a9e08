// crux [play] [--rock R] [--climber C]: straight into a climb in a window. The mouse (as one
// finger) and touches work the stick; Escape or closing the window quits. The run's outcome is
// printed when it ends, and the climb stays frozen on screen until the window is closed.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/SceneSetup.h"
#include "climber/HeadlessClimbUI.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "scenes/ClimbScene.h"
#include "scenes/ClimberLook.h"
#include "scenes/RockFile.h"
#include "scenes/Scenes.h"

namespace crux::app {

int RunGame(Args& args) {
  auto rockText = args.TakeOption("--rock");
  auto climberText = args.TakeOption("--climber");
  auto framesText = args.TakeOption("--frames");
  auto langText = args.TakeOption("--lang");
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  // Rock ids, as `run` and `bot` take them: rock R is the scene "Rock" R + 1.
  auto rock = rockText ? ParseInteger(*rockText, 0, kRockFileCount - 1) : 0;
  if (!rock) return UsageError("--rock needs a rock id from 0 to " + std::to_string(kRockFileCount - 1));
  auto climber = climberText ? ParseInteger(*climberText, 0, kClimberCount - 1) : 0;
  if (!climber) return UsageError("--climber needs a climber number from 0 to " + std::to_string(kClimberCount - 1));
  auto frames = framesText ? ParseInteger(*framesText, 1, 1000000000) : 0;
  if (!frames) return UsageError("--frames needs a whole number from 1");
  auto lang = ChooseLanguage(langText);
  if (!lang) return UsageError("--lang needs one of EN, RU, DE, FR, IT, ES, PT, CN");

  auto host = engine::WindowHost::Create();
  if (!host) {
    std::fprintf(stderr, "crux: cannot open a window with OpenGL ES 3.0\n");
    return 1;
  }
  Engine& engine = host->engine();
  // Set before the interface chains its own handler in front of it.
  host->onInput = [&engine](const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) engine.Quit();
  };
  engine::InstallGameSystems(*host);

  const int rockId = static_cast<int>(*rock);
  const std::string scene = RockSceneName(rockId);
  if (!PrepareScenes(engine, *lang, scene)) return UsageError("unknown scene '" + scene + "'");
  // Opened without the menu: the climb makes its own carrier with the chosen climber.
  const int peopleID = static_cast<int>(*climber);
  engine.scenes().Register(scene, [rockId, peopleID](Scene& s) { BuildClimbScene(s, rockId, {.peopleID = peopleID}); });

  bool reported = false;
  for (long long frame = 0; !engine.quitRequested() && (*frames == 0 || frame < *frames); ++frame) {
    host->RunFrame();
    if (reported) continue;
    for (HeadlessClimbUI* ui : engine.FindObjectsOfType<HeadlessClimbUI>(false)) {
      if (!ui->ended()) continue;
      std::printf("%s\n", FormatClimbResult(ui->results.back()).c_str());
      std::fflush(stdout);
      reported = true;
    }
  }
  return 0;
}

}  // namespace crux::app
