// The biggest climb scene: building it (rock file, colliders, meshes) and rendering one frame of
// it offscreen at the phone's 540x960.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>

#include "engine/gfx/RenderSystem.h"
#include "climb_screens/UI.h"
#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "rock/RockScene.h"
#include "rock/RockWall.h"
#include "scenes/Scenes.h"

namespace crux {
namespace {

constexpr int kBiggestRock = kRockFileCount - 1;

// CPU time of every thread of the process: the software renderer's threads do most of a frame's
// work, and their time moves less with the machine's load than the wall clock does.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Per frame: every thread's CPU time, the draws made, left out as unseen, and the meshes and
// texture pixels sent to the GPU.
void FrameCounters(benchmark::State& state, const engine::gfx::GlGraphics& graphics, double cpuBefore) {
  const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  const auto& stats = graphics.FrameStats();
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / frames;
  state.counters["draws"] = stats.drawCalls / frames;
  state.counters["culled"] = stats.culled / frames;
  state.counters["mesh_up"] = stats.meshUploads / frames;
  state.counters["tex_px"] = static_cast<double>(stats.texturePixels) / frames;
  state.counters["plain"] = stats.plainSampled / frames;
  state.counters["trimmed"] = stats.trimmed / frames;
}

// Read, checked and built into a scene that is not running yet, each time afresh.
void BM_BuildBiggestRockScene(benchmark::State& state) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  std::size_t objects = 0;
  for (auto _ : state) {
    host.engine().scenes().Register("Bench", [&](Scene& s) {
      BuildRockSceneFromFile(s, kBiggestRock);
      objects = s.objectCount();
    });
    host.engine().scenes().LoadScene("Bench");
    // Builds, activates (the colliders' bodies are made on the first step) and runs one frame.
    host.RunFrame();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildBiggestRockScene)->Unit(benchmark::kMillisecond);

// The wall's pictures (with its snowy one or without), painted once per climb as the scene is built: the biggest part of the
// build when a screen is there to show it.
void BM_PaintWallPicture(benchmark::State& state) {
  RockLoad load = LoadRock(kBiggestRock);
  if (!load) return state.SkipWithError("no rock file");
  const float across = load.rock->palette.faceWidth * 1.08f;
  const int height = static_cast<int>(512 * rockmesh::kWallTileHeight / across);
  for (auto _ : state) {
    rockmesh::WallPictures pictures = rockmesh::PaintWall(load.rock->palette, across, rockmesh::kWallTileHeight, 512,
                                                          height, state.range(0) != 0);
    benchmark::DoNotOptimize(pictures.plain.rgba.data());
  }
}
BENCHMARK(BM_PaintWallPicture)->ArgName("snowy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The biggest rock's climb in a window of `width` x `height`, drawn into a target of that size,
// a few frames run so its uploads are done: the game's own systems, the interface among them
// (the HUD is a good part of the frame), the climb as it goes after the tutorial.
struct RockFrame {
  TutorialRead tutorialRead;
  std::unique_ptr<engine::WindowHost> host;
  gfx::RenderTextureId screen;

  RockFrame(int width, int height, float sceneScale) {
    host = engine::WindowHost::Create({.width = width, .height = height, .resizable = false, .vsync = false});
    if (!host) return;
    engine::InstallGameSystems(*host, {.audioDevice = false, .gamepads = false});
    RegisterGameScenes(host->engine().scenes());
    screen = host->graphics().CreateRenderTexture({.width = width, .height = height});
    auto* renderer = host->engine().GetSystem<engine::gfx::RenderSystem>();
    renderer->SetScreen({screen});
    renderer->SetSceneScale(sceneScale);
    host->SetFrameTime(1.0f / 30);
    host->engine().scenes().LoadScene(RockSceneName(kBiggestRock));
    for (int i = 0; i < 3; ++i) host->RunFrame(false);
    host->graphics().Finish();
  }
};

// One frame of the scene drawn into a target of the phone's 540x960 or of 1080x1920, the 3D scene
// at a share of that resolution (percent, 33 standing for a third exactly, as the game's least
// scale is; the HUD always at full): every renderer, the sky and
// the layers, the HUD. For a phone's two cores:
//   LP_NUM_THREADS=2 taskset -c 4,5 crux_bench --benchmark_filter=Render.*RockFrame
void BM_RenderBiggestRockFrame(benchmark::State& state) {
  RockFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  state.range(2) == 33 ? 1.0f / 3 : static_cast<float>(state.range(2)) / 100);
  if (!frame.host) return state.SkipWithError("no OpenGL ES 3.0 context");
  engine::WindowHost& host = *frame.host;
  host.graphics().ResetStats();
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    host.RunFrame(false);
    // Wait for the picture, so the GPU's work is in the time.
    host.graphics().Finish();
  }
  FrameCounters(state, host.graphics(), cpuBefore);
}

// The bare reference beside it: the same scene's draws (the same meshes, culled the same way, so
// the same triangles and draw calls) all with the lit shader, behind one lit rectangle over the
// whole view drawn first, so that each pixel is shaded once; no HUD, no scaling, nothing else.
void BM_RenderBareRockFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  RockFrame frame(width, height, 1);
  if (!frame.host) return state.SkipWithError("no OpenGL ES 3.0 context");
  engine::WindowHost* host = frame.host.get();
  auto& graphics = host->graphics();
  const gfx::RenderTextureId screen = frame.screen;
  Camera* camera = nullptr;
  for (Camera* c : host->engine().FindObjectsOfType<Camera>(false)) camera = c;
  if (!camera) return state.SkipWithError("no camera");

  gfx::Material lit(graphics.FindShader("lit"));
  lit.cull = gfx::CullMode::None;
  gfx::DrawList list;
  for (Renderer* r : host->engine().FindObjectsOfType<Renderer>(false))
    if (r->isActiveAndEnabled() && (camera->cullingMask & (1u << r->gameObject().layer()))) r->AddDraws(list, lit);
  for (gfx::DrawItem& item : list.items) item.material = &lit;
  // The rectangle just in front of the camera's near plane, over all it sees.
  const gfx::CameraView view = camera->View();
  const Vec3 eye = camera->transform().position();
  const float h = camera->orthographicSize, w = h * static_cast<float>(width) / static_cast<float>(height);
  gfx::Mesh front;
  const float z = eye.z + camera->nearClipPlane + 0.1f;
  front.vertices = {{eye.x - w, eye.y - h, z}, {eye.x + w, eye.y - h, z}, {eye.x + w, eye.y + h, z},
                    {eye.x - w, eye.y + h, z}};
  front.normals.assign(4, Vec3{0, 0, -1});
  front.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  front.SetTriangles({0, 2, 1, 0, 3, 2});
  gfx::Material first = lit;
  first.renderQueue = gfx::queue::kOpaque - 1;
  list.Add({.mesh = &front, .material = &first});

  graphics.Render(view, list, {screen});
  graphics.Finish();
  graphics.ResetStats();
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    graphics.Render(view, list, {screen});
    graphics.Finish();
  }
  FrameCounters(state, graphics, cpuBefore);
}
BENCHMARK(BM_RenderBareRockFrame)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_RenderBiggestRockFrame)
    ->ArgNames({"w", "h", "scale"})
    ->Args({540, 960, 100})
    ->Args({1080, 1920, 100})
    ->Args({1080, 1920, 50})
    ->Args({1080, 1920, 33})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace crux
