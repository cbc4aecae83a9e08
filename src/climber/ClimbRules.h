#pragma once
// Every number of the climb's rules, in one place: the climber's components read them from here
// and nowhere else keeps a copy. Tests and tools that need a rule run the climber itself.

namespace crux {

// The grip joint a hand makes on the rock.
inline constexpr float kGripMaxDistance = 0.02f;
inline constexpr float kGripSpring = 12000;
inline constexpr float kGripBreakForce = 700;
// How long a grip holds: the base plus a share per point of the climber's hands rating (0..4).
inline constexpr float kGripSeconds = 3;
inline constexpr float kGripSecondsPerRating = 0.25f;

// The jump: push per working foot, times the stick and the ground factor; then the cool-down.
inline constexpr float kJumpPush = -0.9f;
inline constexpr float kJumpCooldown = 0.85f;
// A climber neither holding nor standing may still jump when its body rests on the rock (wedged
// in a chimney, lying on a ledge): spine and pelvis slower than this, m/s, for this long, s. A
// flight passes its top far quicker, so no jump starts in the air.
inline constexpr float kRestingSpeed = 0.1f;
inline constexpr float kRestingSeconds = 0.3f;
// The limbs' spring targets at the jump, degrees: arms thrown up, legs straight at the hip and
// bent at the knee (the right side mirrors the left).
inline constexpr float kJumpArmAngle = 120;
inline constexpr float kJumpHipAngle = 0;
inline constexpr float kJumpKneeAngle = 45;

// Aiming: each frame the limbs close this share per second of the way to their aim.
inline constexpr float kLimbRate = 5;
// The arms swing with the vertical stick, degrees per unit of stick, within a band.
inline constexpr float kArmAimPerStick = 120;
inline constexpr float kArmAimMin = 20;
inline constexpr float kArmAimMax = 80;
// The legs: a hip lifts with the stick toward its side, both knees bend with the stick down.
inline constexpr float kLegAimPerStick = -90;

// A fall starts below this vertical speed and ends at or under the rest speed.
inline constexpr float kFallStartSpeed = -4;
inline constexpr float kRestSpeed = 0.05f;
// Strikes during a fall: health lost per m/s of the spine's speed, the slowest strike that
// counts, the slowest that may crack a bone.
inline constexpr float kDamagePerSpeed = 0.5f;
inline constexpr float kHitMinSpeed = 1;
inline constexpr float kCrackMinSpeed = 7;
// The chance a cracking strike breaks the bone: the base less a share per point of the
// climber's bones rating (0..4).
inline constexpr float kBoneCrackChance = 0.8f;
inline constexpr float kBoneCrackChancePerRating = 0.15f;

// The height the meter shows counts from the spine plus this.
inline constexpr float kHeightOffset = 0.62f;

// Camera and shake.
inline constexpr float kCameraFollowRate = 4;
inline constexpr float kCameraMaxHeight = 500;
inline constexpr float kCameraDepth = -10;
inline constexpr float kShakeAmplitude = 0.2f;
inline constexpr float kShakeDecay = 0.01f;
inline constexpr float kShakeMinIntensity = 0.051f;
inline constexpr float kShakeMaxIntensity = 0.101f;

// The aiming arrow, in canvas units, and its overlay's depth.
inline constexpr float kArrowWidth = 25;
inline constexpr float kArrowMinLength = 15;
inline constexpr float kArrowMaxLength = 200;
inline constexpr float kOverlayDepth = -6;

// Contacts: the chance a grab, a push or a let-go kicks something loose, and of that the share
// that are pebbles (1 to 4 of them) rather than dust; the chance a jump is voiced.
inline constexpr float kLooseChance = 0.25f;
inline constexpr float kPebbleShare = 0.5f;
inline constexpr int kMinPebbles = 1;
inline constexpr int kPebblesBelow = 5;
inline constexpr float kJumpVoiceChance = 0.33f;

}  // namespace crux
