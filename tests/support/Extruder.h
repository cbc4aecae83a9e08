#pragma once
// Gives a flat rock or ledge picture a 3D collider: its 2D outline, pushed out along depth into a
// closed prism, becomes a mesh collider. A spline-based shape gets a separate kinematic collider
// object on the rock layer, named after it with "_mesh" appended; a plain sprite turns into the
// collider itself, its picture moved to a child named after it with "_sprite" appended. Runs once:
// the component removes itself when it is done.

#include <vector>

#include "platform/Component.h"
#include "platform/PhysicsTypes.h"

namespace crux {

// What the extruder needs of a 2D polygon collider: its outline, in the object's frame. The 2D
// polygon collider component offers it by deriving from it as well.
class PolygonOutline2D {
 public:
  virtual ~PolygonOutline2D() = default;
  virtual std::vector<OutlinePoint> outlinePoints() const = 0;
};

class Extruder : public Behaviour<Extruder> {
 public:
  float frontDistance = -5.0f;  // toward the camera; above 0 counts as 0
  float backDistance = 5.0f;    // below 0 counts as 0
  bool isSpriteShape = true;

  // Builds the collider for this object, then removes this component. An object without a 2D
  // polygon collider gets a log line and nothing else.
  void Extrude();
};

}  // namespace crux
