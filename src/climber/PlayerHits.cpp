// Strikes during a fall, cracked bones, and the two heals the climb screens grant.

#include <algorithm>

#include "climber/ClimbEvents.h"
#include "climber/Emitter.h"
#include "climber/PlayerController.h"
#include "common/DateTime.h"
#include "common/Random.h"
#include "platform/UIGraphic.h"
#include "progress/XML.h"

namespace crux {
namespace {

void PlayRandom(AudioSource& source, const std::vector<AudioClip>& clips) {
  if (!clips.empty()) source.PlayOneShot(clips[Random::Index(clips.size())]);
}

void Save(const Ref<XML>& xml) {
  if (XML* x = xml.Get()) x->Save();
}

// Switches springs and limits together: without both, a cracked limb dangles freely instead of
// being held at an angle or stopped at its range. Either hinge may be null.
void SetBoth(HingeJoint* a, HingeJoint* b, bool on) {
  if (a) a->SetUseSpring(on);
  if (b) b->SetUseSpring(on);
  if (a) a->SetUseLimits(on);
  if (b) b->SetUseLimits(on);
}

}  // namespace

// Two thresholds act on the same speed: above the first the strike costs health, from the second
// on it may also break a bone and shakes the camera.
void PlayerController::TakeHit(BodyPart bodyPart) {
  // The speed stored at the end of the last Update, since the body's present velocity may already
  // have been changed by the impact.
  const float v = oldvelocity;
  if (v > kHitMinSpeed) {
    // A voice or thud still sounding is left to finish, so a quick run of strikes does not pile up
    // sounds.
    if (AudioSource* s = hitsound.Get(); s && !s->IsPlaying()) PlayRandom(*s, hitvoices);
    if (AudioSource* s = fallsound.Get(); s && !s->IsPlaying()) PlayRandom(*s, bodyfalls);
    if (Emitter* dust = dustEmitter.Get()) {
      const Vec3 at = spineRB ? spineRB->position() : Vec3{};
      dust->MoveTo({at.x, at.y, -5});
      dust->Emit(1);
    }
    // Damage grows in line with speed and stops at zero. At 2 points per unit of speed, a strike
    // at 10 takes health from 50 to 30, and one at 30 takes it to 0 rather than -10.
    health = std::max(health - kDamagePerSpeed * v, 0.0f);
    if (healthBar) healthBar->SetFillAmount(health / maxhealth);
    // The record gets the same health as the running climb, ready for the Save below.
    if (People* p = Climber()) {
      p->health = health;
      p->hitTime = FormatDateTime(Now());
    }
    ReportClimbEvent(*this, {.kind = ClimbEventKind::Hit, .part = bodyPart, .speed = v, .health = health});
    Save(xml);
  }
  // Written as a negation so that a speed that is not a number also leaves here.
  if (!(v >= kCrackMinSpeed)) return;

  // The chance is drawn last in each test, so a missing or already cracked limb neither uses up a
  // random number nor breaks twice.
  switch (BoneAtRiskOf(bodyPart)) {
    case BoneAtRisk::LeftHand:
      if (leftHand && !leftHand->cracked && Random::Value() <= bonecrackChance) CrackHand(true);
      break;
    case BoneAtRisk::RightHand:
      if (rightHand && !rightHand->cracked && Random::Value() <= bonecrackChance) CrackHand(false);
      break;
    case BoneAtRisk::RightFoot:
      if (rFootCollision && !rFootCollision->cracked && Random::Value() <= bonecrackChance) CrackFoot(false);
      break;
    case BoneAtRisk::LeftFoot:
      if (lFootCollision && !lFootCollision->cracked && Random::Value() <= bonecrackChance) CrackFoot(true);
      break;
    case BoneAtRisk::None:
      break;
  }
  // The camera shakes for any strike this hard, whether or not a bone gave way.
  DoShake(Random::Range(kShakeMinIntensity, kShakeMaxIntensity));
  // The first Save ran before the bone was drawn, so a new crack needs this one to reach the
  // record on disk.
  Save(xml);
}

// The chosen hand must exist, because it is dereferenced straight away; TakeHit checks that before
// calling.
void PlayerController::CrackHand(bool left) {
  HandCollision& hand = left ? *leftHand : *rightHand;
  ui::Image* handMeter = left ? lhandMeter.Get() : rhandMeter.Get();
  BoneCrackSound();
  hand.cracked = true;
  hand.Drop();
  if (handMeter) {
    handMeter->color = kCrackedRed;
    handMeter->SetFillAmount(1);
  }
  SetBoth(left ? leftSpringHand.Get() : rightSpringHand.Get(),
          left ? leftSpringForehand.Get() : rightSpringForehand.Get(), false);
  if (People* p = Climber()) {
    (left ? p->LHandBone : p->RHandBone) = true;
    // Climber returns a record only when xml is present, so xml can be followed here without
    // another test.
    CountCrack(xml->rocksxml);
  }
  ReportClimbEvent(*this, {.kind = ClimbEventKind::Crack, .bone = left ? "LHandBone" : "RHandBone"});
}

void PlayerController::CrackFoot(bool left) {
  BoneCrackSound();
  if (ui::Image* icon = left ? lfootIcon.Get() : rfootIcon.Get()) icon->color = kCrackedRed;
  (left ? *lFootCollision : *rFootCollision).cracked = true;
  SetBoth(left ? leftSpringUp.Get() : rightSpringUp.Get(), left ? leftSpringDown.Get() : rightSpringDown.Get(), false);
  if (People* p = Climber()) {
    (left ? p->LFootBone : p->RFootBone) = true;
    CountCrack(xml->rocksxml);
  }
  ReportClimbEvent(*this, {.kind = ClimbEventKind::Crack, .bone = left ? "LFootBone" : "RFootBone"});
}

// Changes the stored climber alone. Hinges, meters and the controller's own health keep their
// state until HealPlayerNow or the next Awake applies the record.
void PlayerController::HealPlayer() {
  People* p = Climber();
  if (!p) return;
  p->RHandBone = false;
  p->LHandBone = false;
  p->RFootBone = false;
  p->LFootBone = false;
  p->health = p->maxhealth;
  Save(xml);
}

// Heals the record first, then brings the running climb in line with it, undoing what CrackHand
// and CrackFoot did to flags, colours, springs and limits.
void PlayerController::HealPlayerNow() {
  HealPlayer();
  // Fetched again after HealPlayer, and without a climber the present health simply stays.
  if (People* p = Climber()) health = p->health;
  if (healthBar) healthBar->SetFillAmount(health / maxhealth);
  // The best height starts over; the next Update raises it again to wherever the climber is.
  maxHeight = 0;
  for (bool left : {false, true}) {
    if (HandCollision* hand = left ? leftHand.Get() : rightHand.Get()) hand->cracked = false;
    if (ui::Image* m = left ? lhandMeter.Get() : rhandMeter.Get()) {
      m->color = kHealedHandMeter;
      m->SetFillAmount(0);
    }
    SetBoth(left ? leftSpringHand.Get() : rightSpringHand.Get(),
            left ? leftSpringForehand.Get() : rightSpringForehand.Get(), true);
  }
  for (bool left : {false, true}) {
    if (ui::Image* icon = left ? lfootIcon.Get() : rfootIcon.Get()) icon->color = kHealedFootIcon;
    if (FootCollision* foot = left ? lFootCollision.Get() : rFootCollision.Get()) foot->cracked = false;
    SetBoth(left ? leftSpringUp.Get() : rightSpringUp.Get(), left ? leftSpringDown.Get() : rightSpringDown.Get(), true);
  }
}

}  // namespace crux
