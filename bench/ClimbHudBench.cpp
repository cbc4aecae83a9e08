// One interface frame of the climb HUD as the climber drives it: the height and time labels
// change every frame, the grip ring drains and the health bar moves, then layout and the draw
// list. The renderer's text layout is not part of it (headless: no fonts).

#include <benchmark/benchmark.h>

#include "common/NumberText.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "climb_screens/ClimbHud.h"

namespace crux {
namespace {

// range(0): 1 builds the draw list after the layout, 0 only lays out (to tell the two apart).
void BM_ClimbHudFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  engine::HeadlessHost host;
  auto& ui = host.engine().AddSystem<ui::UISystem>(ui::Vec2{1080, 2340});
  ClimbHud hud;
  host.engine().scenes().Register("Hud", [&](Scene& s) { hud = BuildClimbHud(s); });
  host.engine().scenes().LoadScene("Hud");
  host.RunFrame();
  hud.jumpCanvas->gameObject().SetActive(true);
  ui::UIDrawList list;
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 30;
    hud.meter->text = FormatHeight(t * 0.37f);
    hud.timer->text = FormatRunTime(t);
    hud.lhandMeter->SetFillAmount(1 - t * 0.1f - static_cast<float>(static_cast<int>(t * 0.1f)));
    hud.healthBar->SetFillAmount(0.5f + 0.5f * (t - static_cast<float>(static_cast<int>(t))));
    hud.jumpArrow->SetRotation(t * 10);
    ui.Refresh();
    if (draw) {
      list.Clear();
      ui.BuildDrawList(list);
    }
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
  host.engine().scenes().UnloadAll();
  Input::ResetVirtualAxes();
}
BENCHMARK(BM_ClimbHudFrame)->ArgName("draw")->Arg(0)->Arg(1);

}  // namespace
}  // namespace crux
