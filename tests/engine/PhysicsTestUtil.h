/*
 * Shortcuts for stepping a PhysicsWorld by fixed steps, putting simple boxes into it and filtering
 * the contact events it reports. The defaults give ground and box different layers and user data,
 * so a test can tell them apart.
 */
#pragma once
// Small helpers shared by the physics tests.

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace crux::physics::testing {

inline void Steps(PhysicsWorld& world, int n) {
  for (int i = 0; i < n; ++i) world.Step();
}

// Adding 0.5 before the cast rounds to the nearest step: a quotient of 49.9999 gives 50, not 49.
// Meant for times of zero or more.
inline int SecondsToSteps(float seconds) { return static_cast<int>(seconds / kFixedStep + 0.5f); }

inline BodyId Ground(PhysicsWorld& world, int layer = kGroundLayer, std::uint64_t user = 1) {
  return world.CreateBody({.type = BodyType::Static,
                           .shapes = {{.shape = BoxShape{{20, 0.5f, 20}}}},
                           .position = {0, -0.5f, 0},
                           .layer = layer,
                           .userData = user});
}

inline BodyId Box(PhysicsWorld& world, Vec3 position, int layer = kClimberLayer, std::uint64_t user = 2) {
  return world.CreateBody(
      {.shapes = {{.shape = BoxShape{{0.1f, 0.1f, 0.1f}}}}, .position = position, .layer = layer, .userData = user});
}

inline std::vector<ContactEvent> OfKind(const std::vector<ContactEvent>& events, ContactKind kind) {
  std::vector<ContactEvent> out;
  for (const ContactEvent& e : events)
    if (e.kind == kind) out.push_back(e);
  return out;
}

}  // namespace crux::physics::testing
