/*
 * Implements the Graphics interface on plain tables, so code that creates, measures and releases
 * resources runs unchanged. Three slot maps hand out the ids, and size queries answer from the
 * stored entries. Targets lean on textures, so the two tables have to be changed together. A
 * shader is no more than its name, found by id in one table and by name in another.
 */
#pragma once
// Graphics without a GPU, for headless runs: resources exist with their sizes, passes draw
// nothing, and a target reads back as transparent black.

#include <string>
#include <unordered_map>

#include "common/SlotMap.h"
#include "platform/Graphics.h"

namespace crux::engine::gfx {

class NullGraphics final : public crux::gfx::Graphics {
 public:
  // The screen keeps this size for the object's whole life.
  explicit NullGraphics(crux::gfx::TextureSize screen = {540, 960}) : screen_(screen) {}

  crux::gfx::TextureSize ScreenSize() const override { return screen_; }
  // With false here, RenderSystem::Render skips its scaled scene target, and cameras draw straight
  // to the screen.
  bool SupportsImageEffects() override { return false; }

  crux::gfx::TextureId CreateTexture(const crux::gfx::TextureDef& def,
                                     std::span<const std::uint8_t> pixels = {}) override;
  crux::gfx::TextureId LoadTexture(const std::string& path, const crux::gfx::TextureDef& def = {}) override;
  bool UpdateTexture(crux::gfx::TextureId texture, int x, int y, int width, int height,
                     std::span<const std::uint8_t> pixels) override;
  void DestroyTexture(crux::gfx::TextureId texture) override { textures_.Erase(texture); }
  std::optional<crux::gfx::TextureSize> GetTextureSize(crux::gfx::TextureId texture) const override;

  crux::gfx::RenderTextureId CreateRenderTexture(const crux::gfx::RenderTextureDef& def) override;
  void DestroyRenderTexture(crux::gfx::RenderTextureId target) override;
  crux::gfx::TextureId ColorTexture(crux::gfx::RenderTextureId target) const override;
  std::optional<crux::gfx::TextureSize> GetRenderTextureSize(crux::gfx::RenderTextureId target) const override;
  crux::gfx::RenderTextureId AcquireTemporary(int width, int height, bool depth) override;
  // A temporary is an ordinary render texture here, so releasing it ends its id and its colour
  // texture's.
  void ReleaseTemporary(crux::gfx::RenderTextureId target) override { DestroyRenderTexture(target); }

  crux::gfx::ShaderId FindShader(std::string_view name) override;

  // Neither pass looks at its arguments, so a chain of effects can run to its end without
  // producing a picture.
  void Render(const crux::gfx::CameraView&, const crux::gfx::DrawList&, crux::gfx::RenderTarget) override {}
  void Blit(crux::gfx::TextureId, crux::gfx::RenderTarget, const crux::gfx::Material*) override {}
  std::optional<crux::gfx::Image> ReadPixels(crux::gfx::RenderTarget target) override;

 private:
  // What UpdateTexture needs to judge an upload: the size bounds the rectangle and the format
  // gives the bytes per texel.
  struct Texture {
    crux::gfx::TextureSize size;
    crux::gfx::TextureFormat format;
  };
  // Owns color, an entry of textures_. The size is repeated here so it can be answered without a
  // second lookup.
  struct Target {
    crux::gfx::TextureId color;
    crux::gfx::TextureSize size;
  };
  crux::gfx::TextureSize screen_;
  SlotMap<Texture, crux::gfx::TextureId> textures_;
  SlotMap<Target, crux::gfx::RenderTextureId> targets_;
  SlotMap<std::string, crux::gfx::ShaderId> shaders_;
  // Filled only once a shader's source has loaded, and keeps one id per name.
  std::unordered_map<std::string, crux::gfx::ShaderId> shaderByName_;
};

}  // namespace crux::engine::gfx
