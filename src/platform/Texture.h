#pragma once
// Textures cross into the game as typed handles with a generation: a destroyed texture's handle
// reads as gone and is never confused with a later one in the same slot. Zero means none.

#include <cstdint>

namespace crux::gfx {

template <typename Tag>
struct Handle {
  std::uint32_t value = 0;  // low 20 bits: slot, high 12 bits: generation
  explicit operator bool() const { return value != 0; }
  friend bool operator==(Handle, Handle) = default;
};

using TextureId = Handle<struct TextureTag>;

enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Clamp, Repeat };
// Alpha8 keeps one byte a texel and samples as white with that alpha: text coverage at a
// quarter of the memory of RGBA.
enum class TextureFormat { Rgba8, Alpha8 };

constexpr int BytesPerTexel(TextureFormat format) { return format == TextureFormat::Alpha8 ? 1 : 4; }

struct TextureDef {
  int width = 0;
  int height = 0;
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  TextureFormat format = TextureFormat::Rgba8;
  // For a mipmapped picture: the largest size it is drawn at on this screen, as a share of its
  // own. At a half or less its finest level is never sampled, and is not kept; such a texture
  // takes no updates.
  float drawnAtMost = 1;
};

struct TextureSize {
  int width = 0;
  int height = 0;
};

}  // namespace crux::gfx
