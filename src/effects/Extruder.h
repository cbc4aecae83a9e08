#pragma once
// Gives a flat rock or ledge picture a 3D collider: its 2D outline, pushed out along depth into a
// closed prism, becomes a mesh collider. A spline-based shape gets a separate kinematic collider
// object on the rock layer, named after it with "_mesh" appended; a plain sprite turns into the
// collider itself, its picture moved to a child named after it with "_sprite" appended. Runs once:
// the component removes itself when it is done.

#include "platform/Component.h"

namespace crux {

class Extruder : public Behaviour<Extruder> {
 public:
  float frontDistance = -5.0f;  // toward the camera; above 0 counts as 0
  float backDistance = 5.0f;    // below 0 counts as 0
  bool isSpriteShape = true;

  // Builds the collider for this object, then removes this component. An object without a 2D
  // polygon collider gets one, fitted to its picture; an outline of fewer than three points
  // (nothing to fit it to) gets a log line and no collider.
  void Extrude();
};

}  // namespace crux
