// The particle system component: playback, emission from its shape, and one frame of motion.

#include <algorithm>
#include <cmath>

#include "common/Math.h"
#include "common/Quat.h"
#include "common/Random.h"
#include "engine/particles/ParticleSystems.h"
#include "platform/Particles.h"

namespace crux {
namespace {

// How far above a struck surface a particle is put back, so that its next segment starts outside.
constexpr float kSurfaceSkin = 1e-3f;

// `t` is not clamped; 0 gives `a` and 1 gives `b`.
gfx::Color Mix(const gfx::Color& a, const gfx::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A direction off +z by up to `maxAngle` degrees, uniform over the cap.
Vec3 InCone(float maxAngle) {
  const float cosMax = std::cos(std::clamp(maxAngle, 0.0f, 180.0f) * kDegToRad);
  // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions evenly. For
  // 60 degrees z runs from 0.5 to 1.
  const float z = Random::Range(cosMax, 1.0f);
  const float phi = Random::Range(0.0f, 2 * kPi);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// At 180 degrees the cap is the whole sphere.
Vec3 AnyDirection() { return InCone(180); }

}  // namespace

// Equal ends take nothing from the random generator, so turning a constant into a range shifts
// every later draw.
float ParticleRange::Draw() const { return a == b ? a : Random::Range(a, b); }

// One random value serves all four channels, so the result lies on the line between the two
// colours.
gfx::Color ParticleColorRange::Draw() const { return a == b ? a : Mix(a, b, Random::Value()); }

// Copies the settings but not the running state: the copy gets none of the particles, strikes or
// playback clock. A new settings block has to be added here too.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      collision(other.collision),
      rendering(other.rendering) {}

void ParticleSystem::OnEnable() {
  if (auto* host = engine::ParticleSystems::Of(*this)) host->Register(*this);
  if (main.playOnAwake) Play();
}

// Leaves the particles and the clock untouched here. If the system was still emitting, Play does
// nothing on the next enable and the cycle goes on where it was.
void ParticleSystem::OnDisable() {
  if (auto* host = engine::ParticleSystems::Of(*this)) host->Unregister(*this);
}

// `playing_` stays true after a cycle that does not loop has ended, until the last particle is
// gone; `cycleOver_` tells that phase apart.
bool ParticleSystem::isEmitting() const { return playing_ && !cycleOver_; }

// Does nothing in mid-cycle, but starts a new cycle while particles of a finished one are still
// alive. Those particles are kept.
void ParticleSystem::Play() {
  if (isEmitting()) return;
  playing_ = true;
  cycleOver_ = false;
  time_ = 0;
  emissionDebt_ = 0;
}

// Unless asked to clear, living particles stay and run out their lifetimes in Simulate.
void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  playing_ = false;
  cycleOver_ = false;
  time_ = 0;
  emissionDebt_ = 0;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == ParticleSimulationSpace::World) return p.position;
  return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int count) {
  for (int i = 0; i < count; ++i) {
    // Checked before each particle: with a maximum of 100 and 98 alive, a request for 5 adds 2.
    // The rest are dropped, not owed, and a negative maximum counts as 0.
    if (particleCount() >= std::max(0, main.maxParticles)) return;
    EmitOne(params);
  }
}

// A given position or velocity is taken as it stands, in the simulation space; drawn ones start in
// the emitter's frame. If either is missing, the shape is sampled as a whole. The order of the
// draws is part of the result, since reordering them changes what a seeded sequence produces.
void ParticleSystem::EmitOne(const EmitParams& params) {
  // Only what the caller leaves open is drawn, so a fully specified particle costs the game's
  // random sequence nothing.
  Vec3 from{}, direction{0, 0, 1};
  if (!params.position || !params.velocity) {
    const ParticleShape kind = shape.enabled ? shape.shapeType : ParticleShape::Point;
    switch (kind) {
      case ParticleShape::Point: direction = AnyDirection(); break;
      case ParticleShape::Sphere:
        from = Random::InsideUnitSphere() * shape.radius;
        // At the very centre, as with a radius of 0, there is no outward direction to normalize,
        // so a random one is used.
        direction = Length(from) > 1e-6f ? Normalized(from) : AnyDirection();
        break;
      case ParticleShape::Cone: {
        // A point on the disc; its share of the radius tilts it that share of the angle outward.
        const float phi = Random::Range(0.0f, 2 * kPi);
        // The square root spreads points evenly over the area: a quarter of them fall within half
        // the radius, which holds a quarter of the disc.
        const float share = std::sqrt(Random::Value());
        const Vec3 radial{std::cos(phi), std::sin(phi), 0};
        from = radial * (share * shape.radius);
        if (shape.radius > 0) {
          // With an angle of 30 degrees, a point halfway out is tilted by 15.
          const float tilt = share * shape.angle * kDegToRad;
          direction = radial * std::sin(tilt) + Vec3{0, 0, std::cos(tilt)};
        } else {
          direction = InCone(shape.angle);
        }
        break;
      }
      case ParticleShape::Box:
        // Only the place is random; the direction stays the emitter's +z.
        from = {Random::Range(-0.5f, 0.5f) * shape.boxSize.x, Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                Random::Range(-0.5f, 0.5f) * shape.boxSize.z};
        break;
    }
  }
  Particle p;
  if (params.velocity) {
    p.velocity = *params.velocity;
  } else {
    p.velocity = direction * main.startSpeed.Draw();
    if (main.simulationSpace == ParticleSimulationSpace::World) p.velocity = transform().rotation() * p.velocity;
  }
  if (params.position) {
    p.position = *params.position;
  } else {
    p.position = main.simulationSpace == ParticleSimulationSpace::World
                     ? transform().position() + transform().rotation() * from
                     : from;
  }
  p.startLifetime = params.startLifetime ? *params.startLifetime : main.startLifetime.Draw();
  p.remainingLifetime = p.startLifetime;
  p.startSize = params.startSize ? *params.startSize : main.startSize.Draw();
  p.startColor = params.startColor ? *params.startColor : main.startColor.Draw();
  // The spin only shows; it comes from a hash, not from the game's generator.
  std::uint32_t h = ++serial_ * 2654435761u;
  // Folds high bits into the low 16, the only ones the next line keeps; 0x4000 there is a quarter
  // turn.
  h ^= h >> 15;
  p.rotation = static_cast<float>(h & 0xffffu) / 65536.0f * 2 * kPi;
  // A lifetime of zero or less adds no particle, though its random draws have been made.
  if (p.remainingLifetime > 0) particles_.push_back(p);
}

// Advances the cycle clock by `dt` and emits what falls in that span. With a duration of 5, a
// clock at 4.9 and a step of 0.3, a looping system handles 4.9 to 5 and then 0 to 0.2.
void ParticleSystem::EmitOverTime(float dt) {
  if (!isEmitting()) return;
  // The minimum keeps each wrap moving forward; a duration of zero would loop without end.
  const float duration = std::max(main.duration, 1e-3f);
  // The frame's span of the cycle, split where a looping cycle wraps.
  float start = time_, left = dt;
  while (left > 0 && !cycleOver_) {
    const float end = std::min(duration, start + left);
    if (emission.enabled) {
      emissionDebt_ += std::max(0.0f, emission.rateOverTime) * (end - start);
      // A hair of slack, so that 30 per second over frames of 1/30 s gives one a frame despite
      // rounding.
      const int owed = static_cast<int>(emissionDebt_ + 1e-4f);
      // The fraction is carried over: 10 per second over 0.25 s owes 2.5, emits 2 and keeps 0.5,
      // so the next such frame emits 3. The slack can leave the debt slightly below zero.
      emissionDebt_ -= static_cast<float>(owed);
      Emit(owed);
      for (const ParticleBurst& burst : emission.bursts)
        for (int c = 0; c < std::max(1, burst.cycles); ++c) {
          const float at = burst.time + static_cast<float>(c) * std::max(0.0f, burst.repeatInterval);
          // The span includes its start and excludes its end, so a burst on a frame boundary fires
          // once. One timed at the full duration or later does not fire.
          if (at >= start && at < end) Emit(burst.count);
        }
    }
    left -= end - start;
    if (end < duration) {
      time_ = end;
      break;
    }
    if (!main.looping) {
      time_ = duration;
      cycleOver_ = true;
      break;
    }
    time_ = 0;
    start = 0;
  }
}

// Ages and moves the living, removes the dead, then emits. In this order the dead make room under
// the particle limit first, and new particles are not moved until the next call.
void ParticleSystem::Simulate(float dt, engine::ParticleSystems& host) {
  strikes_.clear();
  const bool world = main.simulationSpace == ParticleSimulationSpace::World;
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  const Quat toLocal = Inverse(rotation);
  // Gravity as this step's change in velocity, turned into the emitter's frame when the particles
  // live there.
  Vec3 pull = host.gravity() * main.gravityModifier * dt;
  if (!world) pull = toLocal * pull;
  const bool collide = collision.enabled;

  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.velocity += pull;
    const Vec3 next = p.position + p.velocity * dt;
    if (!collide) {
      p.position = next;
      continue;
    }
    // The ray is cast in world space, so local positions are converted for it and the result is
    // converted back below.
    const Vec3 from = world ? p.position : origin + rotation * p.position;
    const Vec3 to = world ? next : origin + rotation * next;
    const auto hit = host.Raycast(from, to, collision.collidesWith);
    if (!hit) {
      p.position = next;
      continue;
    }
    const Vec3 velocity = world ? p.velocity : rotation * p.velocity;
    // Records the velocity from before the bounce. The strike stays reported even if the particle
    // dies of it.
    strikes_.push_back({Ref<GameObject>(*hit->gameObject), {hit->point, hit->normal, velocity}});
    // The rest of the frame's travel is dropped: the particle waits at the surface, bounced.
    const float into = Dot(velocity, hit->normal);
    Vec3 bounced = velocity;
    // Only motion into the surface is reflected: a velocity of -4 along the normal with bounce 0.5
    // becomes +2. A bounce of 0 removes that part and leaves the sliding.
    if (into < 0) bounced = velocity - hit->normal * (into * (1 + collision.bounce));
    bounced *= 1 - std::clamp(collision.dampen, 0.0f, 1.0f);
    const Vec3 rest = hit->point + hit->normal * kSurfaceSkin;
    p.position = world ? rest : toLocal * (rest - origin);
    p.velocity = world ? bounced : toLocal * bounced;
    // The loss is a share of the starting lifetime: 0.5 of 4 seconds takes 2 seconds per hit.
    p.remainingLifetime -= collision.lifetimeLoss * p.startLifetime;
    if (Length(bounced) < collision.minKillSpeed) p.remainingLifetime = 0;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

  EmitOverTime(dt);
  // Playback ends once a cycle that does not loop is over and its last particle has gone.
  if (playing_ && cycleOver_ && particles_.empty()) {
    playing_ = false;
    cycleOver_ = false;
  }
}

// Reports strikes from the latest Simulate call only, as each call clears them first. `out` is
// emptied even when nothing matches.
int ParticleSystem::GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const Strike& s : strikes_)
    if (s.object.Get() == &other) out.push_back(s.event);
  return static_cast<int>(out.size());
}

}  // namespace crux
