// The physics step of the climber-sized ragdoll lying on a rock face.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestRagdoll.h"
#include "support/TestRagdollScene.h"
#include "platform/Engine.h"

namespace crux::physics {
namespace {

struct BareWorld {
  PhysicsWorld world;
  TestRagdoll doll;

  explicit BareWorld(OutlineCollider collider = OutlineCollider::ConvexPieces, bool swept = false) {
    BuildTestRock(world, collider);
    // Bodies may sleep, as those of the components do.
    doll = BuildTestRagdoll(world, {.pelvis = {0, 2.5f, 0}, .canSleep = true, .continuousCollision = swept});
    // Let it land and come to lie on the slope before measuring.
    for (int i = 0; i < 800; ++i) world.Step();
    world.TakeContactEvents();
  }
};

void BM_RagdollFixedStep(benchmark::State& state) {
  BareWorld scene(static_cast<OutlineCollider>(state.range(0)), state.range(1) != 0);
  int step = 0;
  for (auto _ : state) {
    // A push now and then keeps contacts and springs working instead of resting.
    if (++step % 200 == 0) scene.world.AddImpulse(scene.doll.Part(BodyPart::Spine), {1, 3, 0});
    scene.world.Step();
    benchmark::DoNotOptimize(scene.world.TakeContactEvents());
  }
}
// Rock as convex pieces or as a triangle mesh; limbs swept or not.
// Every run simulates the same 6 s from the same start, so that runs and benchmarks compare.
BENCHMARK(BM_RagdollFixedStep)->ArgNames({"mesh", "swept"})->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1200);

// One 1/30 s frame at fixed rates of 120, 200 and 240 Hz.
void BM_RagdollFrame(benchmark::State& state) {
  BareWorld scene;
  const float dt = 1.0f / static_cast<float>(state.range(0));
  double accumulator = 0;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) scene.world.AddImpulse(scene.doll.Part(BodyPart::Spine), {1, 3, 0});
    accumulator += 1.0 / 30.0;
    while (accumulator >= dt) {
      scene.world.Step(dt);
      accumulator -= dt;
    }
    benchmark::DoNotOptimize(scene.world.TakeContactEvents());
  }
}
BENCHMARK(BM_RagdollFrame)->ArgName("hz")->Arg(120)->Arg(200)->Arg(240)->Iterations(180);

// Not a speed: how far a forearm-sized hinge spring's swing to 90° strays, over its first second,
// from the same swing stepped at 2 kHz, for a choice of fixed rate.
std::vector<float> HingeSwing(float hz, float spring, float damper) {
  PhysicsWorld world;
  const BodyId rod = world.CreateBody(
      {.shapes = {{.shape = CapsuleShape{0.045f, 0.3f}}}, .mass = 1.5f, .position = {0, 1, 0}, .canSleep = false});
  const JointId hinge =
      world.CreateHinge({.body = rod, .anchor = {0, 0.15f, 0}, .useSpring = true, .spring = {spring, damper, 90}});
  std::vector<float> angles;
  for (int i = 0; i < static_cast<int>(hz); ++i) {
    world.Step(1 / hz);
    angles.push_back(world.HingeAngle(hinge));
  }
  return angles;
}

void BM_HingeSpringDeviation(benchmark::State& state) {
  const float hz = static_cast<float>(state.range(0));
  const float spring = static_cast<float>(state.range(1));
  const std::vector<float> reference = HingeSwing(2000, spring, 5);
  float deviation = 0;
  for (auto _ : state) {
    const std::vector<float> swing = HingeSwing(hz, spring, 5);
    deviation = 0;
    for (std::size_t i = 0; i < swing.size(); ++i) {
      const std::size_t j = std::min(reference.size() - 1, (i + 1) * 2000 / swing.size() - 1);
      deviation = std::max(deviation, std::abs(swing[i] - reference[j]));
    }
  }
  state.counters["max_deviation_deg"] = deviation;
}
BENCHMARK(BM_HingeSpringDeviation)
    ->ArgNames({"hz", "spring"})
    ->ArgsProduct({{50, 120, 200, 240}, {150, 600}})
    ->Iterations(1);

// The same ragdoll as scene objects with physics components, one whole headless 1/30 s frame:
// the physics steps plus moving the objects and the engine's own frame work.
void BM_RagdollSceneFrame(benchmark::State& state) {
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  TestRagdollObjects doll;
  host.engine().scenes().Register("Ragdoll", [&](crux::Scene& s) { doll = BuildTestRagdollScene(s, {0, 2.5f, 0}); });
  host.engine().scenes().LoadScene("Ragdoll");
  host.RunFrames(120);
  Rigidbody* spine = doll.parts[static_cast<int>(BodyPart::Spine)]->GetComponent<Rigidbody>();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) spine->AddForce({1, 3, 0}, ForceMode::Impulse);
    host.RunFrame();
  }
}
BENCHMARK(BM_RagdollSceneFrame)->Iterations(180);

}  // namespace
}  // namespace crux::physics
