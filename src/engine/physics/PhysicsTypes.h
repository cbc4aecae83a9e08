#pragma once
// Value types of the physics world: the game's vectors and rotations, checkable handles. No Bullet
// types, so the scene layer can hold them without pulling Bullet's headers in.

#include <compare>
#include <cstdint>

#include "common/Math.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "platform/PhysicsTypes.h"

namespace crux::physics {

using crux::Quat;
using crux::Vec3;
using Vec2 = crux::OutlinePoint;
using crux::JointLimits;
using crux::JointSpring;

// A slot index and a generation: a handle to something that was destroyed reads as gone, and a
// reused slot never answers to an old handle. Zero generation means none.
template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend auto operator<=>(Handle, Handle) = default;
  std::uint64_t Key() const { return (std::uint64_t{index} << 32) | generation; }
};

using BodyId = Handle<struct BodyTag>;
using JointId = Handle<struct JointTag>;


}  // namespace crux::physics
