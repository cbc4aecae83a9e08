#pragma once
// A closed prism built from a 2D outline: the outline in the x-y plane, pushed out along z to a
// front cap (toward the camera, negative z) and a back cap. It gives a flat rock picture a 3D
// collider.
//
// Layout, for an outline of n points and a triangulation of t indices:
// - 2n vertices: the outline at the front depth, then the outline at the back depth;
// - 6n + 2t indices, built as front cap, back cap, then two side triangles per outline edge (the
//   shared prism layout, ExtrudePrism in common/Polygon.h, over the outline's Triangulate), and
//   finally reversed as a whole (which also flips every triangle).
// For a counter-clockwise outline every triangle then faces into the prism; for a clockwise one
// the caps still do but the sides face out. Colliders do not mind either way.

#include <span>
#include <vector>

#include "common/Vec3.h"
#include "platform/PhysicsTypes.h"

namespace crux {

struct MeshBounds {
  Vec3 min;
  Vec3 max;
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
};

struct ExtrudedMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  // One per vertex: the area-weighted sum of the normals of the triangles that use it, made unit
  // length (zero where those cancel out or the triangles have no area). A triangle's normal faces
  // the side from which it looks clockwise.
  std::vector<Vec3> normals;
  // Zero when there are no vertices.
  MeshBounds bounds;
};

// frontDistance above 0 is taken as 0 and backDistance below 0 as 0, so the caps never cross.
ExtrudedMesh CreateMesh(std::span<const OutlinePoint> poly, float frontDistance, float backDistance);

// The per-vertex normals of an indexed triangle list, as described above. Triangles with an index
// outside the vertices are a programming error (std::logic_error).
std::vector<Vec3> ComputeNormals(std::span<const Vec3> vertices, std::span<const int> indices);
MeshBounds ComputeBounds(std::span<const Vec3> vertices);

}  // namespace crux
