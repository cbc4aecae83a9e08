// Particle systems: one frame of 2000 particles striking the physics world's colliders, and
// drawing 2000 particles on the software renderer (offscreen EGL on Mesa), the GPU drained at
// the end of each frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/gfx/GlGraphics.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Window.h"
#include "engine/host/HeadlessHost.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Physics.h"

namespace {

using namespace crux;

constexpr int kParticles = 2000;
constexpr float kFrame = 1.0f / 30;

// Spread over a 10 x 10 square, 0.6 to 1.4 above the floor's face at y = 0, falling at 10 m/s:
// the lower half strike within the frame.
void Fill(ParticleSystem& p) {
  p.Clear();
  for (int i = 0; i < kParticles; ++i) {
    const float x = static_cast<float>(i % 50) * 0.2f - 5, z = static_cast<float>(i / 50 % 40) * 0.25f - 5;
    const float y = 0.6f + static_cast<float>(i % 7) * 0.8f / 6;
    p.Emit({.position = Vec3{x, y, z}, .velocity = Vec3{0.5f, -10, 0}, .startLifetime = 100, .startSize = 0.1f}, 1);
  }
}

// A floor and a wall of 40 blocks behind it, like a rock face's pieces, for the ray casts to sort.
void BuildWorld(Scene& s) {
  GameObject& floor = s.CreateObject(ObjectDef{.name = "Floor", .layer = kRockLayer, .position = {0, -0.5f, 0}});
  floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  for (int i = 0; i < 40; ++i) {
    GameObject& block = s.CreateObject(ObjectDef{
        .name = "Block", .layer = kRockLayer, .position = {static_cast<float>(i % 8) - 4, static_cast<float>(i / 8), 6}});
    block.AddComponent<BoxCollider>().SetSize({0.9f, 0.9f, 0.9f});
  }
}

void BM_ParticleStrikeFrame(benchmark::State& state) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  auto& particles = host.engine().AddSystem<engine::ParticleSystems>();
  ParticleSystem* p = nullptr;
  host.engine().scenes().Register("bench", [&](Scene& s) {
    BuildWorld(s);
    p = &s.CreateObject(ObjectDef{.name = "Emitter"}).AddComponent<ParticleSystem>();
    p->main.playOnAwake = false;
    p->main.maxParticles = kParticles;
    p->main.simulationSpace = ParticleSimulationSpace::World;
    p->main.gravityModifier = 1;
    p->collision.enabled = state.range(0) != 0;
    p->collision.bounce = 0.3f;
  });
  host.engine().scenes().LoadScene("bench");
  host.RunFrame(kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    Fill(*p);
    state.ResumeTiming();
    particles.Simulate(kFrame);
  }
  state.counters["particles"] = kParticles;
}
BENCHMARK(BM_ParticleStrikeFrame)->ArgName("collide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ParticleDrawFrame(benchmark::State& state) {
  static std::unique_ptr<engine::gfx::Window> window =
      engine::gfx::Window::Create({.width = 64, .height = 64, .resizable = false, .vsync = false});
  if (!window) return state.SkipWithError("no OpenGL ES 3.0 context");
  static engine::gfx::GlGraphics graphics(window.get());
  const int size = static_cast<int>(state.range(0));
  gfx::RenderTextureId target = graphics.CreateRenderTexture({.width = size, .height = size});
  {
    engine::HeadlessHost host;
    host.engine().AddSystem<engine::gfx::RenderSystem>(graphics, nullptr);
    host.engine().AddSystem<engine::ParticleSystems>();
    ParticleSystem* p = nullptr;
    host.engine().scenes().Register("bench", [&](Scene& s) {
      Camera& c = s.CreateObject(ObjectDef{.name = "Camera", .tag = "MainCamera", .position = {0, 2, -10}})
                      .AddComponent<Camera>();
      c.orthographicSize = 6;
      c.targetTexture = target;
      p = &s.CreateObject(ObjectDef{.name = "Emitter"}).AddComponent<ParticleSystem>();
      p->main.playOnAwake = false;
      p->main.maxParticles = kParticles;
      p->main.simulationSpace = ParticleSimulationSpace::World;
      p->rendering.sprite = state.range(1) ? ParticleSprite::Pebble : ParticleSprite::SoftRound;
    });
    host.engine().scenes().LoadScene("bench");
    host.RunFrame(kFrame);
    host.engine().time().SetTimeScale(0);  // the same 2000 particles every frame
    Fill(*p);
    host.RunFrame(kFrame);  // the sprite and the shader are made once
    graphics.Finish();
    for (auto _ : state) {
      host.RunFrame(kFrame);
      graphics.Finish();
    }
    host.engine().scenes().UnloadAll();
  }
  graphics.DestroyRenderTexture(target);
}
BENCHMARK(BM_ParticleDrawFrame)
    ->ArgNames({"px", "pebble"})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
