#pragma once
// A decoration that spins about the vertical axis at 100 degrees per second of game time,
// keeping whatever tilt it was placed with.

#include "common/Vec3.h"
#include "platform/Component.h"

namespace crux {

class Rotate : public Behaviour<Rotate> {
 public:
  // The object's world rotation as angles in degrees about x, y and z; taken at start.
  Vec3 angle{};

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace crux
