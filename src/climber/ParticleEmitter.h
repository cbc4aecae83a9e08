#pragma once
// The climb's particle effects on the engine's particle systems: an Emitter that drives the
// ParticleSystem on its own object (or the one it is pointed at). The climb gives positions and
// velocities in the world; a system that simulates in its own space gets them turned into it.

#include <memory>
#include <vector>

#include "climber/Emitter.h"
#include "platform/Particles.h"
#include "platform/Ref.h"

namespace crux {

class ParticleEmitter final : public Emitter {
 public:
  // None: the ParticleSystem on this object.
  Ref<ParticleSystem> system;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleEmitter>(*this); }
  void VisitRefs(RefVisitor& v) override { v(system); }

  void Emit(int count) override;
  void Emit(const EmitParams& params, int count) override;
  void Play() override;
  int GetCollisionEvents(const GameObject& other, std::vector<EmitterCollision>& out) const override;

 private:
  ParticleSystem* System() const;
  mutable std::vector<ParticleCollisionEvent> events_;
};

}  // namespace crux
