#pragma once
// Small helpers the limb control shares: driving a hinge's spring target through its cached
// record.

#include <algorithm>

#include "platform/Physics.h"

namespace crux::limbs {

// Interpolation with t clamped to 0..1.
inline float Lerp(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

// Stores the target in the cached record and writes the whole record to the hinge.
inline void Drive(HingeJoint* hinge, JointSpring& cached, float target) {
  cached.targetPosition = target;
  if (hinge) hinge->SetSpring(cached);
}

}  // namespace crux::limbs
