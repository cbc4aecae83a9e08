#pragma once
// Throws a few white chips of debris wherever the particles of an effect strike something.

#include <vector>

#include "climber/Emitter.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class ParticlesCollision : public Behaviour<ParticlesCollision> {
 public:
  static constexpr Color32 color{255, 255, 255, 255};
  Ref<Emitter> collisionParticle;
  Ref<Emitter> baseParticle;

  void VisitRefs(RefVisitor& v) override { v(collisionParticle, baseParticle); }
  const std::vector<EmitterCollision>& events() const { return collisionEvents; }

 protected:
  void OnParticleCollision(GameObject& other) override;

 private:
  void EmitHit(Emitter& p, Vec3 pos);
  std::vector<EmitterCollision> collisionEvents;
};

}  // namespace crux
