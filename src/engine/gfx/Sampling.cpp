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

}  // namespace crux::engine::gfx
