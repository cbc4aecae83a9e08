#pragma once
// Turns shape definitions into Bullet collision shapes and keeps everything they point into alive.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Shapes.h"

struct btTriangleInfoMap;

namespace crux::physics::detail {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> root;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
  std::vector<std::unique_ptr<btTriangleInfoMap>> edgeInfos;
  bool concave = false;  // holds a triangle mesh: static or kinematic bodies only
  bool needsEdgeFix = false;
  bool empty = false;  // no parts: collides with nothing

  BuiltShape();
  BuiltShape(BuiltShape&&) noexcept;
  BuiltShape& operator=(BuiltShape&&) noexcept;
  ~BuiltShape();
};

// Empty `parts` give an empty compound: a body without colliders moves but touches nothing.
BuiltShape BuildShape(const std::vector<ShapePart>& parts);

}  // namespace crux::physics::detail
