// Emission, playback and motion of particle systems in a running headless scene.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ParticleTestKit.h"
#include "common/Math.h"
#include "common/Random.h"

namespace crux::testing {
namespace {

using gfx::Color;

TEST(ParticleSystem, EmitGivesThatManyLiveParticlesUpToTheMaximum) {
  ParticleWorld w;
  ParticleSystem* p = nullptr;
  // The reference passed to the builder is kept as a pointer, which the test uses after Load
  // returns. Load also runs one frame, so the scene is already live when Emit is called.
  w.Load([&](Scene& s) { p = &QuietEmitter(s); });
  p->Emit(3);
  EXPECT_EQ(p->particleCount(), 3);
  w.Frames(2);
  EXPECT_EQ(p->particleCount(), 3) << "they live on by their lifetime";
  EXPECT_FALSE(p->isPlaying()) << "emitting does not start playback";

  // Three are alive when the limit drops to 5, so of the ten asked for just two fit. The request
  // is cut to the free room rather than refused whole, and a negative count then changes nothing.
  p->main.maxParticles = 5;
  p->Emit(10);
  EXPECT_EQ(p->particleCount(), 5);
  p->Emit(-2);
  EXPECT_EQ(p->particleCount(), 5);
}

TEST(ParticleSystem, EmitParamsOverrideTheModulesAndDrawNothingForWhatTheyFix) {
  ParticleWorld w;
  ParticleSystem* p = nullptr;
  w.Load([&](Scene& s) {
    p = &QuietEmitter(s, {1, 2, 3});
    p->main.startLifetime = {2, 4};
    p->main.startSpeed = {1, 3};
    p->main.startSize = {0.5f, 1.5f};
    p->main.startColor = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    // A box of zero size adds no offset to the emitter's place, so the position drawn from the
    // shape can be compared exactly at the end of the test.
    p->shape.shapeType = ParticleShape::Box;
    p->shape.boxSize = {0, 0, 0};
  });

  // The whole generator state is compared, not one later draw. A module that drew a value and then
  // threw it away in favour of the given one would still move the state and fail here.
  Random::Seed(7);
  const Random::State before = Random::GetState();
  p->Emit({.position = Vec3{4, 5, 6},
           .velocity = Vec3{0, 2, 0},
           .startLifetime = 0.75f,
           .startSize = 0.08f,
           .startColor = Color{1, 1, 1, 1}},
          1);
  EXPECT_EQ(Random::GetState(), before) << "a fully given particle leaves the game's random sequence alone";
  const Particle& full = p->particles()[0];
  EXPECT_EQ(full.position, (Vec3{4, 5, 6}));
  EXPECT_EQ(full.velocity, (Vec3{0, 2, 0}));
  EXPECT_EQ(full.startLifetime, 0.75f);
  EXPECT_EQ(full.remainingLifetime, 0.75f);
  EXPECT_EQ(full.startSize, 0.08f);
  EXPECT_EQ(full.startColor, (Color{1, 1, 1, 1}));

  // Only the position given: the rest comes from the modules, drawn within their ranges.
  p->Emit({.position = Vec3{0, 0, 0}}, 1);
  // Looked up again by index after the second Emit; the earlier reference is not read past this
  // point, so the test does not depend on where the particles are stored.
  const Particle& part = p->particles()[1];
  EXPECT_EQ(part.position, (Vec3{0, 0, 0}));
  EXPECT_EQ(part.velocity.x, 0);
  EXPECT_EQ(part.velocity.y, 0);
  EXPECT_GE(part.velocity.z, 1) << "a box emits along +z at the start speed";
  EXPECT_LE(part.velocity.z, 3);
  EXPECT_GE(part.startLifetime, 2);
  EXPECT_LE(part.startLifetime, 4);
  EXPECT_GE(part.startSize, 0.5f);
  EXPECT_LE(part.startSize, 1.5f);
  // Blending red to blue by one factor t gives (1 - t, 0, t): t = 0.25 gives red 0.75 and blue
  // 0.25, and the sum stays 1. Separate draws for the channels would break that sum.
  EXPECT_EQ(part.startColor.g, 0);
  EXPECT_NEAR(part.startColor.r + part.startColor.b, 1, 1e-5f) << "one draw between the two colours";

  // Nothing given: the emitter's own place.
  p->Emit(1);
  EXPECT_EQ(p->particles()[2].position, (Vec3{1, 2, 3}));
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleWorld w;
  ParticleSystem* p = nullptr;
  w.Load([&](Scene& s) { p = &QuietEmitter(s); });
  p->Emit({.startLifetime = 0.5f}, 2);
  p->Emit({.startLifetime = 2}, 1);
  // The checks sit at 14 and 16 frames, either side of the 0.5 s lifetime. At 15 frames the age is
  // 0.5 s up to rounding, so a check there would hang on the last bits of the sum.
  w.Frames(14);  // 0.467 s
  EXPECT_EQ(p->particleCount(), 3);
  EXPECT_NEAR(p->particles()[0].remainingLifetime, 0.5f - 14 * kFrame, 1e-4f);
  w.Frames(2);  // 0.533 s
  ASSERT_EQ(p->particleCount(), 1);
  // Index 0 held a short-lived particle before. Now it must be the 2 s one, so the dead are taken
  // out of the list rather than left in it as gaps.
  EXPECT_EQ(p->particles()[0].startLifetime, 2);
}

TEST(ParticleSystem, GravityPullsDownAndTimeScaleZeroFreezesEverything) {
  ParticleWorld w;
  ParticleSystem* p = nullptr;
  w.Load([&](Scene& s) {
    p = &QuietEmitter(s);
    p->main.gravityModifier = 2;
  });
  p->Emit({.position = Vec3{0, 10, 0}, .velocity = Vec3{1, 0, 0}, .startLifetime = 10}, 1);
  w.Frames(15);  // 0.5 s
  // A copy, not a reference: the later frames change the live particle, and this has to keep its
  // state at 0.5 s for the comparisons below.
  Particle moved = p->particles()[0];
  EXPECT_NEAR(moved.velocity.y, -2 * 9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(moved.velocity.x, 1, 1e-6f);
  EXPECT_NEAR(moved.position.x, 0.5f, 1e-4f);
  // The exact fall is 0.5 * 19.62 * 0.25 = 2.45, but stepping frame by frame gives 2.62 if the
  // velocity is updated first and 2.29 if the position is. The factor 0.9 puts the bound at 2.21,
  // which either order passes.
  EXPECT_LT(moved.position.y, 10 - 0.5f * 2 * 9.81f * 0.25f * 0.9f) << "about g t^2 / 2 down";

  // Thirty frames still run, with no time passing in them, so the values must be equal to the bit
  // and not merely near.
  w.host.engine().time().SetTimeScale(0);
  w.Frames(30);
  const Particle& frozen = p->particles()[0];
  EXPECT_EQ(frozen.position, moved.position);
  EXPECT_EQ(frozen.velocity, moved.velocity);
  EXPECT_EQ(frozen.remainingLifetime, moved.remainingLifetime);

  w.host.engine().time().SetTimeScale(1);
  w.Frames(1);
  EXPECT_LT(p->particles()[0].position.y, moved.position.y);
}

TEST(ParticleSystem, RateAndBurstsEmitWhilePlayingAndAOneShotEnds) {
  ParticleWorld w;
  ParticleSystem* looping = nullptr;
  ParticleSystem* once = nullptr;
  w.Load([&](Scene& s) {
    looping = &QuietEmitter(s, {}, "Looping");
    looping->main.duration = 1;
    // Longer than the test runs, so none of these die and the live count equals the total emitted.
    looping->main.startLifetime = 100;
    looping->emission.rateOverTime = 30;
    looping->emission.bursts = {{.time = 0.5f, .count = 7}};
    once = &QuietEmitter(s, {}, "Once");
    once->main.looping = false;
    once->main.duration = 1;
    // The bursts come at 0 and 0.5 s, so they die at about 1.8 and 2.3 s. The checks at 2 s and
    // 2.5 s fall after the first death and after the second.
    once->main.startLifetime = 1.8f;
    once->emission.bursts = {{.time = 0, .count = 5, .cycles = 2, .repeatInterval = 0.5f}};
  });
  // Playback starts after Load has run its frame, so that frame adds nothing and the counts below
  // start from zero.
  looping->Play();
  once->Play();
  EXPECT_TRUE(once->isPlaying());
  w.Frames(1);
  EXPECT_EQ(once->particleCount(), 5) << "the first burst comes with the first frame";
  w.Frames(29);  // 1 s in all: one cycle
  // At 30 a second and 30 frames a second the rate gives one particle a frame; the burst at 0.5 s
  // adds its 7.
  EXPECT_EQ(looping->particleCount(), 30 + 7);
  EXPECT_EQ(once->particleCount(), 10);
  w.Frames(30);  // the second cycle repeats the burst; the one-shot is past its duration
  EXPECT_EQ(looping->particleCount(), 60 + 14);
  EXPECT_FALSE(once->isEmitting());
  EXPECT_EQ(once->particleCount(), 5) << "the first burst has died, the second lives";
  EXPECT_TRUE(once->isPlaying()) << "until its last particle dies";
  w.Frames(15);
  EXPECT_EQ(once->particleCount(), 0);
  EXPECT_FALSE(once->isPlaying());

  once->Play();
  w.Frames(1);
  EXPECT_EQ(once->particleCount(), 5) << "a finished one-shot plays again";
}

TEST(ParticleSystem, StopEndsTheEmissionAndMayClear) {
  ParticleWorld w;
  ParticleSystem* p = nullptr;
  w.Load([&](Scene& s) {
    p = &QuietEmitter(s);
    p->main.playOnAwake = true;
    p->main.startLifetime = 100;
    p->emission.rateOverTime = 30;
  });
  w.Frames(9);
  EXPECT_TRUE(p->isPlaying()) << "played on awake";
  // Nine frames here and the one inside Load make ten, at one particle a frame.
  EXPECT_EQ(p->particleCount(), 10);
  p->Stop();
  w.Frames(10);
  // Stop ends playback even with ten particles alive, unlike a one-shot that runs out, which
  // counts as playing until its last particle is gone.
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 10) << "the live ones go on";
  p->Stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, MovingTheEmitterCarriesLocalParticlesButNotWorldOnes) {
  ParticleWorld w;
  ParticleSystem* local = nullptr;
  ParticleSystem* world = nullptr;
  w.Load([&](Scene& s) {
    local = &QuietEmitter(s, {}, "Local");
    local->main.simulationSpace = ParticleSimulationSpace::Local;
    world = &QuietEmitter(s, {}, "World");
  });
  local->Emit({.position = Vec3{}, .velocity = Vec3{}}, 1);
  world->Emit({.position = Vec3{}, .velocity = Vec3{}}, 1);
  // Both particles were emitted while the emitters stood at the origin, so the move alone tells
  // the two spaces apart. The rotation does not shift the local particle, which sits on the pivot.
  local->transform().SetPosition({3, 0, 0});
  world->transform().SetPosition({3, 0, 0});
  local->transform().SetRotation(Quat::Euler(0, 0, 90));
  w.Frames(1);
  EXPECT_EQ(local->WorldPosition(local->particles()[0]), (Vec3{3, 0, 0}));
  EXPECT_EQ(world->WorldPosition(world->particles()[0]), (Vec3{0, 0, 0}));

  // A local particle's velocity turns with the emitter.
  local->Emit({.position = Vec3{}, .velocity = Vec3{1, 0, 0}}, 1);
  // The emitter is turned 90 degrees about z, so its local +x points along world +y. Three frames
  // at speed 1 carry the particle 0.1 up from the emitter at x = 3.
  w.Frames(3);
  const Vec3 at = local->WorldPosition(local->particles()[1]);
  EXPECT_NEAR(at.x, 3, 1e-4f);
  EXPECT_NEAR(at.y, 0.1f, 1e-4f);
}

TEST(ParticleSystem, ShapesPlaceAndAimTheirParticles) {
  struct Case {
    ParticleShape shape;
    // Checks one particle emitted from the origin with speed 1.
    bool (*fits)(const Particle& p);
  };
  const Case cases[] = {
      {ParticleShape::Point,
       [](const Particle& p) { return Length(p.position) == 0 && std::fabs(Length(p.velocity) - 1) < 1e-4f; }},
      {ParticleShape::Sphere,
       [](const Particle& p) {
         // Inside radius 2, flying straight out.
         return Length(p.position) <= 2 + 1e-4f && Dot(Normalized(p.position), p.velocity) > 0.999f;
       }},
      {ParticleShape::Cone,
       [](const Particle& p) {
         // On the disc of radius 2 across z, at most 30 degrees off +z.
         return std::fabs(p.position.z) < 1e-6f && Length(p.position) <= 2 + 1e-4f &&
                p.velocity.z >= std::cos(30 * kDegToRad) - 1e-4f;
       }},
      {ParticleShape::Box,
       [](const Particle& p) {
         return std::fabs(p.position.x) <= 0.5f && std::fabs(p.position.y) <= 1 && std::fabs(p.position.z) <= 1.5f &&
                p.velocity == Vec3{0, 0, 1};
       }},
  };
  // Each shape gets a world of its own, and the particles are checked before another frame runs,
  // so positions and velocities are still as emitted. The box's limits are half of its size (1, 2,
  // 3).
  for (const Case& c : cases) {
    ParticleWorld w;
    ParticleSystem* p = nullptr;
    w.Load([&](Scene& s) {
      p = &QuietEmitter(s);
      p->main.startSpeed = 1;
      p->shape.shapeType = c.shape;
      p->shape.radius = 2;
      p->shape.angle = 30;
      p->shape.boxSize = {1, 2, 3};
    });
    p->Emit(200);
    int fit = 0;
    for (const Particle& particle : p->particles()) fit += c.fits(particle);
    EXPECT_EQ(fit, 200) << "shape " << static_cast<int>(c.shape);
    // Not all in one place: the shape spreads them.
    float spread = 0;
    // Velocity and position differences are added, because a shape may vary just one of them: a
    // point spreads directions alone, a box positions alone.
    for (const Particle& particle : p->particles())
      spread = std::max(spread, Length(particle.velocity - p->particles()[0].velocity) +
                                    Length(particle.position - p->particles()[0].position));
    EXPECT_GT(spread, 0.2f) << "shape " << static_cast<int>(c.shape);
  }
}

TEST(ParticleSystem, TheSameSeedRepeatsARunAndAnotherDiffers) {
  const auto run = [](std::uint64_t seed) {
    // Seeded before the world is built: the emitter plays on awake, so the frame inside Load
    // already emits and draws random values.
    Random::Seed(seed);
    ParticleWorld w;
    ParticleSystem* p = nullptr;
    w.Load([&](Scene& s) {
      p = &QuietEmitter(s);
      p->main.playOnAwake = true;
      p->main.startLifetime = {0.5f, 2};
      p->main.startSpeed = {1, 4};
      p->main.startSize = {0.1f, 0.3f};
      p->main.gravityModifier = 1;
      p->shape.shapeType = ParticleShape::Sphere;
      p->emission.rateOverTime = 40;
    });
    w.Frames(40);
    // Copied out, since the world and its particles are destroyed when the lambda returns.
    return std::vector<Particle>(p->particles().begin(), p->particles().end());
  };
  const auto same = [](const std::vector<Particle>& a, const std::vector<Particle>& b) {
    // Comes first because the loop indexes b by the length of a. The fields are then compared
    // without a tolerance, as a repeated run has to match exactly.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!(a[i].position == b[i].position) || !(a[i].velocity == b[i].velocity) ||
          a[i].remainingLifetime != b[i].remainingLifetime || a[i].startSize != b[i].startSize)
        return false;
    return true;
  };
  const auto first = run(11);
  // Two empty runs would compare as equal, so the run must hold enough particles for the
  // comparisons below to mean something.
  ASSERT_GT(first.size(), 20u);
  EXPECT_TRUE(same(first, run(11)));
  EXPECT_FALSE(same(first, run(12)));
}

}  // namespace
}  // namespace crux::testing
