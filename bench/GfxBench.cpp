// Frames and text on the software renderer (offscreen EGL on Mesa), the slowest GPU the game
// meets. Frames are timed in wall-clock time with the GPU drained at the end of each.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/gfx/FontAtlas.h"
#include "effects/ScreenFilters.h"
#include "engine/gfx/NullGraphics.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "showcase/Showcase.h"

namespace {

using namespace crux;
using namespace crux::gfx;
using namespace crux::engine::gfx;

// One window host for the program: the showcase scene running in it.
engine::WindowHost* Host() {
  static std::unique_ptr<engine::WindowHost> host = [] {
    auto h = engine::WindowHost::Create({.width = 64, .height = 64, .resizable = false, .vsync = false});
    if (!h) return h;
    // The HUD is the game's own: it draws only with the game's systems in place.
    engine::InstallGameSystems(*h, {.audioDevice = false, .gamepads = false});
    ShowcaseTexts texts;
    texts.lines = {"Climb to the top!",    "Доберись до вершины!", "Klettere zum Gipfel!", "Grimpe au sommet !",
                   "Arrampicati in cima!", "¡Escala a la cima!",   "Escale até o topo!",   "爬到岩石的顶端！"};
    h->engine().scenes().Register(kShowcaseScene, [texts](Scene& s) { BuildShowcase(s, texts); });
    h->engine().scenes().LoadScene(kShowcaseScene);
    h->SetFrameTime(1.0f / 30);
    return h;
  }();
  return host.get();
}

// A climb-like frame: a 5000-triangle rock face, a skinned 15-part climber, stones, dust and
// pebbles, the vintage lens pass and the game's own climb HUD with a card of eight lines over it,
// through the scene, the render system and the frame loop. effect=0 switches the lens off.
void BM_ClimbFrame(benchmark::State& state) {
  engine::WindowHost* host = Host();
  if (!host) return state.SkipWithError("no OpenGL ES 3.0 context");
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto& graphics = host->graphics();
  RenderTextureId screen = graphics.CreateRenderTexture({.width = w, .height = h});
  auto* render = host->engine().GetSystem<RenderSystem>();
  render->SetScreen({screen});
  host->RunFrame(false);  // the scene starts, uploads and glyphs once, as a climb's first frame
  Camera* camera = Camera::main(host->engine());
  Filter_Vintage* lens = camera ? camera->GetComponent<Filter_Vintage>() : nullptr;
  if (lens) lens->SetEnabled(state.range(2) != 0);
  graphics.Finish();
  for (auto _ : state) {
    host->RunFrame(false);
    graphics.Finish();
  }
  if (lens) lens->SetEnabled(true);
  render->SetScreen({});
  graphics.DestroyRenderTexture(screen);
}
BENCHMARK(BM_ClimbFrame)
    ->ArgNames({"w", "h", "effect"})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The HUD's timer as it changes every frame: layout and mesh again, no new glyphs.
void BM_TimerLabel(benchmark::State& state) {
  NullGraphics null;
  auto text = FontAtlas::Create(null);
  if (!text) return state.SkipWithError("no font");
  TextLabel timer;
  int hundredths = 0;
  char clock[16];
  for (auto _ : state) {
    ++hundredths;
    std::snprintf(clock, sizeof clock, "%02d:%02d.%02d", hundredths / 6000 % 100, hundredths / 100 % 60,
                  hundredths % 100);
    timer.Set(clock, {.fontSize = 42, .anchor = TextAnchor::UpperRight}, {280, 876, 240, 46});
    benchmark::DoNotOptimize(timer.Update(*text));
  }
}
BENCHMARK(BM_TimerLabel);

// What caching saves: rasterising one glyph at a time (what the atlas does, once per glyph and
// size) against rasterising a whole shaped run (what a label would pay on every change).
struct RawFont {
  TTF_Font* font = nullptr;
  explicit RawFont(int size) {
    if (!TTF_WasInit()) TTF_Init();
    FontFile file = FindFont({});
    font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
  }
  ~RawFont() {
    if (font) TTF_CloseFont(font);
  }
};

void BM_RasteriseGlyph(benchmark::State& state) {
  RawFont f(42);
  if (!f.font) return state.SkipWithError("no font");
  const char32_t glyphs[] = {U'0', U'7', U'Ж', U'é', U'爬', U'顶'};
  std::size_t i = 0;
  for (auto _ : state) {
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f.font, glyphs[i++ % std::size(glyphs)], {255, 255, 255, 255});
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_RasteriseGlyph);

void BM_RasteriseRun(benchmark::State& state) {
  RawFont f(42);
  if (!f.font) return state.SkipWithError("no font");
  const char* runs[] = {"00:12.34", "Доберись до вершины!", "爬到岩石的顶端！"};
  std::size_t i = 0;
  for (auto _ : state) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f.font, runs[i++ % std::size(runs)], {255, 255, 255, 255});
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_RasteriseRun);

}  // namespace
