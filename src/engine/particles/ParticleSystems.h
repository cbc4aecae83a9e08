#pragma once
// The engine side of the particle systems: once a frame, at its start, it moves every live
// particle by the frame's scaled time, asks the physics world where the colliding ones strike,
// and then tells the components of both sides. It also keeps the sprites and the material the
// particles draw with on the renderer's graphics.
//
// Add it after the PhysicsSystem it should collide against; without one particles fly through.

#include <optional>
#include <vector>

#include "common/Vec3.h"
#include "platform/EngineSystem.h"
#include "platform/Graphics.h"
#include "platform/Particles.h"

namespace crux::engine {

class PhysicsSystem;

class ParticleSystems final : public EngineSystem {
 public:
  ParticleSystems() = default;
  ~ParticleSystems() override;

  // The world's gravity that gravityModifier scales.
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g) { gravity_ = g; }

  void OnFrameBegin() override;
  // One frame of `dt` scaled seconds for every enabled system, then the strike notices. Nothing
  // at all for dt <= 0.
  void Simulate(float dt);

  static ParticleSystems* Of(const Component& component);
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);

  // For drawing: the default material and the sprite pictures on `graphics`, made on first use.
  const crux::gfx::Material& DefaultMaterial(crux::gfx::Graphics& graphics);
  crux::gfx::TextureId Sprite(crux::gfx::Graphics& graphics, ParticleSprite sprite);

  // For the systems: where the segment first meets a collider on `layers`.
  struct Hit {
    Vec3 point, normal;
    GameObject* gameObject = nullptr;
  };
  std::optional<Hit> Raycast(Vec3 from, Vec3 to, std::uint32_t layers);

 private:
  void Dispatch();

  Vec3 gravity_{0, -9.81f, 0};
  std::vector<Ref<ParticleSystem>> systems_;
  PhysicsSystem* physics_ = nullptr;  // looked up once per simulated frame
  crux::gfx::Graphics* graphics_ = nullptr;  // what the textures below belong to
  crux::gfx::TextureId sprites_[2];
  std::optional<crux::gfx::Material> material_;
};

// The pictures, RGBA8 rows top first, white with the shape in alpha (soft round) or in alpha and
// a little shading (pebble): the particle's colour tints them.
crux::gfx::Image BuildParticleSprite(ParticleSprite sprite, int size);

}  // namespace crux::engine
