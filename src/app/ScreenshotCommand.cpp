// crux --screenshot FILE: the picture a player would see after N frames, rendered offscreen.
// --panel NAME opens one of the running scene's panels (ReviewPanels) after its first frame, with
// plausible values, in a data directory of its own (a --data-dir lends it its progress): a review
// picture never touches the player's progress or share picture. Without --panel a climb is shown
// as someone who read the tutorial.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/SceneSetup.h"
#include "app/StartHeap.h"
#include "common/QuotedInput.h"
#include "climb_screens/UI.h"
#include "climber/PlayerController.h"
#include "engine/gfx/Png.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "locale/DescriptionsJson.h"
#include "look/KeptPictures.h"
#include "locale/Locale.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "session/ClimbSession.h"
#include "scenes/ReviewPanels.h"
#include "scenes/Scenes.h"
#include "showcase/Showcase.h"

namespace crux::app {

namespace {

struct Size {
  int width, height;
};

std::optional<Size> ParseSize(const std::string& text) {
  auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = ParseInteger(text.substr(0, x), 16, 8192), h = ParseInteger(text.substr(x + 1), 16, 8192);
  if (!w || !h) return std::nullopt;
  return Size{static_cast<int>(*w), static_cast<int>(*h)};
}

// A height in metres, -100 to 1000.
std::optional<float> ParseHeight(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < -100 || v > 1000) return std::nullopt;
  return v;
}

// The running scene's panels, from whichever of its components shows them.
std::vector<ReviewPanels*> Reviewers(Engine& engine) {
  std::vector<ReviewPanels*> out;
  for (Component* c : engine.FindObjectsOfType<Component>(false))
    if (auto* r = dynamic_cast<ReviewPanels*>(c)) out.push_back(r);
  return out;
}

}  // namespace

std::optional<Lang> ChooseLanguage(const std::optional<std::string>& asked) {
  if (asked) return LangFromCode(*asked);
  return LangFromCode(Preferences::GetString("Lang")).value_or(Lang::CN);
}

std::shared_ptr<AsyncOperation> PrepareScenes(Engine& engine, Lang lang, const std::string& sceneName) {
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  Locale::SetLocale(lang);
  ShowcaseTexts texts = LocalizedShowcaseTexts();
  engine.scenes().Register(kShowcaseScene, [texts](Scene& s) { BuildShowcase(s, texts); });
  RegisterGameScenes(engine.scenes());
  if (!engine.scenes().IsRegistered(sceneName)) return nullptr;
  return engine.scenes().LoadScene(sceneName);
}

int RunScreenshot(Args& args) {
  auto file = args.TakeOption("--screenshot");
  auto framesText = args.TakeOption("--frames");
  auto sizeText = args.TakeOption("--size");
  auto sceneName = args.TakeOption("--scene").value_or(kShowcaseScene);
  auto langText = args.TakeOption("--lang");
  auto cameraYText = args.TakeOption("--camera-y");
  auto panel = args.TakeOption("--panel");
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  if (!file || file->empty()) return UsageError("--screenshot needs a file name");
  auto frames = framesText ? ParseInteger(*framesText, 1, 100000) : 30;
  if (!frames) return UsageError("--frames needs a whole number from 1 to 100000");
  auto size = sizeText ? ParseSize(*sizeText) : Size{540, 960};
  if (!size) return UsageError("--size needs WIDTHxHEIGHT, each 16 to 8192 (540x960)");
  auto lang = ChooseLanguage(langText);
  if (!lang) return UsageError("--lang needs one of EN, RU, DE, FR, IT, ES, PT, CN");
  auto cameraY = cameraYText ? ParseHeight(*cameraYText) : std::nullopt;
  if (cameraYText && !cameraY) return UsageError("--camera-y needs a height in metres from -100 to 1000");
  if (panel && panel->empty()) return UsageError("--panel needs a panel name");

  // Chosen after the language, which comes from the player's own preferences.
  // A named data directory lends its progress, so a panel can show that state, but is never written.
  std::unique_ptr<SessionFiles> reviewFiles;
  if (panel) {
    const std::string lent = files::DataDirOverride();
    reviewFiles = std::make_unique<SessionFiles>();
    if (!reviewFiles->ok()) {
      std::fprintf(stderr, "crux: cannot make a temporary data directory\n");
      return 1;
    }
    if (!lent.empty()) {
      std::error_code failed;
      const std::filesystem::path from = std::filesystem::path(lent) / "progress.7rx";
      if (std::filesystem::is_regular_file(from, failed))
        std::filesystem::copy_file(from, std::filesystem::path(files::DataDirOverride()) / "progress.7rx", failed);
    }
  }
  std::optional<TutorialRead> tutorialRead;
  if (!panel) tutorialRead.emplace();

  // Before the read-ahead's thread takes its first blocks.
  BeginStartHeap();
  // The scene's kept pictures are read while the window and its context are made.
  KeptPictureReadAhead readAhead(sceneName);
  // Offscreen whatever the desktop has: the picture must not depend on a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // The window has the picture's size: what fits the camera to the screen measures it.
  auto host =
      engine::WindowHost::Create({.width = size->width, .height = size->height, .resizable = false, .vsync = false});
  if (!host) {
    std::fprintf(stderr, "crux: cannot render: no OpenGL ES 3.0 context\n");
    return 1;
  }
  // A picture needs no sound: mix by game time, without a device; and a gamepad lying on the desk
  // must not move the stick in it.
  engine::InstallGameSystems(*host, {.audioDevice = false, .gamepads = false});
  // The menu applies the stored language when it is created: the one asked for stands in for it.
  if (langText) Preferences::SetString("Lang", std::string(LangCode(*lang)));
  if (!PrepareScenes(host->engine(), *lang, sceneName)) return UsageError("unknown scene " + QuotedInput(sceneName));
  // The picture's own size, whatever the window's: where the window's drawable has another size
  // the screen is an off-screen target (offscreen they agree, and the window's own buffer saves
  // the 4 MB of a second one).
  auto& graphics = host->graphics();
  gfx::RenderTarget screen;
  if (const gfx::TextureSize drawable = graphics.ScreenSize();
      drawable.width != size->width || drawable.height != size->height) {
    screen.texture = graphics.CreateRenderTexture({.width = size->width, .height = size->height});
    if (!screen.texture) {
      std::fprintf(stderr, "crux: cannot render at %dx%d\n", size->width, size->height);
      return 1;
    }
    host->engine().GetSystem<engine::gfx::RenderSystem>()->SetScreen(screen);
  }
  host->SetFrameTime(1.0f / static_cast<float>(host->engine().time().targetFrameRate() > 0
                                                   ? host->engine().time().targetFrameRate()
                                                   : Time::kDefaultTargetFrameRate));
  if (panel) {
    // The scene's first frame, then the panel over it as the player would open it.
    host->RunFrame(false);
    bool shown = false;
    std::vector<std::string> known;
    for (ReviewPanels* r : Reviewers(host->engine())) {
      if (r->ShowReviewPanel(*panel)) {
        shown = true;
        break;
      }
      for (const std::string& name : r->ReviewPanelNames()) known.push_back(name);
    }
    if (!shown) {
      std::string list;
      for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
      return UsageError("no panel " + QuotedInput(*panel) + " in scene " + QuotedInput(sceneName) +
                        (list.empty() ? std::string(" (it has none)") : "; panels: " + list));
    }
  }
  if (cameraY) {
    // Activate the scene now, so its camera can be moved before the first picture.
    host->engine().scenes().ProcessFrameBoundary();
    if (GameObject* camera = host->engine().mainCamera()) {
      Vec3 p = camera->transform().position();
      camera->transform().SetPosition({p.x, *cameraY, p.z});
    }
    // A climber would pull the camera back down to itself: the picture is of this height.
    for (PlayerController* player : host->engine().FindObjectsOfType<PlayerController>()) player->cameraTransform.Reset();
  }
  for (long long i = 0; i < *frames && !host->engine().quitRequested(); ++i) {
    host->RunFrame(false);
    // A menu is usable from its second frame: what it reads by then is its start's.
    if (i == 1) {
      readAhead.End();
      EndStartHeap();
    }
  }
  readAhead.End();
  EndStartHeap();
  auto image = graphics.ReadPixels(screen);
  // A review picture, looked at once: written quickly rather than small.
  if (!image || !engine::gfx::SavePng(*file, *image, gfx::PngPacking::Quick)) {
    std::fprintf(stderr, "crux: cannot write %s\n", QuotedInput(*file, 4096).c_str());
    return 1;
  }
  std::printf("%s: %dx%d, scene %s, %lld frames, %s\n", file->c_str(), image->width, image->height, sceneName.c_str(),
              *frames, std::string(LangCode(*lang)).c_str());
  return 0;
}

}  // namespace crux::app
