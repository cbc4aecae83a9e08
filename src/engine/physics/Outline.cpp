#include "engine/physics/Outline.h"

#include <algorithm>
#include <utility>

#include "common/Polygon.h"

namespace crux::physics {
namespace {

// The shared triangulation's ears in the order and winding they were clipped in: counter-clockwise.
// Only a finished triangulation holds n - 2 triangles, and only a finished one comes back reversed.
std::vector<int> EarsAsClipped(const std::vector<Vec2>& outline) {
  std::vector<int> tri = Triangulate(outline);
  if (outline.size() >= 3 && tri.size() == 3 * (outline.size() - 2)) std::reverse(tri.begin(), tri.end());
  return tri;
}

}  // namespace

std::vector<std::uint32_t> TriangulateOutline(const std::vector<Vec2>& outline) {
  const std::vector<int> tri = EarsAsClipped(outline);
  return {tri.begin(), tri.end()};
}

ExtrudedMesh ExtrudeOutline(const std::vector<Vec2>& outline, float front, float back) {
  if (outline.size() < 3) return {};
  Prism prism = ExtrudePrism(outline, EarsAsClipped(outline), front, back);
  return {.vertices = std::move(prism.vertices), .indices = {prism.indices.begin(), prism.indices.end()}};
}

}  // namespace crux::physics
