#pragma once
// A sprite: a rectangle of a texture shown as a quad in the world, sized by pixels per unit.

#include "platform/Mesh.h"
#include "platform/Texture.h"

namespace crux::gfx {

struct Sprite {
  TextureId texture;
  // The picture's rectangle inside the texture, in pixels from the top left; empty means all.
  int x = 0, y = 0, width = 0, height = 0;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 over the rectangle, from the lower left
  float pixelsPerUnit = 100;
};

// The sprite's quad for a texture of `textureSize`: two triangles facing -z (the camera), uvs
// covering the rectangle, optionally mirrored.
void BuildSpriteMesh(const Sprite& sprite, TextureSize textureSize, Mesh& mesh, bool flipX = false, bool flipY = false,
                     Color color = {});

}  // namespace crux::gfx
