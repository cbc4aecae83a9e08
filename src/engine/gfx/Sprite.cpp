/*
 * Turns a sprite's pixel rectangle into a quad of two triangles, replacing whatever the mesh held.
 */
#include "platform/Sprite.h"

#include <utility>

namespace crux::gfx {

void BuildSpriteMesh(const Sprite& s, TextureSize t, Mesh& mesh, bool flipX, bool flipY, Color color) {
  float w = static_cast<float>(s.width > 0 ? s.width : t.width);
  float h = static_cast<float>(s.height > 0 ? s.height : t.height);
  float tw = static_cast<float>(t.width > 0 ? t.width : 1), th = static_cast<float>(t.height > 0 ? t.height : 1);
  float u0 = static_cast<float>(s.x) / tw, u1 = (static_cast<float>(s.x) + w) / tw;
  // Sprite rows count down from the top while v rises from the foot: y 16 and height 16 in a
  // texture 64 tall give v0 = 0.5, v1 = 0.75.
  float v1 = 1 - static_cast<float>(s.y) / th, v0 = 1 - (static_cast<float>(s.y) + h) / th;
  // Flips swap only uvs; corners and winding stay, so a mirrored sprite still faces front.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  float left = -s.pivot.x * w / s.pixelsPerUnit, bottom = -s.pivot.y * h / s.pixelsPerUnit;
  float right = left + w / s.pixelsPerUnit, top = bottom + h / s.pixelsPerUnit;
  mesh.Clear();
  mesh.vertices = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
  mesh.normals.assign(4, Vec3{0, 0, -1});
  mesh.uv = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  mesh.colors.assign(4, color);
  // Clockwise as seen from -z (the camera's side): front faces.
  mesh.SetTriangles({0, 2, 1, 0, 3, 2});
  mesh.RecalculateBounds();
}

}  // namespace crux::gfx
