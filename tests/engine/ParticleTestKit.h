#pragma once
// A headless engine with physics and particles, and an emitter ready to be filled by a test.

#include <functional>

#include "SceneTestKit.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Particles.h"

namespace crux::testing {

inline constexpr float kFrame = 1.0f / 30;

struct ParticleWorld {
  engine::HeadlessHost host;
  ParticleWorld() {
    host.engine().AddSystem<engine::PhysicsSystem>();
    host.engine().AddSystem<engine::ParticleSystems>();
    host.SetFrameTime(kFrame);
  }
  void Load(std::function<void(Scene&)> build) {
    LoadTestScene(host, std::move(build));
    host.RunFrame();
  }
  void Frames(int n) { host.RunFrames(n); }
};

// An emitter that emits nothing by itself, simulating in the world, with no gravity.
inline ParticleSystem& QuietEmitter(Scene& s, Vec3 at = {}, const char* name = "Emitter") {
  GameObject& o = s.CreateObject(ObjectDef{.name = name, .position = at});
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  p.main.playOnAwake = false;
  p.main.simulationSpace = ParticleSimulationSpace::World;
  p.emission.rateOverTime = 0;
  return p;
}

}  // namespace crux::testing
