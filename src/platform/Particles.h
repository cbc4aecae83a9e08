#pragma once
// Particle systems as components: an emitter on a scene object that spawns particles from a
// shape, moves them under gravity, lets them strike the scene's colliders and draws them as
// camera-facing sprites. Moving the emitter is moving its object.
//
// The particles move once per frame by the frame's scaled time (a time scale of 0 freezes them),
// at the start of the frame, with the colliders where the last physics step left them. Every
// random draw goes through common/Random.h, so a seeded headless run repeats. Particles keep
// moving while the system is stopped; only the emission stops.
//
// When particles strike an object (collision module), both sides hear OnParticleCollision in the
// same frame: the struck object's components get the emitter's object, the emitter's components
// get the struck object, once per struck object and frame, and may then read the strikes with
// GetCollisionEvents. Nothing moves or simulates without the engine's particle system
// (engine/particles/ParticleSystems.h), as nothing falls without the physics system.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/Vec3.h"
#include "platform/Component.h"
#include "platform/GfxMath.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"

namespace crux {

namespace engine {
class ParticleSystems;
}

// A start value: one constant (a == b, which draws nothing) or uniform between a and b.
struct ParticleRange {
  float a = 0, b = 0;
  ParticleRange() = default;
  ParticleRange(float constant) : a(constant), b(constant) {}  // NOLINT: a constant reads as a range
  ParticleRange(float from, float to) : a(from), b(to) {}
  float Draw() const;
};

// A start colour: one constant, or between two with one draw for all four channels.
struct ParticleColorRange {
  gfx::Color a, b;
  ParticleColorRange() = default;
  ParticleColorRange(gfx::Color constant) : a(constant), b(constant) {}  // NOLINT
  ParticleColorRange(gfx::Color from, gfx::Color to) : a(from), b(to) {}
  gfx::Color Draw() const;
};

// Where positions and velocities live: fixed in the world, or riding along with the emitter.
enum class ParticleSimulationSpace { Local, World };

// Where particles start and which way they fly, in the emitter's frame:
// Point: at the origin, any direction. Sphere: inside `radius`, outward from the centre.
// Cone: on a disc of `radius` across the emitter's z axis, flying along +z and spreading up to
// `angle` degrees towards the rim. Box: inside `boxSize`, along +z.
enum class ParticleShape { Point, Sphere, Cone, Box };

// The picture each particle shows.
enum class ParticleSprite { SoftRound, Pebble };

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// `count` particles at `time` seconds into each cycle of the system, `cycles` times,
// `repeatInterval` apart.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float repeatInterval = 0.01f;
};

struct Particle {
  Vec3 position;  // in the simulation space
  Vec3 velocity;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  gfx::Color startColor;
  float rotation = 0;  // radians, of the sprite on screen
};

// One strike of a particle on a collider.
struct ParticleCollisionEvent {
  Vec3 intersection;  // world point where the particle met the surface
  Vec3 normal;        // out of the surface
  Vec3 velocity;      // of the particle in the world, just before the strike
};

class ParticleSystem final : public Renderer {
 public:
  struct MainModule {
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    ParticleColorRange startColor{gfx::Color{1, 1, 1, 1}};
    // Times the world's gravity (0, -9.81, 0).
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // More are not emitted while this many live.
    int maxParticles = 1000;
    bool playOnAwake = true;  // plays whenever the component is switched on
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;  // off: like Point
    ParticleShape shapeType = ParticleShape::Cone;
    float radius = 1;
    float angle = 25;  // degrees
    Vec3 boxSize{1, 1, 1};
  };
  // A factor on the start size, from `start` at birth to `end` at death.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1, end = 0;
  };
  // A factor on the start colour, from `start` at birth to `end` at death.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    gfx::Color start{1, 1, 1, 1}, end{1, 1, 1, 0};
  };
  // Particles strike the colliders of the physics world on the layers of `collidesWith`
  // (triggers never): the part of the velocity into the surface is reflected and scaled by
  // `bounce`, then the whole velocity loses the fraction `dampen`, and the particle loses
  // `lifetimeLoss` times its start lifetime. Slower than `minKillSpeed` after a strike, it dies.
  struct CollisionModule {
    bool enabled = false;
    std::uint32_t collidesWith = ~0u;
    float dampen = 0;
    float bounce = 1;
    float lifetimeLoss = 0;
    float minKillSpeed = 0;
    bool sendCollisionMessages = true;
  };
  struct RenderModule {
    ParticleSprite sprite = ParticleSprite::SoftRound;
    // None: the engine's see-through particle material. A material given here draws with the
    // sprite as its "_MainTex" unless it has a texture of its own.
    gfx::MaterialRef material;
  };

  // Each emitted particle takes what is set here and draws the rest from the modules.
  struct EmitParams {
    std::optional<Vec3> position;  // in the simulation space
    std::optional<Vec3> velocity;
    std::optional<float> startLifetime;
    std::optional<float> startSize;
    std::optional<gfx::Color> startColor;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  CollisionModule collision;
  RenderModule rendering;

  ParticleSystem() = default;
  // A copy takes the settings, not the particles or the playback.
  ParticleSystem(const ParticleSystem& other);
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleSystem>(*this); }

  // Starts emitting from the beginning of a cycle; does nothing while it is emitting already. A
  // system that stopped, or a one-shot one past its duration, starts again.
  void Play();
  void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every live particle.
  void Clear();
  // From Play until Stop, or until a one-shot system is past its duration and its last particle
  // has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  // Seconds into the current cycle.
  float time() const { return time_; }

  // Emits now from the emitter's current place, playing or not, up to maxParticles.
  void Emit(int count);
  void Emit(const EmitParams& params, int count);

  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }
  // A particle's world position.
  Vec3 WorldPosition(const Particle& p) const;

  // The strikes on `other` in the last simulated frame, in the order they happened; `out` is
  // overwritten. Returns their number.
  int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;

  void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class engine::ParticleSystems;
  struct Strike {
    Ref<GameObject> object;
    ParticleCollisionEvent event;
  };

  void EmitOne(const EmitParams& params);
  // One frame of `dt` > 0 seconds: existing particles age, fall, move and strike, then the
  // emission of the frame is born.
  void Simulate(float dt, engine::ParticleSystems& host);
  void EmitOverTime(float dt);

  std::vector<Particle> particles_;
  std::vector<Strike> strikes_;  // of the last simulated frame
  bool playing_ = false;
  float time_ = 0;
  float emissionDebt_ = 0;  // fractional particles owed by rateOverTime
  bool cycleOver_ = false;  // a one-shot system past its duration
  std::uint32_t serial_ = 0;  // numbers the particles for their sprite's spin
  // The quads of the last draw, with the material they drew with.
  gfx::Mesh quads_;
  gfx::Material drawMaterial_;
  std::vector<std::uint32_t> order_;
};

}  // namespace crux
