#include "climb_screens/PullHint.h"

#include <algorithm>
#include <cmath>

#include "climb_screens/HintCard.h"
#include "climb_screens/UI.h"
#include "climber/Joystick.h"
#include "climber/PlayerController.h"
#include "platform/Scene.h"
#include "platform/UIRectTransform.h"

namespace crux {
namespace {

// sin 30°: how far from level a throw must point to count either way.
constexpr float kSteep = 0.5f;

}  // namespace

void PullHint::VisitRefs(RefVisitor& v) { v(screens, player, joystick, card); }

bool PullHint::shown() const {
  const GameObject* o = card.Get();
  return o && o->activeSelf();
}

PullHint::Aim PullHint::Judge(float h, float v) const {
  const Joystick* j = joystick.Get();
  if (j && j->InDeadZone(h, v)) return Aim::None;
  const Vec3 push = PlayerController::JumpPush(1, h, v);
  const float length = std::hypot(push.x, push.y);
  if (!(length > 0)) return Aim::None;
  if (push.y < -kSteep * length) return Aim::Wrong;
  if (push.y > 0) return Aim::Good;
  return Aim::None;
}

void PullHint::Start() {
  if (GameObject* o = card.Get()) o->SetActive(false);
  SetAlpha(0);
}

void PullHint::SetAlpha(float a) {
  alpha_ = a;
  SetHintCardAlpha(card.Get(), a);
}

void PullHint::Update() {
  GameObject* o = card.Get();
  const PlayerController* p = player.Get();
  const UI* u = screens.Get();
  if (!o || !p || retired_) return;
  if (!u || !u->OnTutorialRock()) return;

  const bool aiming = p->isControlled;
  const Aim aim = aiming ? Judge(p->horizontal, p->vertical) : Aim::None;
  if (aimed_ && !aiming && lastAim_ == Aim::Good) {
    // The first pull the right way: the player has it.
    retired_ = true;
    left_ = 0;
    SetAlpha(0);
    o->SetActive(false);
    return;
  }
  aimed_ = aiming;
  lastAim_ = aim;

  // Frozen with the climb: under a panel the card waits with it.
  const float dt = time().deltaTime();
  if (aim == Aim::Wrong) {
    left_ = holdSeconds;
  } else if (aim == Aim::Good) {
    left_ = 0;
  } else {
    left_ = std::max(0.0f, left_ - dt);
  }
  alpha_ = FadeHintCard(o, alpha_, left_ > 0, dt, fadeSeconds);
}

}  // namespace crux
