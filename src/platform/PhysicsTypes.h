#pragma once
// Plain values shared by the physics components and the physics engine.

#include <cstdint>

#include "common/Polygon.h"

namespace crux {

// The layers the game's physics relies on; any 0..31 may be used.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kClimberLayer = 8;
inline constexpr int kGroundLayer = 9;
inline constexpr int kRockLayer = 10;
inline constexpr int kLayerCount = 32;

// A hinge's spring motor, read and written whole.
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;  // degrees
  friend bool operator==(const JointSpring&, const JointSpring&) = default;
};

// A hinge's range, degrees.
struct JointLimits {
  float min = 0;
  float max = 0;
  friend bool operator==(const JointLimits&, const JointLimits&) = default;
};

enum class ForceMode : std::uint8_t {
  Force,           // newtons, over the next step
  Acceleration,    // like Force, regardless of mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // like Impulse, regardless of mass
};

// Movement constraints of a body on world axes, combinable with |.
enum RigidbodyConstraints : std::uint8_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1 << 0,
  kFreezePositionY = 1 << 1,
  kFreezePositionZ = 1 << 2,
  kFreezeRotationX = 1 << 3,
  kFreezeRotationY = 1 << 4,
  kFreezeRotationZ = 1 << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A point of a 2D outline (x right, y up).
using OutlinePoint = Point2;

}  // namespace crux
