#pragma once
// 2D outlines of rocks and ledges as the physics wants them: triangles for the convex pieces, and
// the closed prism as one triangle mesh. Both come from the shared triangulation and prism layout
// (common/Polygon.h); what is here only turns their conventions into the physics' own.

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace crux::physics {

// Triangles covering a simple polygon given in either winding, as indices into `outline`, three
// per triangle, each counter-clockwise seen from negative z (x right, y up). Fewer than three
// points give none; when no ear is left (collinear, repeated or crossing points) the triangles
// found so far are returned. These are the shared triangulation's triangles in the order and
// winding they were clipped in, which for a finished one is its result reversed as a whole.
std::vector<std::uint32_t> TriangulateOutline(const std::vector<Vec2>& outline);

struct ExtrudedMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// The prism between depths `front` and `back` (front <= back): both caps and the sides, laid out
// as the shared prism is, with the front cap from TriangulateOutline. The caps face into the prism;
// the sides do too for a clockwise outline and face out for a counter-clockwise one, which Bullet's
// internal edge info copes with. Fewer than three points give an empty mesh, not a ring of sides
// without area.
ExtrudedMesh ExtrudeOutline(const std::vector<Vec2>& outline, float front, float back);

}  // namespace crux::physics
