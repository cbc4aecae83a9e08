#pragma once
// Collider shapes of a body, as plain definitions. A body has one or more parts; several parts,
// or one part away from the body's origin, make a compound.

#include <cstdint>
#include <variant>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace crux::physics {

enum class Axis : std::uint8_t { X, Y, Z };

struct BoxShape {
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};

struct SphereShape {
  float radius = 0.5f;
};

// `height` is end to end, caps included (at least 2 × radius).
struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.0f;
  Axis axis = Axis::Y;
};

// Any triangle soup; for static and kinematic bodies only. Both faces of a triangle collide.
struct MeshShape {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// How an extruded outline becomes a collider.
enum class OutlineCollider : std::uint8_t {
  ConvexPieces,  // one convex prism per triangle of the outline, gathered in a compound
  TriangleMesh,  // the closed prism as a triangle mesh, with internal-edge correction
};

// A 2D outline in the x-y plane extruded along z between `frontDistance` and `backDistance`.
struct OutlineShape {
  std::vector<Vec2> outline;
  float frontDistance = -5;
  float backDistance = 5;
  OutlineCollider collider = OutlineCollider::ConvexPieces;
};

using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, OutlineShape>;

struct ShapePart {
  Shape shape = BoxShape{};
  Vec3 center;
  Quat rotation;
};

}  // namespace crux::physics
