// The frame step of the climb: camera, stick, limbs, falls, height, time, shake; and the small
// sound operations the other parts call.

#include <algorithm>

#include "climber/ClimbEvents.h"
#include "climber/ClimbUI.h"
#include "climber/PlayerController.h"
#include "common/Math.h"
#include "common/NumberText.h"
#include "common/Random.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UIGraphic.h"

namespace crux {
namespace {

// One clip drawn uniformly; an empty list (content without that sound) stays silent.
void PlayRandom(AudioSource* source, const std::vector<AudioClip>& clips, float volumeScale = 1) {
  if (clips.empty()) return;
  const AudioClip& clip = clips[Random::Index(clips.size())];
  if (source) source->PlayOneShot(clip, volumeScale);
}

void SetUseSpring(const Ref<HingeJoint>& hinge, bool on) {
  if (HingeJoint* h = hinge.Get()) h->SetUseSpring(on);
}

}  // namespace

// True means the climber has nothing to push from: DrawArrow then hides the arrow and MakeJump
// refuses. A hand that has taken hold or a grounded foot settles it first. Failing that, a body
// that has lain still long enough counts as supported if one of its parts touches the rock layer.
bool PlayerController::AirCheck() const {
  const bool held = (rightHand && rightHand->taked) || (leftHand && leftHand->taked);
  const bool standing = (rFootCollision && rFootCollision->grounded) || (lFootCollision && lFootCollision->grounded);
  if (held || standing) return false;
  // The rest time is tested before the contacts, so brushing the rock in mid-flight does not count
  // as support.
  if (restingSeconds < kRestingSeconds) return true;
  for (const Ref<Rigidbody>& body : bodies)
    if (body && body->TouchesLayer(kRockLayer)) return false;
  return true;
}

std::string PlayerController::FormatSeconds(float elapsed) { return FormatRunTime(elapsed); }

// The intensity sets how long the shake lasts, not how wide it swings: Update takes shakeDecay off
// it per frame and uses a fixed amplitude. With intensity 4 and decay 1, four frames are shaken
// and the fifth puts the camera back.
void PlayerController::DoShake(float intencity) {
  if (cameraTransform) originalPos = cameraTransform->position();
  shakeIntensity = intencity;
  shakeDecay = kShakeDecay;
  shaking = true;
}

void PlayerController::FootstepSound() { PlayRandom(sound.Get(), footsteps); }

void PlayerController::JumpSound() {
  if (Random::Value() <= kJumpVoiceChance) PlayRandom(sound.Get(), jumps);
}

void PlayerController::DroppedStonesSound() { PlayRandom(sound.Get(), droppedstones, 0.5f); }

void PlayerController::AddPlayTime(GuardedFloat& total, GuardedFloat& carry, float dt) {
  // Compensated: a plain float sum of frame times drifts by minutes over a day of frames, and
  // both words stay guarded.
  const float step = dt - carry;
  const float sum = total + step;
  // What rounding added too much, taken off the next step. At a total of 1000 floats lie about
  // 0.000061 apart, so a step of 0.01 lands as 0.0100098 and carry becomes 0.0000098. This must be
  // worked out before total is overwritten, or the difference would be lost.
  carry = (sum - total) - step;
  total = sum;
}

void PlayerController::BoneCrackSound() { PlayRandom(sound.Get(), bonescracks); }

void PlayerController::ReportFallStart(float vy) {
  ReportClimbEvent(*this, {.kind = ClimbEventKind::FallStart, .speed = vy});
}

// The order matters: the stick is read before DrawArrow uses it, and oldvelocity is renewed at the
// very end, so HandsActivation still compares against the previous frame.
void PlayerController::Update() {
  const float dt = time().deltaTime();
  Transform* cam = cameraTransform.Get();
  const float spineY = spineTransform ? spineTransform->position().y : 0.0f;
  const float followY = std::clamp(spineY, 0.0f, kCameraMaxHeight);

  // 1. Camera follow.
  if (!shaking && cam) {
    const Vec3 at = cam->position();
    cam->SetPosition(Lerp(at, {at.x, followY, at.z}, kCameraFollowRate * dt));
  }

  // 2. The stick.
  horizontal = Input::GetAxis("Horizontal");
  vertical = Input::GetAxis("Vertical");

  // 3. Limbs: aiming bends the legs and arms (DrawArrow drives both).
  if (isControlled) {
    DrawArrow();
  } else if (!isFalling) {
    HandsActivation();
  }

  // 4. Falls.
  const Vec3 v = spineRB ? spineRB->velocity() : Vec3{};
  const float speed = Length(v);
  const float pelvisSpeed = pelvisRB ? Length(pelvisRB->velocity()) : 0.0f;
  // Spine and pelvis must both be slow; one fast frame of either starts the count again from zero.
  // AirCheck reads the result.
  restingSeconds = speed < kRestingSpeed && pelvisSpeed < kRestingSpeed ? restingSeconds + dt : 0.0f;
  if (isFalling) {
    oldvelocity = speed;
    // A fall ends when the spine has come to rest, not at the first contact, so several strikes
    // can belong to one fall.
    if (speed <= kRestSpeed) {
      // Springs come back for unbroken limbs alone; a cracked limb stays limp after the fall.
      const bool rightHandOk = !(rightHand && rightHand->cracked);
      const bool leftHandOk = !(leftHand && leftHand->cracked);
      const bool rightFootOk = !(rFootCollision && rFootCollision->cracked);
      const bool leftFootOk = !(lFootCollision && lFootCollision->cracked);
      if (rightHandOk) SetUseSpring(rightSpringHand, true);
      if (leftHandOk) SetUseSpring(leftSpringHand, true);
      if (rightFootOk) {
        SetUseSpring(rightSpringUp, true);
        SetUseSpring(rightSpringDown, true);
      }
      if (leftFootOk) {
        SetUseSpring(leftSpringUp, true);
        SetUseSpring(leftSpringDown, true);
      }
      isFalling = false;
      if (force) force->SetEnabled(true);
      ReportClimbEvent(*this, {.kind = ClimbEventKind::FallEnd, .speed = speed, .health = health});
      // Death is settled here, once the body lies still, though TakeHit may have brought health to
      // zero earlier in the fall.
      if (health <= 0 && ui) ui->OpenEnd(kOutcomeDie);
    }
  } else if (v.y < kFallStartSpeed && !(rightHand && rightHand->taked) && !(leftHand && leftHand->taked)) {
    // Reached when the spine's vertical speed drops below the threshold with neither hand holding.
    // The body goes limp and the constant force is off until the rest branch above undoes both.
    isFalling = true;
    if (force) force->SetEnabled(false);
    ReportFallStart(v.y);
    PlayRandom(sound.Get(), fallvoices);
    SetUseSpring(rightSpringHand, false);
    SetUseSpring(leftSpringHand, false);
    SetUseSpring(rightSpringUp, false);
    SetUseSpring(rightSpringDown, false);
    SetUseSpring(leftSpringUp, false);
    SetUseSpring(leftSpringDown, false);
  }

  // 5. Height.
  const float h = std::clamp(spineY + kHeightOffset, 0.0f, std::max(rockHeight, 0.0f));
  curHeight = h;
  if (h > maxHeight) maxHeight = h;
  if (meter) meter->text = FormatHeight(curHeight);

  // 6. Time.
  AddPlayTime(playTime, playTimeCarry, dt);
  if (timer) timer->text = FormatSeconds(playTime);

  // 7. Shake: counted in frames, so it runs on while the game is paused.
  if (shakeIntensity > 0) {
    originalPos = Lerp(originalPos, {originalPos.x, followY, originalPos.z}, kCameraFollowRate * dt);
    const Vec3 r = Random::InsideUnitSphere();
    shakedPos = {originalPos.x + kShakeAmplitude * r.x, followY, kCameraDepth};
    if (cam) cam->SetPosition(shakedPos);
    shakeIntensity -= shakeDecay;
  } else if (shaking) {
    // The flag outlives the intensity by one frame so that this branch runs once, recentres the
    // camera and hands it back to the follow step.
    shaking = false;
    if (cam) cam->SetPosition({0, originalPos.y, kCameraDepth});
  }

  // 8.
  oldvelocity = spineRB ? Length(spineRB->velocity()) : 0.0f;
}

}  // namespace crux
