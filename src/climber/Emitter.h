#pragma once
// What the climb needs of a particle effect: emit from where its object stands (moving the
// emitter is moving its object), play it, and read where its particles struck an object. The
// climber's components hold emitters through this, so they do not depend on how particles are
// simulated; an adapter component puts it over the engine's particle system.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/Vec3.h"
#include "platform/Component.h"
#include "platform/GfxMath.h"

namespace crux {

// An 8-bit colour as content writes it.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  gfx::Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  friend bool operator==(Color32, Color32) = default;
};

// What one emitted particle takes from the caller; the rest comes from the effect's own settings.
struct EmitParams {
  std::optional<Vec3> position;
  std::optional<Vec3> velocity;
  std::optional<float> startLifetime;
  std::optional<float> startSize;
  std::optional<gfx::Color> startColor;
};

// One strike of a particle on a collider.
struct EmitterCollision {
  Vec3 intersection;
  Vec3 normal;
  Vec3 velocity;
};

class Emitter : public Component {
 public:
  virtual void Emit(int count) = 0;
  virtual void Emit(const EmitParams& params, int count) = 0;
  virtual void Play() = 0;
  // The strikes on `other` in the last simulated frame; `out` is overwritten. Returns their number.
  virtual int GetCollisionEvents(const GameObject& other, std::vector<EmitterCollision>& out) const = 0;

  // Puts the emitter (its object) at a world position.
  void MoveTo(Vec3 position) { transform().SetPosition(position); }

 protected:
  Emitter() = default;
  Emitter(const Emitter&) = default;
};

}  // namespace crux
