// Aiming with the stick and the slingshot jump.

#include <algorithm>
#include <cmath>

#include "climber/ClimbEvents.h"
#include "climber/Joystick.h"
#include "climber/PlayerController.h"
#include "climber/PlayerLimbs.h"
#include "common/Math.h"
#include "platform/Coroutine.h"
#include "platform/UIRectTransform.h"

namespace crux {
namespace {

// DrawArrow asks for this every frame, so the state is compared first and SetActive is called on a
// change alone.
void Show(const Ref<ui::RectTransform>& overlay, bool on) {
  if (ui::RectTransform* o = overlay.Get(); o && o->gameObject().activeSelf() != on) o->gameObject().SetActive(on);
}

}  // namespace

// Degrees counter-clockwise from straight down: (0, -1) gives 0, (1, 0) gives 90, (0, 1) gives 180
// and (-1, 0) gives -90.
float PlayerController::ArrowAngle(float h, float v) {
  // Without this a centred stick would give 180, because negating v turns 0 into -0 and atan2(0,
  // -0) is pi.
  if (h == 0 && v == 0) return 0;
  // From (0, -1) to (h, v): the cross product is h, the dot product -v.
  const float degrees = std::atan2(h, -v) * 180.0f / kPi;
  // A stick pushed straight up with h at -0 comes out as -180; folding it to 180 keeps one value
  // for that direction.
  return degrees <= -180.0f ? 180.0f : degrees;
}

float PlayerController::ArrowLength(float joyDelta) {
  return std::clamp(joyDelta * kArrowMaxLength, kArrowMinLength, kArrowMaxLength);
}

// The push is not normalised, so a half-tilted stick gives half the impulse. MakeJump multiplies
// the result by the number of working feet.
Vec3 PlayerController::JumpPush(float koeff, float h, float v) {
  return {koeff * h * kJumpPush, koeff * v * kJumpPush, 0};
}

void PlayerController::StickPressed() {
  if (isFalling) return;
  isControlled = true;
  Show(jumpCanvas, true);
  // Drawn at once, so the overlay is placed, or hidden again in the air, without waiting for the
  // next Update.
  DrawArrow();
}

void PlayerController::DrawArrow() {
  if (AirCheck()) {
    Show(jumpCanvas, false);
  } else {
    Show(jumpCanvas, true);
    if (ui::RectTransform* overlay = jumpCanvas.Get()) {
      const Vec3 spine = spineTransform ? spineTransform->position() : Vec3{};
      overlay->transform().SetPosition({spine.x, spine.y, kOverlayDepth});
    }
    if (ui::RectTransform* arrow = jumpArrow.Get()) {
      const float delta = joystick ? joystick->joyDelta : 0.0f;
      arrow->sizeDelta = {kArrowWidth, ArrowLength(delta)};
      arrow->SetRotation(ArrowAngle(horizontal, vertical));
    }
  }
  // The limbs follow the stick even in the air, where just the arrow is hidden.
  FootsControl();
  HandsControl();
}

void PlayerController::StickReleased() {
  isControlled = false;
  Show(jumpCanvas, false);
  MakeJump();
}

void PlayerController::StickCancelled() {
  isControlled = false;
  Show(jumpCanvas, false);
}

void PlayerController::UnFreezeSpine() {
  isFirstJump = false;
  if (pelvisRB) pelvisRB->SetConstraints(kConstraintsNone);
}

// The support test must come before the hands let go, since a holding hand may be the one thing
// that permits the jump.
void PlayerController::MakeJump() {
  if (!readyToJump || !(health > 0) || AirCheck()) return;
  // The pelvis has to be freed before the impulse, or its constraints would hold the body back on
  // the first jump.
  if (isFirstJump) UnFreezeSpine();
  // Each working foot adds its own push: a cracked foot leaves the jump half as strong.
  int feet = 0;
  for (FootCollision* foot : {rFootCollision.Get(), lFootCollision.Get()}) {
    if (!foot || foot->cracked) continue;
    foot->PushOff();
    ++feet;
    ParticleChance(foot->transform());
  }
  // With a push of 3 per foot, two working feet give 6 and one gives 3. With none the impulse is
  // zero, yet the hands still release and the cooldown still runs.
  const Vec3 j = JumpPush(groundKoeff, horizontal, vertical) * static_cast<float>(feet);
  if (spineRB) spineRB->AddForce({j.x, j.y, 0}, ForceMode::Impulse);
  ReportClimbEvent(*this, {.kind = ClimbEventKind::Jump, .impulse = {j.x, j.y, 0}, .feet = feet});
  DeactivateLeftHand();
  DeactivateRightHand();

  // The jump pose is written straight into the springs, without the easing used while aiming.
  // Cracked limbs are left out so that they stay limp.
  if (!(leftHand && leftHand->cracked)) {
    limbs::Drive(leftSpringHand.Get(), lefthandJoint, kJumpArmAngle);
    limbs::Drive(leftSpringForehand.Get(), leftforehandJoint, kJumpArmAngle);
  }
  if (!(rightHand && rightHand->cracked)) {
    limbs::Drive(rightSpringHand.Get(), righthandJoint, -kJumpArmAngle);
    limbs::Drive(rightSpringForehand.Get(), rightforehandJoint, -kJumpArmAngle);
  }
  if (!(rFootCollision && rFootCollision->cracked)) {
    limbs::Drive(rightSpringUp.Get(), rightjointUp, kJumpHipAngle);
    limbs::Drive(rightSpringDown.Get(), rightjointDown, kJumpKneeAngle);
  }
  if (!(lFootCollision && lFootCollision->cracked)) {
    limbs::Drive(leftSpringUp.Get(), leftjointUp, kJumpHipAngle);
    limbs::Drive(leftSpringDown.Get(), leftjointDown, kJumpKneeAngle);
  }
  JumpSound();
  // Cleared before the coroutine starts, because JumpCooldown is what sets it again.
  readyToJump = false;
  StartCoroutine(JumpCooldown());
}

Task PlayerController::JumpCooldown() {
  co_await WaitForSeconds(kJumpCooldown);
  readyToJump = true;
  // The feet are looked up after the wait, not carried across it.
  for (FootCollision* foot : {rFootCollision.Get(), lFootCollision.Get()})
    if (foot) foot->JumpCooledDown();
}

}  // namespace crux
