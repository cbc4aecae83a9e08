#pragma once
// A picture in the world: a sprite's quad, tinted and optionally mirrored, drawn see-through.

#include "platform/Renderer.h"
#include "platform/Sprite.h"

namespace crux {

// Which point of a sprite its distance from the camera is measured at, for see-through sorting.
enum class SpriteSortPoint { Center, Pivot };

class SpriteRenderer : public Renderer {
 public:
  gfx::Sprite sprite;
  gfx::Color color{};
  bool flipX = false;
  bool flipY = false;
  // None: the unlit see-through sprite material.
  gfx::MaterialRef sharedMaterial;
  SpriteSortPoint spriteSortPoint = SpriteSortPoint::Center;

  // Needs the texture's size to place the quad; the render system passes it.
  void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) override;
  void SetTextureSize(gfx::TextureSize size) { textureSize_ = size; }
  // Empty until the render system has seen the texture.
  gfx::TextureSize textureSize() const { return textureSize_; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }

 private:
  gfx::Mesh quad_;
  gfx::Material tinted_;
  gfx::TextureSize textureSize_;
  // What the quad was built from.
  gfx::Sprite builtSprite_;
  gfx::TextureSize builtSize_;
  bool builtFlipX_ = false, builtFlipY_ = false, built_ = false;
};

}  // namespace crux
