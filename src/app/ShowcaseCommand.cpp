// crux showcase: the renderer's showcase scene in a window (F11 fullscreen, close to quit).
#include <cstdio>

#include "app/Commands.h"
#include "app/SceneSetup.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"

namespace crux::app {

int RunShowcase(Args& args) {
  auto framesText = args.TakeOption("--frames");
  auto langText = args.TakeOption("--lang");
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  // A typed 0 is refused, so 0 reaches Run only when the option is absent.
  auto frames = framesText ? ParseInteger(*framesText, 1, 1000000000) : 0;
  if (!frames) return UsageError("--frames needs a whole number from 1");
  // Without --lang this falls back to the stored language, then CN, so only a bad typed code
  // fails.
  auto lang = ChooseLanguage(langText);
  if (!lang) return UsageError("--lang needs one of EN, RU, DE, FR, IT, ES, PT, CN");
  auto host = engine::WindowHost::Create();
  if (!host) {
    std::fprintf(stderr, "crux: cannot open a window with OpenGL ES 3.0\n");
    return 1;
  }
  engine::InstallGameSystems(*host);
  // Must come before Run: it loads the texts, sets the language and requests the scene.
  PrepareScenes(host->engine(), *lang, "Showcase");
  // The parse limit of 1000000000 keeps this cast within a 32-bit int.
  host->Run(static_cast<int>(*frames));
  return 0;
}

}  // namespace crux::app
