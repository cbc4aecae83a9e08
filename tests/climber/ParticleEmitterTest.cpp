// The climb's effects on the engine's particle systems: the adapter, and debris thrown where real
// particles strike the rock.

#include <gtest/gtest.h>

#include "climber/ParticleEmitter.h"
#include "climber/ParticlesCollision.h"
#include "engine/host/HeadlessHost.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace crux::testing {
namespace {

// A small engine with only physics and particles, so the effects are tested without a climber or
// its screens.
struct ParticleScene {
  engine::HeadlessHost host;
  ParticleScene() {
    host.engine().AddSystem<engine::PhysicsSystem>();
    host.engine().AddSystem<engine::ParticleSystems>();
  }
  // The frame at the end makes the scene live, so pointers that the build callback stored can be
  // used as soon as this returns.
  void Load(std::function<void(Scene&)> build) {
    host.engine().scenes().Register("Particles", std::move(build));
    host.engine().scenes().LoadScene("Particles");
    host.RunFrame();
  }
};

// The system gets no particles of its own accord: it does not start on awake and its rate is 0.
// The counts in the tests therefore come from explicit Emit calls alone.
ParticleSystem& Quiet(GameObject& o) {
  auto& p = o.AddComponent<ParticleSystem>();
  p.main.playOnAwake = false;
  p.emission.rateOverTime = 0;
  return p;
}

TEST(ParticleEmitter, EmitsInTheWorldWhateverSpaceTheSystemSimulatesIn) {
  ParticleScene s;
  ParticleSystem* local = nullptr;
  ParticleEmitter* emitter = nullptr;
  s.Load([&](Scene& scene) {
    // The object stands at x 2 so that local and world positions differ. The world point (5, 1, 0)
    // is (3, 1, 0) locally; taken as local by mistake, it would end up at x 7.
    GameObject& o = scene.CreateObject(ObjectDef{.name = "Dust", .position = {2, 0, 0}});
    local = &Quiet(o);
    local->main.simulationSpace = ParticleSimulationSpace::Local;
    emitter = &o.AddComponent<ParticleEmitter>();
  });
  emitter->Emit({.position = Vec3{5, 1, 0}, .velocity = Vec3{0, 2, 0}, .startLifetime = 0.75f}, 1);
  ASSERT_EQ(local->particleCount(), 1);
  const Particle& p = local->particles()[0];
  EXPECT_EQ(local->WorldPosition(p), (Vec3{5, 1, 0}));
  EXPECT_FLOAT_EQ(p.startLifetime, 0.75f);
  emitter->MoveTo({0, 0, -5});
  emitter->Emit(3);
  // One particle from before and three new ones. Moving the emitter does not remove those already
  // alive.
  EXPECT_EQ(local->particleCount(), 4);
  emitter->Play();
  EXPECT_TRUE(local->isPlaying());
}

TEST(ParticleEmitter, RealStrikesOnTheRockThrowWhiteDebris) {
  ParticleScene s;
  ParticleSystem* base = nullptr;
  ParticleSystem* chips = nullptr;
  s.Load([&](Scene& scene) {
    // The box is 1 high with its centre at -0.5, so the surface that the particle strikes lies at
    // y 0.
    GameObject& rock = scene.CreateObject(ObjectDef{.name = "Rock", .layer = kRockLayer, .position = {0, -0.5f, 0}});
    rock.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    GameObject& rain = scene.CreateObject(ObjectDef{.name = "Rain", .position = {0, 2, 0}});
    base = &Quiet(rain);
    base->main.simulationSpace = ParticleSimulationSpace::World;
    base->main.gravityModifier = 1;
    base->collision.enabled = true;
    // The mask has one bit per layer, so the particle collides with the rock layer and no other.
    base->collision.collidesWith = 1u << kRockLayer;
    auto& debris = rain.AddComponent<ParticlesCollision>();
    GameObject& chipObject = scene.CreateObject("Chips");
    chips = &Quiet(chipObject);
    chips->main.simulationSpace = ParticleSimulationSpace::World;
    auto& chipEmitter = chipObject.AddComponent<ParticleEmitter>();
    auto& rainEmitter = rain.AddComponent<ParticleEmitter>();
    // The chips come from a separate system, so counting them does not count the falling particle.
    debris.collisionParticle = chipEmitter;
    debris.baseParticle = rainEmitter;
  });
  // The particle starts 1 above the surface at a speed of 3 and needs about a third of a second to
  // land, well within its lifetime of 5 s and the 60 frames of the wait.
  base->Emit({.position = Vec3{0, 1, 0}, .velocity = Vec3{0, -3, 0}, .startLifetime = 5}, 1);
  s.host.RunUntil([&] { return chips->particleCount() > 0; }, 60);
  ASSERT_GE(chips->particleCount(), 2);
  ASSERT_LE(chips->particleCount(), 4);
  for (const Particle& p : chips->particles()) {
    // The tolerance leaves room for chips that have already moved a little in the frame that threw
    // them.
    EXPECT_NEAR(p.position.y, 0, 0.2f) << "thrown from where it struck";
    EXPECT_GE(p.velocity.y, 0) << "chips fly up";
    EXPECT_FLOAT_EQ(p.startLifetime, 0.75f);
    EXPECT_EQ(p.startColor, (gfx::Color{1, 1, 1, 1}));
  }
}

}  // namespace
}  // namespace crux::testing
