/*
 * Forwards emission, playback and collision queries to one particle system, found anew through
 * System() on each call. When there is none, emitting and playing do nothing and the collision
 * query returns 0.
 */
#include "climber/ParticleEmitter.h"

#include "common/Quat.h"

namespace crux {

ParticleSystem* ParticleEmitter::System() const {
  if (ParticleSystem* s = system.Get()) return s;
  return GetComponent<ParticleSystem>();
}

void ParticleEmitter::Emit(int count) {
  if (ParticleSystem* s = System()) s->Emit(count);
}

void ParticleEmitter::Emit(const EmitParams& params, int count) {
  ParticleSystem* s = System();
  if (!s) return;
  ParticleSystem::EmitParams p{
      .startLifetime = params.startLifetime, .startSize = params.startSize, .startColor = params.startColor};
  const bool world = s->main.simulationSpace == ParticleSimulationSpace::World;
  const Quat toLocal = Inverse(s->transform().rotation());
  // A position is taken relative to the system's origin and then turned back by its rotation; a
  // velocity is a direction, so it is only turned. With an unrotated system at x = 10, world x =
  // 12 becomes local x = 2.
  if (params.position) p.position = world ? *params.position : toLocal * (*params.position - s->transform().position());
  if (params.velocity) p.velocity = world ? *params.velocity : toLocal * *params.velocity;
  s->Emit(p, count);
}

void ParticleEmitter::Play() {
  if (ParticleSystem* s = System()) s->Play();
}

int ParticleEmitter::GetCollisionEvents(const GameObject& other, std::vector<EmitterCollision>& out) const {
  // Emptied before the system check, so a caller reusing its vector never reads old hits.
  out.clear();
  ParticleSystem* s = System();
  if (!s) return 0;
  s->GetCollisionEvents(other, events_);
  out.reserve(events_.size());
  for (const ParticleCollisionEvent& e : events_)
    out.push_back({.intersection = e.intersection, .normal = e.normal, .velocity = e.velocity});
  return static_cast<int>(out.size());
}

}  // namespace crux
