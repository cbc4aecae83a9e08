#pragma once
// The numbers the climb's rules fix, shared by the climber's components and the ragdoll tools
// that measure the rig against the same rules.

namespace crux {

// The grip joint a hand makes on the rock.
inline constexpr float kGripMaxDistance = 0.02f;
inline constexpr float kGripSpring = 12000;
inline constexpr float kGripBreakForce = 700;
// The jump: push per working foot, times the stick and the ground factor; then the cool-down.
inline constexpr float kJumpPush = -0.9f;
inline constexpr float kJumpCooldown = 0.85f;
// A fall starts below this vertical speed and ends at or under the rest speed.
inline constexpr float kFallStartSpeed = -4;
inline constexpr float kRestSpeed = 0.05f;

}  // namespace crux
