// The climber's body: building the ragdoll's objects and components, building a look's skinned
// mesh, and drawing one skinned frame of the climber on its rock offscreen.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "engine/gfx/GlGraphics.h"
#include "rock/Procedural.h"
#include "engine/gfx/Window.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "climb/ClimberBody.h"
#include "look/ClimberLookMesh.h"

namespace {

using namespace crux;

const RagdollDef* Def() {
  static const std::optional<RagdollDef> def = LoadRagdollDef();
  return def ? &*def : nullptr;
}
const std::vector<ClimberLook>& Looks() {
  static const std::vector<ClimberLook> looks = LoadClimberLooks().value_or(FallbackClimberLooks());
  return looks;
}

// Objects, components, and the bodies and joints they ask for, up to the first step.
void BM_BuildClimberBody(benchmark::State& state) {
  if (!Def()) return state.SkipWithError("no ragdoll content");
  for (auto _ : state) {
    engine::HeadlessHost host;
    host.engine().AddSystem<engine::PhysicsSystem>();
    host.engine().scenes().Register("Climb", [](Scene& s) { benchmark::DoNotOptimize(BuildClimberBody(s, *Def())); });
    host.engine().scenes().LoadScene("Climb");
    host.RunFrame(1.0f / 30);
  }
}
BENCHMARK(BM_BuildClimberBody)->Unit(benchmark::kMillisecond);

// One look's mesh, as set-up builds ten of them.
void BM_BuildClimberLook(benchmark::State& state) {
  if (!Def()) return state.SkipWithError("no ragdoll content");
  const ClimberLook& look = Looks()[static_cast<std::size_t>(state.range(0))];
  std::size_t vertices = 0;
  for (auto _ : state) {
    gfx::Mesh mesh = BuildClimberLookMesh(*Def(), look);
    vertices = mesh.vertices.size();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildClimberLook)->Arg(0)->Arg(4)->Arg(9)->Unit(benchmark::kMicrosecond);

// The climber skinned over its start pose on a rock face, 540 x 960, GPU drained each frame.
void BM_SkinnedClimberFrame(benchmark::State& state) {
  static std::unique_ptr<engine::gfx::Window> window =
      engine::gfx::Window::Create({.width = 64, .height = 64, .resizable = false, .vsync = false});
  if (!window || !Def()) return state.SkipWithError("no OpenGL ES 3.0 context or no ragdoll content");
  static engine::gfx::GlGraphics graphics(window.get());
  const gfx::RenderTextureId target = graphics.CreateRenderTexture({.width = 540, .height = 960});
  const gfx::Mesh mesh = BuildClimberLookMesh(*Def(), Looks()[0]);
  const gfx::MaterialRef material = BuildClimberLookMaterial(Looks()[0], graphics.FindShader("lit"));
  const gfx::Mesh rock = procedural::BuildRockFace({.width = 4, .height = 6, .columns = 36, .rows = 70});
  gfx::Material rockMaterial(graphics.FindShader("lit"));
  const std::vector<RagdollPose> pose = StartPose(*Def());
  gfx::CameraView view;
  view.orthographicSize = 1.6f;
  view.worldToCamera = gfx::CameraView::FromTransform({0, 1, -10}, {});
  for (auto _ : state) {
    // The bones move every frame in a climb: the matrices are made again each time.
    const std::vector<gfx::Mat4> bones = SkinMatricesFor(mesh, PartMatrices(*Def(), pose));
    gfx::DrawList list;
    list.Add({.mesh = &rock, .material = &rockMaterial, .objectToWorld = gfx::Mat4::Translation({0, -2, 0.8f})});
    list.Add({.mesh = &mesh, .material = material.get(), .bones = bones});
    graphics.Render(view, list, {target});
    graphics.Finish();
  }
  graphics.DestroyRenderTexture(target);
}
BENCHMARK(BM_SkinnedClimberFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
