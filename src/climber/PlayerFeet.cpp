// The legs while aiming, and the dust and pebbles of contacts.

#include <algorithm>

#include "climber/Emitter.h"
#include "climber/PlayerController.h"
#include "climber/PlayerLimbs.h"
#include "common/Random.h"

namespace crux {

// Sideways stick swings one upper joint and brings the other back toward 0, while a downward stick
// bends both lower joints. With horizontal 0.5 and vertical -1, the right upper target heads for
// half of kLegAimPerStick, the left for 0 and both lower ones for -kLegAimPerStick. A cracked leg
// gets no new target; a missing foot counts as whole.
void PlayerController::FootsControl() {
  const float k = kLimbRate * time().deltaTime();
  const bool rightCracked = rFootCollision && rFootCollision->cracked;
  const bool leftCracked = lFootCollision && lFootCollision->cracked;
  const float knees = std::clamp(vertical, -1.0f, 0.0f) * kLegAimPerStick;
  if (!rightCracked) {
    limbs::Drive(rightSpringUp.Get(), rightjointUp,
                 limbs::Lerp(rightjointUp.targetPosition, std::clamp(horizontal, 0.0f, 1.0f) * kLegAimPerStick, k));
    limbs::Drive(rightSpringDown.Get(), rightjointDown, limbs::Lerp(rightjointDown.targetPosition, knees, k));
  }
  if (!leftCracked) {
    limbs::Drive(leftSpringUp.Get(), leftjointUp,
                 limbs::Lerp(leftjointUp.targetPosition, std::clamp(horizontal, -1.0f, 0.0f) * kLegAimPerStick, k));
    limbs::Drive(leftSpringDown.Get(), leftjointDown, limbs::Lerp(leftjointDown.targetPosition, knees, k));
  }
}

// Two draws decide: the first whether anything comes loose, the second between pebbles and dust.
void PlayerController::ParticleChance(Transform& emitTransform) {
  if (!(Random::Value() < kLooseChance)) return;
  if (Random::Value() < kPebbleShare) {
    const int pebbles = Random::Range(kMinPebbles, kPebblesBelow);
    if (Emitter* stones = stonesEmitter.Get()) {
      stones->MoveTo(emitTransform.position() + Vec3{0, 0.1f, 0});
      stones->Emit(pebbles);
    }
    // Outside the emitter check, so the stones are heard even with no emitter wired.
    DroppedStonesSound();
  } else if (Emitter* dust = dustEmitter.Get()) {
    const Vec3 at = emitTransform.position();
    dust->MoveTo({at.x, at.y, -5});
    dust->Emit(1);
  }
}

}  // namespace crux
