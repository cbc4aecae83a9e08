/*
 * Answers a particle strike by asking the base emitter for its contact points and having the
 * debris emitter throw chips from each one. Both emitters must be set, otherwise nothing happens
 * and the stored events stay as they were.
 */
#include "climber/ParticlesCollision.h"

#include "common/Random.h"

namespace crux {

void ParticlesCollision::OnParticleCollision(GameObject& other) {
  Emitter* debris = collisionParticle.Get();
  Emitter* base = baseParticle.Get();
  if (!debris || !base) return;
  base->GetCollisionEvents(other, collisionEvents);
  for (const EmitterCollision& e : collisionEvents) EmitHit(*debris, e.intersection);
}

void ParticlesCollision::EmitHit(Emitter& p, Vec3 pos) {
  const int n = Random::Range(2, 4);
  for (int i = 0; i < n; ++i) {
    // The vertical speed is positive, so chips start upward while x and z scatter to both sides.
    const float vy = Random::Range(1.0f, 3.0f);
    const float vz = Random::Range(-2.0f, 2.0f);
    const float vx = Random::Range(-2.0f, 2.0f);
    const float size = Random::Range(0.05f, 0.1f);
    p.Emit(EmitParams{.position = pos,
                      .velocity = Vec3{vx, vy, vz},
                      .startLifetime = 0.75f,
                      .startSize = size,
                      .startColor = color.ToColor()},
           1);
  }
}

}  // namespace crux
