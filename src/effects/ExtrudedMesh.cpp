/*
 * Turns an outline into an indexed prism and derives normals and bounds from the result.
 * CreateMesh runs the steps in a fixed order: triangulate, extrude, reverse the winding, then
 * compute normals from the final indices. ComputeNormals and ComputeBounds keep no state and also
 * work on other meshes.
 */
#include "effects/ExtrudedMesh.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "common/Math.h"
#include "common/Polygon.h"

namespace crux {

ExtrudedMesh CreateMesh(std::span<const OutlinePoint> poly, float frontDistance, float backDistance) {
  const float front = std::min(frontDistance, 0.0f);
  const float back = std::max(backDistance, 0.0f);
  const std::vector<int> tri = Triangulate(poly);
  Prism prism = ExtrudePrism(poly, tri, front, back);

  ExtrudedMesh mesh;
  mesh.vertices = std::move(prism.vertices);
  mesh.indices = std::move(prism.indices);
  // Must come before ComputeNormals, since the cross product takes its sign from the winding.
  // Indices 0 1 2 3 4 5 become 5 4 3 2 1 0, so the triangle order flips too.
  std::reverse(mesh.indices.begin(), mesh.indices.end());

  mesh.normals = ComputeNormals(mesh.vertices, mesh.indices);
  mesh.bounds = ComputeBounds(mesh.vertices);
  return mesh;
}

std::vector<Vec3> ComputeNormals(std::span<const Vec3> vertices, std::span<const int> indices) {
  std::vector<Vec3> normals(vertices.size());
  // Signed, so comparing it with an int index involves no unsigned conversion.
  const auto count = static_cast<long long>(vertices.size());
  // One or two leftover indices at the end are ignored.
  for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
    const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      throw std::logic_error("ComputeNormals: triangle index outside the vertices");
    }
    // Its length is twice the triangle's area, which weights big faces over slivers.
    const Vec3 face = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] = normals[a] + face;
    normals[b] = normals[b] + face;
    normals[c] = normals[c] + face;
  }
  for (Vec3& normal : normals) {
    const float length = Length(normal);
    // The test keeps a zero sum from being divided by zero; an unused vertex ends up here as well.
    normal = length > 0.0f ? normal * (1.0f / length) : Vec3{};
  }
  return normals;
}

MeshBounds ComputeBounds(std::span<const Vec3> vertices) {
  if (vertices.empty()) return {};
  // Seeded from a real vertex, so a mesh away from the origin does not get a box stretched to
  // include it.
  MeshBounds bounds{vertices[0], vertices[0]};
  for (const Vec3& v : vertices) {
    bounds.min = {std::min(bounds.min.x, v.x), std::min(bounds.min.y, v.y), std::min(bounds.min.z, v.z)};
    bounds.max = {std::max(bounds.max.x, v.x), std::max(bounds.max.y, v.y), std::max(bounds.max.z, v.z)};
  }
  return bounds;
}

}  // namespace crux
