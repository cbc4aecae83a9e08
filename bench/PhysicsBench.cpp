// The physics step of the climber-sized ragdoll lying on a rock face.

#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TestRagdoll.h"

namespace crux::physics {
namespace {

struct Scene {
  PhysicsWorld world;
  TestRagdoll doll;

  explicit Scene(OutlineCollider collider = OutlineCollider::ConvexPieces, bool swept = false) {
    BuildTestRock(world, collider);
    doll = BuildTestRagdoll(world, {.pelvis = {0, 2.5f, 0}, .continuousCollision = swept});
    // Let it land and come to lie on the slope before measuring.
    for (int i = 0; i < 800; ++i) world.Step();
    world.TakeContactEvents();
  }
};

void BM_RagdollFixedStep(benchmark::State& state) {
  Scene scene(static_cast<OutlineCollider>(state.range(0)), state.range(1) != 0);
  int step = 0;
  for (auto _ : state) {
    // A push now and then keeps contacts and springs working instead of resting.
    if (++step % 200 == 0) scene.world.AddImpulse(scene.doll.Part(RagdollPart::Spine), {1, 3, 0});
    scene.world.Step();
    benchmark::DoNotOptimize(scene.world.TakeContactEvents());
  }
}
// Rock as convex pieces or as a triangle mesh; limbs swept or not.
BENCHMARK(BM_RagdollFixedStep)->ArgNames({"mesh", "swept"})->ArgsProduct({{0, 1}, {0, 1}});

// One 1/30 s frame at fixed rates of 120, 200 and 240 Hz.
void BM_RagdollFrame(benchmark::State& state) {
  Scene scene;
  const float dt = 1.0f / static_cast<float>(state.range(0));
  double accumulator = 0;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) scene.world.AddImpulse(scene.doll.Part(RagdollPart::Spine), {1, 3, 0});
    accumulator += 1.0 / 30.0;
    while (accumulator >= dt) {
      scene.world.Step(dt);
      accumulator -= dt;
    }
    benchmark::DoNotOptimize(scene.world.TakeContactEvents());
  }
}
BENCHMARK(BM_RagdollFrame)->ArgName("hz")->Arg(120)->Arg(200)->Arg(240);

}  // namespace
}  // namespace crux::physics
