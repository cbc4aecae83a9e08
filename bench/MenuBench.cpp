// The main menu on the software renderer: the cold start to its first interactive frame beside
// what any start costs (a bare window with its GL context and the font), and the frame time while
// the ragdoll behind the menu falls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "locale/DescriptionsJson.h"
#include "locale/Locale.h"
#include "look/KeptPictures.h"
#include "menu/MainMenu.h"
#include "platform/Files.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "scenes/Scenes.h"

namespace {

using namespace crux;

// Every file the menu writes goes to a folder of the benchmark's own.
struct BenchData {
  BenchData() {
    dir = (std::filesystem::temp_directory_path() / "crux-menu-bench").string();
    std::filesystem::create_directories(dir);
    files::SetDataDirOverride(dir);
    Preferences::Reload();
  }
  std::string dir;
};
const BenchData& Data() {
  static BenchData data;
  return data;
}

engine::gfx::WindowDef Window() { return {.width = 540, .height = 960, .resizable = false, .vsync = false}; }

// The floor of every start: SDL's window, the GL ES context and the font.
void BM_BareWindowStart(benchmark::State& state) {
  for (auto _ : state) {
    auto host = engine::WindowHost::Create(Window());
    if (!host) return state.SkipWithError("no OpenGL ES 3.0 context");
    host->graphics().Finish();
    benchmark::DoNotOptimize(host.get());
  }
}
BENCHMARK(BM_BareWindowStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

MainMenu* RunningMenu(Engine& engine) {
  auto menus = engine.FindObjectsOfType<MainMenu>(false);
  return menus.empty() ? nullptr : menus.front();
}

// From nothing to the first frame the menu answers a press in: the window, the game's systems,
// the descriptions, the menu scene built (pictures drawn or read back from the data directory,
// ragdoll dressed), its set-up and the first frame drawn.
// The menu started in a fresh window, run for `frames` frames; false when it did not start.
bool StartMenu(int frames) {
  Locale::ResetForTests();
  // As the game starts: the kept pictures read beside the window's making.
  KeptPictureReadAhead readAhead(kMainMenuScene);
  auto host = engine::WindowHost::Create(Window());
  if (!host) return false;
  engine::InstallGameSystems(*host, {.audioDevice = false, .gamepads = false});
  RegisterGameScenes(host->engine().scenes());
  host->engine().scenes().LoadScene(kMainMenuScene);
  host->SetFrameTime(1.0f / 30);
  for (int i = 0; i < frames; ++i) host->RunFrame(false);
  readAhead.End();
  host->graphics().Finish();
  return RunningMenu(host->engine()) != nullptr;
}

void BM_MenuColdStart(benchmark::State& state) {
  Data();
  // One earlier start, long enough for the menu to keep the pictures it films, as a player's
  // second start finds them.
  if (!StartMenu(30)) return state.SkipWithError("the menu did not start");
  // The scene runs in the first frame and its set-up ends before the second is drawn.
  for (auto _ : state)
    if (!StartMenu(2)) return state.SkipWithError("the menu did not start");
}
BENCHMARK(BM_MenuColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// One menu frame (scene, physics, particles, the interface drawn) while the ragdoll is in the
// air: each time it lands the menu is loaded again, untimed, up to its next fall.
void BM_MenuFrameRagdollFalling(benchmark::State& state) {
  Data();
  Locale::ResetForTests();
  auto host = engine::WindowHost::Create(Window());
  if (!host) return state.SkipWithError("no OpenGL ES 3.0 context");
  engine::InstallGameSystems(*host, {.audioDevice = false, .gamepads = false});
  RegisterGameScenes(host->engine().scenes());
  host->SetFrameTime(1.0f / 30);
  Engine& engine = host->engine();
  auto toFall = [&] {
    engine.scenes().LoadScene(kMainMenuScene);
    for (int i = 0; i < 30 * 20; ++i) {
      host->RunFrame(false);
      MainMenu* menu = RunningMenu(engine);
      if (menu && menu->pelvisRB && !menu->pelvisRB->isKinematic()) break;
    }
    host->graphics().Finish();
  };
  toFall();
  for (auto _ : state) {
    host->RunFrame(false);
    host->graphics().Finish();
    MainMenu* menu = RunningMenu(engine);
    if (!menu || menu->dead()) {
      state.PauseTiming();
      toFall();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_MenuFrameRagdollFalling)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
