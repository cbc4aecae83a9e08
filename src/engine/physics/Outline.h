#pragma once
// 2D outlines of rocks and ledges: triangulation by ear clipping and extrusion along depth into a
// closed prism (as one triangle mesh, or as one convex prism per triangle).

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace crux::physics {

// Triangles covering a simple polygon given in either winding, as indices into `outline`, three
// per triangle, each counter-clockwise seen from negative z (x right, y up). Fewer than three
// points give none; when no ear is left (collinear, repeated or crossing points) the triangles
// found so far are returned.
std::vector<std::uint32_t> TriangulateOutline(const std::vector<Vec2>& outline);

struct ExtrudedMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// The prism between depths `front` and `back` (front <= back): both caps and the sides.
ExtrudedMesh ExtrudeOutline(const std::vector<Vec2>& outline, float front, float back);

}  // namespace crux::physics
