#include "platform/PolygonCollider2D.h"

#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"

namespace crux {

void PolygonCollider2D::Awake() {
  if (!points.empty()) return;
  const SpriteRenderer* picture = GetComponent<SpriteRenderer>();
  if (!picture) return;
  const gfx::Sprite& sprite = picture->sprite;
  const gfx::TextureSize texture = picture->textureSize();
  if ((sprite.width <= 0 && texture.width <= 0) || (sprite.height <= 0 && texture.height <= 0)) return;
  // The quad the picture is drawn on, unmirrored: its corners run counter-clockwise.
  gfx::Mesh quad;
  gfx::BuildSpriteMesh(sprite, texture, quad);
  for (const Vec3& corner : quad.vertices) points.push_back({corner.x, corner.y});
}

}  // namespace crux
