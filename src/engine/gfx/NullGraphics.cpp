/*
 * Does the bookkeeping of a graphics device without drawing: a create call checks its input,
 * stores size and format in a slot map and returns the id. Pixel data is measured but not kept. A
 * render texture is two entries, a target in targets_ and the colour texture it points to in
 * textures_. Failures come back as empty ids, false or nullopt.
 */
#include "engine/gfx/NullGraphics.h"

#include "engine/gfx/Png.h"
#include "engine/gfx/ShaderSource.h"

namespace crux::engine::gfx {

using namespace crux::gfx;

TextureId NullGraphics::CreateTexture(const TextureDef& def, std::span<const std::uint8_t> pixels) {
  if (def.width <= 0 || def.height <= 0) return {};
  // Pixels are optional, but when given they must fill the texture exactly: 4 x 2 at 4 bytes a
  // texel takes 32 bytes.
  if (!pixels.empty() && pixels.size() != static_cast<std::size_t>(def.width) * def.height * BytesPerTexel(def.format))
    return {};
  return textures_.Insert({{def.width, def.height}, def.format});
}

TextureId NullGraphics::LoadTexture(const std::string& path, const TextureDef& def) {
  // The picture is really decoded, so a missing or damaged file fails in a headless run too.
  auto image = LoadPng(path);
  if (!image) return {};
  TextureDef d = def;
  // The file decides the size; the rest of the definition stays the caller's.
  d.width = image->width;
  d.height = image->height;
  return CreateTexture(d);
}

bool NullGraphics::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                                 std::span<const std::uint8_t> pixels) {
  const Texture* t = textures_.Get(texture);
  // The rectangle must lie wholly inside the texture and the data must match it exactly. Nothing
  // is stored; only the verdict is returned.
  return t && x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= t->size.width &&
         y + height <= t->size.height &&
         pixels.size() == static_cast<std::size_t>(width) * height * BytesPerTexel(t->format);
}

std::optional<TextureSize> NullGraphics::GetTextureSize(TextureId texture) const {
  const Texture* t = textures_.Get(texture);
  if (!t) return std::nullopt;
  return t->size;
}

RenderTextureId NullGraphics::CreateRenderTexture(const RenderTextureDef& def) {
  // CreateTexture also checks the size, so a zero or negative one ends in an empty id.
  TextureId color = CreateTexture({.width = def.width, .height = def.height});
  if (!color) return {};
  return targets_.Insert({color, {def.width, def.height}});
}

void NullGraphics::DestroyRenderTexture(RenderTextureId target) {
  // The colour texture belongs to the target and has to go with it.
  if (auto t = targets_.Take(target)) textures_.Erase(t->color);
}

TextureId NullGraphics::ColorTexture(RenderTextureId target) const {
  const Target* t = targets_.Get(target);
  return t ? t->color : TextureId{};
}

std::optional<TextureSize> NullGraphics::GetRenderTextureSize(RenderTextureId target) const {
  const Target* t = targets_.Get(target);
  if (!t) return std::nullopt;
  return t->size;
}

RenderTextureId NullGraphics::AcquireTemporary(int width, int height, bool depth) {
  // There is no pool: each call creates a target, which ReleaseTemporary destroys again.
  return CreateRenderTexture({.width = width, .height = height, .depth = depth});
}

ShaderId NullGraphics::FindShader(std::string_view name) {
  // A known name gives the same id again. A name without a source is not remembered, so the next
  // call tries to load it afresh.
  if (auto it = shaderByName_.find(std::string(name)); it != shaderByName_.end()) return it->second;
  if (!LoadShaderSource(name)) return {};
  ShaderId id = shaders_.Insert(std::string(name));
  shaderByName_[std::string(name)] = id;
  return id;
}

std::optional<Image> NullGraphics::ReadPixels(RenderTarget target) {
  auto size = TargetSize(target);
  if (!size) return std::nullopt;
  return Image{size->width, size->height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(size->width) * size->height * 4, 0)};
}

}  // namespace crux::engine::gfx
