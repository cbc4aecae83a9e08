#include "engine/particles/ParticleSystems.h"

#include <algorithm>

#include "engine/physics/PhysicsSystem.h"
#include "platform/Engine.h"

namespace crux::engine {

ParticleSystems::~ParticleSystems() = default;

ParticleSystems* ParticleSystems::Of(const Component& component) {
  return component.engine().GetSystem<ParticleSystems>();
}

void ParticleSystems::Register(ParticleSystem& system) {
  for (const Ref<ParticleSystem>& r : systems_)
    if (r.Get() == &system) return;
  systems_.emplace_back(system);
}

void ParticleSystems::Unregister(ParticleSystem& system) {
  std::erase_if(systems_, [&](const Ref<ParticleSystem>& r) { return !r || r.Get() == &system; });
}

void ParticleSystems::OnFrameBegin() { Simulate(engine().time().deltaTime()); }

void ParticleSystems::Simulate(float dt) {
  if (!(dt > 0)) return;
  physics_ = engine().GetSystem<PhysicsSystem>();
  std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
  // A copy: a system switched on or off by a notice takes effect next frame.
  const std::vector<Ref<ParticleSystem>> systems = systems_;
  for (const Ref<ParticleSystem>& r : systems)
    if (ParticleSystem* s = r.Get(); s && s->isActiveAndEnabled()) s->Simulate(dt, *this);
  Dispatch();
}

std::optional<ParticleSystems::Hit> ParticleSystems::Raycast(Vec3 from, Vec3 to, std::uint32_t layers) {
  if (!physics_) return std::nullopt;
  const auto hit = physics_->Raycast(from, to, layers);
  if (!hit) return std::nullopt;
  return Hit{hit->point, hit->normal, hit->gameObject};
}

void ParticleSystems::Dispatch() {
  // Handlers may emit, destroy or switch things off: every side is held by a Ref and checked
  // again before each call.
  const std::vector<Ref<ParticleSystem>> systems = systems_;
  for (const Ref<ParticleSystem>& r : systems) {
    ParticleSystem* s = r.Get();
    if (!s || !s->collision.sendCollisionMessages || s->strikes_.empty()) continue;
    // Each struck object once, in the order it was first struck.
    std::vector<Ref<GameObject>> struck;
    for (const ParticleSystem::Strike& strike : s->strikes_)
      if (std::none_of(struck.begin(), struck.end(), [&](const Ref<GameObject>& o) { return o == strike.object; }))
        struck.push_back(strike.object);
    const Ref<GameObject> emitter(s->gameObject());
    for (const Ref<GameObject>& target : struck) {
      GameObject* object = target.Get();
      GameObject* own = emitter.Get();
      if (!object || !own) continue;
      object->SendParticleCollision(*own);
      if (object != own)
        if (GameObject* still = emitter.Get(); still && target.Get()) still->SendParticleCollision(*target.Get());
    }
  }
}

}  // namespace crux::engine
