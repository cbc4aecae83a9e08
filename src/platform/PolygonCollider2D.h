#pragma once
// A flat outline in the object's x-y plane, as a 2D polygon collider holds it. The 3D physics
// does not collide with it: it is the outline a picture's collider is extruded from.

#include <vector>

#include "platform/Component.h"
#include "platform/PhysicsTypes.h"

namespace crux {

class PolygonCollider2D : public Behaviour<PolygonCollider2D> {
 public:
  // In the object's frame, in order around the outline (either way round).
  std::vector<OutlinePoint> points;

 protected:
  // Made without points on an object with a sprite, it fits itself to the sprite's rectangle:
  // the engine does not trace a picture's see-through pixels. Without a sprite whose size is
  // known (its texture not drawn yet and no rectangle of its own) it stays empty.
  void Awake() override;
};

}  // namespace crux
