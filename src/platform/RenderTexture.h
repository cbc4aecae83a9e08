#pragma once
// An off-screen target a camera renders into: a colour texture, and a depth buffer when asked.

#include "platform/Texture.h"

namespace crux::gfx {

using RenderTextureId = Handle<struct RenderTextureTag>;

struct RenderTextureDef {
  int width = 0;
  int height = 0;
  bool depth = true;
  TextureFilter filter = TextureFilter::Linear;
};

// Where a pass draws: an off-screen target, or the screen when the id is zero.
struct RenderTarget {
  RenderTextureId texture;
  bool IsScreen() const { return !texture; }
};

}  // namespace crux::gfx
