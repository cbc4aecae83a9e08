#include "engine/gfx/Sampling.h"

#include <algorithm>
#include <cmath>

namespace crux::engine::gfx {

using namespace crux::gfx;

float LargestTexelStep(const Mat4& objectToClip, Vec2 viewport, const Mesh& mesh, int submesh, Vec2 texels) {
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  if (submesh < 0 || submesh >= mesh.SubMeshCount()) return kUnknown;
  const std::vector<std::uint32_t>& indices = mesh.Triangles(submesh);
  if (indices.size() / 3 > kMeasuredTrianglesAtMost) return kUnknown;
  const std::size_t n = mesh.vertices.size();
  float w0 = 0;
  bool first = true;
  float largest = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    float px[3], py[3], tu[3], tv[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t index = indices[i + k];
      if (index >= n) return kUnknown;
      const Vec3 p = mesh.vertices[index];
      float c[4];
      for (int row = 0; row < 4; ++row)
        c[row] = objectToClip.At(row, 0) * p.x + objectToClip.At(row, 1) * p.y + objectToClip.At(row, 2) * p.z +
                 objectToClip.At(row, 3);
      if (first) w0 = c[3], first = false;
      // Texture coordinates are linear across a triangle on screen only where w is the same at
      // every vertex.
      if (!(c[3] > 0) || std::fabs(c[3] - w0) > 1e-5f * std::fabs(w0)) return kUnknown;
      px[k] = (c[0] / c[3] * 0.5f + 0.5f) * viewport.x;
      py[k] = (c[1] / c[3] * 0.5f + 0.5f) * viewport.y;
      const Vec2 uv = index < mesh.uv.size() ? mesh.uv[index] : Vec2{};
      tu[k] = uv.x * texels.x;
      tv[k] = uv.y * texels.y;
    }
    const float ex1 = px[1] - px[0], ey1 = py[1] - py[0], ex2 = px[2] - px[0], ey2 = py[2] - py[0];
    const float det = ex1 * ey2 - ex2 * ey1;
    // A triangle of no area draws no pixel.
    if (std::fabs(det) < 1e-6f) continue;
    const float du1 = tu[1] - tu[0], dv1 = tv[1] - tv[0], du2 = tu[2] - tu[0], dv2 = tv[2] - tv[0];
    // Texels per pixel: [du dv] over [dx dy], column by column.
    const float dudx = (du1 * ey2 - du2 * ey1) / det, dudy = (du2 * ex1 - du1 * ex2) / det;
    const float dvdx = (dv1 * ey2 - dv2 * ey1) / det, dvdy = (dv2 * ex1 - dv1 * ex2) / det;
    largest = std::max({largest, std::sqrt(dudx * dudx + dvdx * dvdx), std::sqrt(dudy * dudy + dvdy * dvdy)});
  }
  return largest;
}

InkMap MapInk(std::span<const std::uint8_t> rgba, int width, int height) {
  InkMap map;
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return map;
  map.width = width, map.height = height;
  map.columns = (width + InkMap::kBlock - 1) / InkMap::kBlock;
  map.rows = (height + InkMap::kBlock - 1) / InkMap::kBlock;
  map.inked.assign(static_cast<std::size_t>(map.columns) * map.rows, 0);
  // A texel inks its own block and any block within a texel of it. Asked the other way round, a
  // block column is inked from a row when any texel from one before its first column to one past
  // its last has ink: one look per block at an opaque picture, not nine marks per texel.
  for (int y = 0; y < height; ++y) {
    const int fromFoot = height - 1 - y;
    const int byFirst = std::max(0, fromFoot - 1) / InkMap::kBlock;
    const int byLast = std::min(height - 1, fromFoot + 1) / InkMap::kBlock;
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (int bx = 0; bx < map.columns; ++bx) {
      const int first = std::max(0, bx * InkMap::kBlock - 1);
      const int last = std::min(width - 1, (bx + 1) * InkMap::kBlock);
      int x = first;
      while (x <= last && !row[x * 4 + 3]) ++x;
      if (x > last) continue;
      for (int by = byFirst; by <= byLast; ++by) map.inked[static_cast<std::size_t>(by) * map.columns + bx] = 1;
    }
  }
  return map;
}

namespace {

Vec3 Towards(Vec3 a, Vec3 b, float s) {
  if (s == 0) return a;
  if (s == 1) return b;
  return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
}

// Where a quad's uv rectangle is cut: its edges, and the block lines between them.
std::vector<float> Cuts(float lo, float hi, int texels) {
  std::vector<float> cuts{lo};
  const float scale = static_cast<float>(texels);
  for (int line = static_cast<int>(std::floor(lo * scale / InkMap::kBlock)) + 1;
       static_cast<float>(line * InkMap::kBlock) < hi * scale; ++line)
    if (const float at = static_cast<float>(line * InkMap::kBlock) / scale; at > lo) cuts.push_back(at);
  cuts.push_back(hi);
  return cuts;
}

}  // namespace

std::optional<Mesh> TrimmedQuad(const Mesh& quad, int submesh, const InkMap& ink) {
  if (ink.Empty() || quad.vertices.size() != 4 || quad.uv.size() != 4 || submesh < 0 ||
      submesh >= quad.SubMeshCount())
    return std::nullopt;
  const std::vector<std::uint32_t>& tri = quad.Triangles(submesh);
  if (tri.size() != 6) return std::nullopt;
  if (!quad.colors.empty() && (quad.colors.size() != 4 || !(quad.colors[1] == quad.colors[0]) ||
                               !(quad.colors[2] == quad.colors[0]) || !(quad.colors[3] == quad.colors[0])))
    return std::nullopt;
  float u0 = quad.uv[0].x, u1 = u0, v0 = quad.uv[0].y, v1 = v0;
  for (const Vec2& t : quad.uv) u0 = std::min(u0, t.x), u1 = std::max(u1, t.x), v0 = std::min(v0, t.y), v1 = std::max(v1, t.y);
  if (!(u0 < u1 && v0 < v1) || u0 < 0 || v0 < 0 || u1 > 1 || v1 > 1) return std::nullopt;
  // The corner at each end of the rectangle: 0 low u low v, 1 high u, 2 high v, 3 both high.
  int corner[4] = {-1, -1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    const Vec2 t = quad.uv[i];
    if ((t.x != u0 && t.x != u1) || (t.y != v0 && t.y != v1)) return std::nullopt;
    const int at = (t.x == u1 ? 1 : 0) + (t.y == v1 ? 2 : 0);
    if (corner[at] >= 0) return std::nullopt;
    corner[at] = i;
  }
  // The two triangles must cover the rectangle: all four corners, two of them shared, opposite.
  int uses[4] = {};
  for (std::uint32_t i : tri) {
    if (i >= 4) return std::nullopt;
    ++uses[i];
  }
  for (int i = 0; i < 4; ++i)
    if (uses[i] == 0) return std::nullopt;
  const bool diagonal03 = uses[corner[0]] == 2 && uses[corner[3]] == 2, diagonal12 = uses[corner[1]] == 2 && uses[corner[2]] == 2;
  if (!diagonal03 && !diagonal12) return std::nullopt;
  const Vec3 p00 = quad.vertices[corner[0]], p10 = quad.vertices[corner[1]], p01 = quad.vertices[corner[2]],
             p11 = quad.vertices[corner[3]];
  // A parallelogram, so that positions and uvs stay in step across any cut.
  const Vec3 gap = p11 - (p10 + p01 - p00);
  const float size = std::max(Length(p10 - p00), Length(p01 - p00));
  if (!(Length(gap) <= 1e-5f * std::max(size, 1.0f))) return std::nullopt;
  // The quad's winding, in uv terms, kept by every piece.
  const Vec2 a = quad.uv[tri[0]], b = quad.uv[tri[1]], c = quad.uv[tri[2]];
  const bool counter = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0;

  const std::vector<float> us = Cuts(u0, u1, ink.width), vs = Cuts(v0, v1, ink.height);
  std::size_t cells = 0, kept = 0;
  Mesh out;
  std::vector<std::uint32_t> indices;
  const Color colour = quad.colors.empty() ? Color{} : quad.colors[0];
  auto point = [&](float u, float v) -> Vec3 {
    const float s = u == u1 ? 1 : (u - u0) / (u1 - u0), t = v == v1 ? 1 : (v - v0) / (v1 - v0);
    return Towards(Towards(p00, p10, s), Towards(p01, p11, s), t);
  };
  auto emit = [&](float ua, float ub, float va, float vb) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), {point(ua, va), point(ub, va), point(ub, vb), point(ua, vb)});
    out.uv.insert(out.uv.end(), {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}});
    if (!quad.colors.empty()) out.colors.insert(out.colors.end(), {colour, colour, colour, colour});
    // (ua,va) (ub,va) (ub,vb) runs counter-clockwise in uv.
    if (counter)
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  };
  // Each cut cell lies within one block: the one under its middle.
  const auto block = [](float lo, float hi, int texels) {
    return static_cast<int>(std::floor((lo + hi) * 0.5f * static_cast<float>(texels) / InkMap::kBlock));
  };
  for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
    const int row = block(vs[j], vs[j + 1], ink.height);
    std::size_t run = us.size();  // the first inked cell of the run being gathered
    for (std::size_t i = 0; i + 1 < us.size(); ++i) {
      ++cells;
      const bool inked = ink.Inked(block(us[i], us[i + 1], ink.width), row);
      kept += inked;
      if (inked && run == us.size()) run = i;
      if (!inked && run != us.size()) emit(us[run], us[i], vs[j], vs[j + 1]), run = us.size();
    }
    if (run != us.size()) emit(us[run], us.back(), vs[j], vs[j + 1]);
  }
  if (kept == cells) return std::nullopt;
  out.SetTriangles(std::move(indices));
  return out;
}

}  // namespace crux::engine::gfx
