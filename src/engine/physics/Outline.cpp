#include "engine/physics/Outline.h"

#include <algorithm>
#include <numeric>

namespace crux::physics {
namespace {

double Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (double{a.x} - o.x) * (double{b.y} - o.y) - (double{a.y} - o.y) * (double{b.x} - o.x);
}

bool InsideOrOn(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<std::uint32_t> TriangulateOutline(const std::vector<Vec2>& outline) {
  std::vector<std::uint32_t> tris;
  const std::size_t n = outline.size();
  if (n < 3) return tris;

  double area2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    area2 += double{a.x} * b.y - double{b.x} * a.y;
  }
  // Work on a counter-clockwise ring so every ear has a positive turn.
  std::vector<std::uint32_t> ring(n);
  std::iota(ring.begin(), ring.end(), 0u);
  if (area2 < 0) std::reverse(ring.begin(), ring.end());

  tris.reserve((n - 2) * 3);
  while (ring.size() > 3) {
    bool clipped = false;
    const std::size_t m = ring.size();
    for (std::size_t i = 0; i < m; ++i) {
      const std::uint32_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
      if (Cross(a, b, c) <= 0) continue;  // reflex or degenerate corner
      bool empty = true;
      for (std::size_t j = 0; j < m && empty; ++j) {
        const std::uint32_t k = ring[j];
        if (k == ia || k == ib || k == ic) continue;
        const Vec2 p = outline[k];
        if (p == a || p == b || p == c) continue;
        empty = !InsideOrOn(p, a, b, c);
      }
      if (!empty) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return tris;
  }
  if (Cross(outline[ring[0]], outline[ring[1]], outline[ring[2]]) > 0)
    tris.insert(tris.end(), {ring[0], ring[1], ring[2]});
  return tris;
}

ExtrudedMesh ExtrudeOutline(const std::vector<Vec2>& outline, float front, float back) {
  ExtrudedMesh mesh;
  const auto n = static_cast<std::uint32_t>(outline.size());
  if (n < 3) return mesh;
  mesh.vertices.reserve(2 * n);
  for (const Vec2 p : outline) mesh.vertices.push_back({p.x, p.y, front});
  for (const Vec2 p : outline) mesh.vertices.push_back({p.x, p.y, back});
  const std::vector<std::uint32_t> tri = TriangulateOutline(outline);
  mesh.indices = tri;
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    mesh.indices.insert(mesh.indices.end(), {tri[i + 2] + n, tri[i + 1] + n, tri[i] + n});
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    mesh.indices.insert(mesh.indices.end(), {i, j, i + n, j, j + n, i + n});
  }
  return mesh;
}

}  // namespace crux::physics
