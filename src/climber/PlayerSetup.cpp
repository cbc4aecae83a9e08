// Set-up of a climb run: the chosen climber's looks, health, bones, ratings, springs and voice,
// and the rock's height.

#include "climber/ClimbUI.h"
#include "climber/Emitter.h"
#include "climber/Joystick.h"
#include "climber/Loader.h"
#include "climber/PlayerController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/UIGraphic.h"
#include "platform/UIRectTransform.h"
#include "progress/XML.h"

namespace crux {

// Bit n of a mask stands for climber n: a mask of binary 0110 shifted right by 2 leaves 01, so
// climber 2 belongs to it. If both masks held the same climber, W would win.
VoiceSet VoiceSetOf(int peopleID) {
  // Keeps the shift below within range; shifting by a negative count is undefined.
  if (peopleID < 0 || peopleID > 9) return VoiceSet::Default;
  if ((kVoiceMaskW >> peopleID) & 1u) return VoiceSet::W;
  if ((kVoiceMaskZ >> peopleID) & 1u) return VoiceSet::Z;
  return VoiceSet::Default;
}

void PlayerController::VisitRefs(RefVisitor& v) {
  v(spineRB, lFootCollision, rFootCollision, leftSpringUp, leftSpringDown, rightSpringUp, rightSpringDown, force, xml,
    ui, playerSkin, leftHand, rightHand, leftSpringHand, rightSpringHand, leftSpringForehand, rightSpringForehand,
    cameraTransform, dustEmitter, stonesEmitter, meter, timer, lhandMeter, rhandMeter, lfootIcon, rfootIcon, healthBar,
    sound, hitsound, fallsound, spineTransform, jumpCanvas, jumpArrow, joystick, pelvisRB);
}

// Returns null when there is no record or the number is outside it. The pointer leads into the
// people vector and lasts only until that vector is resized, so callers fetch it afresh instead of
// keeping it.
People* PlayerController::Climber() const {
  XML* x = xml.Get();
  if (!x || peopleID < 0 || static_cast<std::size_t>(peopleID) >= x->rocksxml.people.size()) return nullptr;
  return &x->rocksxml.people[static_cast<std::size_t>(peopleID)];
}

namespace {

void Limp(HingeJoint* a, HingeJoint* b) {
  if (a) a->SetUseSpring(false);
  if (b) b->SetUseSpring(false);
  if (a) a->SetUseLimits(false);
  if (b) b->SetUseLimits(false);
}

JointSpring SpringOf(const Ref<HingeJoint>& hinge) { return hinge ? hinge->spring() : JointSpring{}; }

void Paint(ui::Image* image, ui::Color color) {
  if (image) image->color = color;
}

}  // namespace

// Later steps lean on earlier ones: the climber number must be final before looks, health, bones,
// ratings and voices are taken from it, and the record must be loaded before the number can be
// checked.
void PlayerController::Awake() {
  // 1. The record must exist before anything reads it.
  if (XML* x = xml.Get(); x && !x->isLoaded) x->Load();

  // 2. The carrier. A climb scene opened on its own (a tool, a test) has none: climber 0 on
  // rock 0, as the carrier itself starts.
  int rockID = 0;
  if (GameObject* carrier = engine().FindWithTag(kLoaderTag); carrier && carrier->GetComponent<Loader>()) {
    const Loader& loader = *carrier->GetComponent<Loader>();
    peopleID = loader.peopleID;
    rockID = loader.rockID;
  } else {
    log::Warning("PlayerController: no carrier tagged \"Loader\"; climbing as climber 0 on rock 0");
    peopleID = 0;
  }
  // The numbers are checked against the record that was really loaded. An empty list also ends at
  // 0, and Climber then returns null.
  XML* x = xml.Get();
  if (x && (peopleID < 0 || static_cast<std::size_t>(peopleID) >= x->rocksxml.people.size())) {
    log::Warning("PlayerController: climber " + std::to_string(peopleID) + " is not in the record; climbing as 0");
    peopleID = 0;
  }
  if (x && (rockID < 0 || static_cast<std::size_t>(rockID) >= x->rocksxml.rocks.size())) {
    log::Warning("PlayerController: rock " + std::to_string(rockID) + " is not in the record; reading rock 0");
    rockID = 0;
  }

  // 3. Dress the climber.
  if (SkinnedMeshRenderer* skin = playerSkin.Get()) {
    // Without a record the number has not been checked; a negative one becomes a huge index here
    // and fails both size tests below.
    const auto id = static_cast<std::size_t>(peopleID);
    if (id < skinMeshs.size() && skinMeshs[id]) skin->sharedMesh = skinMeshs[id];
    if (id < skinMats.size()) skin->material = skinMats[id];
  }

  // 4. Health.
  People* p = Climber();
  if (!p) log::Warning("PlayerController: the progress record has no climbers");
  // A default climber stands in when the record has none, so the steps below need no null tests.
  // It must live as long as the reference to it.
  People none{};
  const People& climber = p ? *p : none;
  health = climber.health;
  maxhealth = climber.maxhealth;
  if (healthBar) healthBar->SetFillAmount(health / maxhealth);

  // 5. Broken bones.
  if (climber.RHandBone) {
    if (rightHand) {
      rightHand->cracked = true;
      rightHand->Drop();
    }
    Paint(rhandMeter.Get(), kCrackedRed);
    if (rhandMeter) rhandMeter->SetFillAmount(1);
    Limp(rightSpringHand.Get(), rightSpringForehand.Get());
  }
  if (climber.LHandBone) {
    if (leftHand) {
      leftHand->cracked = true;
      leftHand->Drop();
    }
    Paint(lhandMeter.Get(), kCrackedRed);
    if (lhandMeter) lhandMeter->SetFillAmount(1);
    Limp(leftSpringHand.Get(), leftSpringForehand.Get());
  }
  if (climber.RFootBone) {
    Paint(rfootIcon.Get(), kCrackedRed);
    if (rFootCollision) rFootCollision->cracked = true;
    Limp(rightSpringUp.Get(), rightSpringDown.Get());
  }
  if (climber.LFootBone) {
    Paint(lfootIcon.Get(), kCrackedRed);
    if (lFootCollision) lFootCollision->cracked = true;
    Limp(leftSpringUp.Get(), leftSpringDown.Get());
  }

  // 6. Hands rating.
  const float grip = kGripSeconds + kGripSecondsPerRating * static_cast<float>(climber.handsRating);
  if (leftHand) leftHand->SetHandsRating(grip);
  if (rightHand) rightHand->SetHandsRating(grip);

  // 7. Bones rating.
  bonecrackChance = kBoneCrackChance - kBoneCrackChancePerRating * static_cast<float>(climber.bonesRating);

  // 8. The springs to drive; a limp hinge keeps its record, so cracked limbs are cached too.
  leftjointUp = SpringOf(leftSpringUp);
  leftjointDown = SpringOf(leftSpringDown);
  rightjointUp = SpringOf(rightSpringUp);
  rightjointDown = SpringOf(rightSpringDown);
  lefthandJoint = SpringOf(leftSpringHand);
  righthandJoint = SpringOf(rightSpringHand);
  leftforehandJoint = SpringOf(leftSpringForehand);
  rightforehandJoint = SpringOf(rightSpringForehand);

  // 9.
  if (spineRB) spineTransform = spineRB->transform();

  // 10. Voice set.
  ChooseVoices();

  // 11.
  rockHeight = x && !x->rocksxml.rocks.empty() ? x->rocksxml.rocks[static_cast<std::size_t>(rockID)].rockHeight : 0;
}

// Replaces the lists that JumpSound, TakeHit and Update draw from, so it has to run after peopleID
// is settled. The default set keeps the lists the controller already holds.
void PlayerController::ChooseVoices() {
  switch (VoiceSetOf(peopleID)) {
    case VoiceSet::W:
      jumps = jumpsW;
      hitvoices = hitvoicesW;
      fallvoices = fallvoicesW;
      break;
    case VoiceSet::Z:
      jumps = jumpsZ;
      hitvoices = hitvoicesZ;
      fallvoices = fallvoicesZ;
      break;
    case VoiceSet::Default:
      break;
  }
}

}  // namespace crux
