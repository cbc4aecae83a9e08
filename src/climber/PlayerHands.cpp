// The hands as the climber drives them: made ready to grab once the body stops speeding up, let
// go at a jump, and swung with the vertical stick while aiming.

#include <algorithm>

#include "climber/PlayerController.h"
#include "climber/PlayerLimbs.h"

namespace crux {

// Arms a hand once per release: the WasActive flag blocks a second arming until DeactivateLeftHand
// or DeactivateRightHand clears it. With a last speed of 5, a present speed of 4.8 arms the hand
// and 5.2 makes it wait.
void PlayerController::HandsActivation() {
  const float speed = spineRB ? Length(spineRB->velocity()) : 0.0f;
  if (HandCollision* l = leftHand.Get();
      l && !lefthandWasActive && !l->cracked && !l->isActive && oldvelocity >= speed) {
    l->isActive = true;
    lefthandWasActive = true;
  }
  if (HandCollision* r = rightHand.Get();
      r && !righthandWasActive && !r->cracked && !r->isActive && oldvelocity >= speed) {
    r->isActive = true;
    righthandWasActive = true;
  }
}

void PlayerController::HandsControl() {
  // limbs::Lerp clamps this share to 1, so a very long frame lands on the aim instead of swinging
  // past it.
  const float k = kLimbRate * time().deltaTime();
  const bool leftCracked = leftHand && leftHand->cracked;
  const bool rightCracked = rightHand && rightHand->cracked;
  const float leftAim = std::clamp(vertical * kArmAimPerStick, kArmAimMin, kArmAimMax);
  // The right arm mirrors the left, so both the factor and the limits change sign and swap ends.
  // If the limits were -30 and 90, a raw aim of 120 would give 90 on the left and -90 on the
  // right.
  const float rightAim = std::clamp(vertical * -kArmAimPerStick, -kArmAimMax, -kArmAimMin);
  if (!leftCracked) {
    // The easing starts from the cached target, not from the joint's real angle, so a blocked arm
    // does not hold the aim back.
    limbs::Drive(leftSpringHand.Get(), lefthandJoint, limbs::Lerp(lefthandJoint.targetPosition, leftAim, k));
    limbs::Drive(leftSpringForehand.Get(), leftforehandJoint,
                 limbs::Lerp(leftforehandJoint.targetPosition, leftAim, k));
  }
  if (!rightCracked) {
    limbs::Drive(rightSpringHand.Get(), righthandJoint, limbs::Lerp(righthandJoint.targetPosition, rightAim, k));
    limbs::Drive(rightSpringForehand.Get(), rightforehandJoint,
                 limbs::Lerp(rightforehandJoint.targetPosition, rightAim, k));
  }
}

// Arms the hand at once, without waiting for the body to slow; the flag tells HandsActivation that
// this has been done.
void PlayerController::ActivateLeftHand() {
  if (leftHand) leftHand->isActive = true;
  lefthandWasActive = true;
}

void PlayerController::ActivateRightHand() {
  if (rightHand) rightHand->isActive = true;
  righthandWasActive = true;
}

void PlayerController::DeactivateLeftHand() {
  if (HandCollision* l = leftHand.Get()) {
    // Tested before Drop, so the particles depend on the state the hand was in before it let go.
    if (l->isActive) ParticleChance(l->transform());
    l->Drop();
  }
  lefthandWasActive = false;
}

void PlayerController::DeactivateRightHand() {
  if (HandCollision* r = rightHand.Get()) {
    if (r->isActive) ParticleChance(r->transform());
    r->Drop();
  }
  righthandWasActive = false;
}

}  // namespace crux
