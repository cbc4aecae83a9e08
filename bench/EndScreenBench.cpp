// The cost of ending a run: OpenEnd's records, the progress save, the share camera's render into
// its 720 x 720 target, the read-back, the PNG encode and write, and the decode for the end
// screen, on the first rock in an offscreen 540 x 960 window on the software renderer. A frame at
// 30 fps is 33 ms: the end screen may cost two of them.

#include <benchmark/benchmark.h>

#include <memory>

#include "climb/ClimbScene.h"
#include "climb_screens/UI.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "session/ClimbSession.h"

namespace crux {
namespace {

void BM_OpenEnd(benchmark::State& state) {
  SessionFiles files;  // a data directory of its own, removed afterwards
  const TutorialRead tutorialRead;
  auto host = engine::WindowHost::Create({.width = 540, .height = 960, .resizable = false, .vsync = false});
  if (!host) return state.SkipWithError("no OpenGL ES 3.0 context");
  engine::InstallGameSystems(*host, {.audioDevice = false, .gamepads = false});
  ClimbScene climb;
  host->engine().scenes().Register("Climb", [&](Scene& s) { climb = BuildClimbScene(s, 0); });
  host->engine().scenes().LoadScene("Climb");
  host->SetFrameTime(1.0f / 30);
  for (int i = 0; i < 3; ++i) host->RunFrame(false);
  if (!climb.ui || !climb.player) return state.SkipWithError("the climb did not build");
  auto& graphics = host->graphics();
  for (auto _ : state) {
    climb.ui->OpenEnd(kOutcomeDie);
    graphics.Finish();
    state.PauseTiming();
    // Back on the rock, as a watched video would put it, for the next end.
    climb.ui->ResumeByAdsComplete();
    state.ResumeTiming();
  }
  state.counters["picture_px"] = 720;
  host->engine().scenes().UnloadAll();
  Input::ResetVirtualAxes();
}
BENCHMARK(BM_OpenEnd)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace crux
