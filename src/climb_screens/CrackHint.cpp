#include "climb_screens/CrackHint.h"

#include "climb_screens/HintCard.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climber/PlayerController.h"
#include "locale/DescriptionLoader.h"
#include "platform/Scene.h"

namespace crux {
namespace {

constexpr unsigned kFeet = 0b0011;

}  // namespace

void CrackHint::VisitRefs(RefVisitor& v) { v(player, card, words, footIcon, handIcon); }

bool CrackHint::shown() const {
  const GameObject* o = card.Get();
  return o && o->activeSelf();
}

unsigned CrackHint::Cracked() const {
  const PlayerController* p = player.Get();
  if (!p) return 0;
  unsigned bits = 0;
  if (const FootCollision* f = p->lFootCollision.Get(); f && f->cracked) bits |= 0b0001;
  if (const FootCollision* f = p->rFootCollision.Get(); f && f->cracked) bits |= 0b0010;
  if (const HandCollision* h = p->leftHand.Get(); h && h->cracked) bits |= 0b0100;
  if (const HandCollision* h = p->rightHand.Get(); h && h->cracked) bits |= 0b1000;
  return bits;
}

void CrackHint::Start() {
  if (GameObject* o = card.Get()) o->SetActive(false);
  alpha_ = 0;
  SetHintCardAlpha(card.Get(), 0);
}

void CrackHint::Tell(Bone bone) {
  told_ = bone;
  left_ = holdSeconds;
  if (DescriptionLoader* w = words.Get()) {
    w->descriptionCode = bone == Bone::Foot ? "crackHintFoot" : "crackHintHand";
    w->Init();
  }
  if (GameObject* icon = footIcon.Get()) icon->SetActive(bone == Bone::Foot);
  if (GameObject* icon = handIcon.Get()) icon->SetActive(bone == Bone::Hand);
}

void CrackHint::Update() {
  if (!player.Get()) return;
  const unsigned now = Cracked();
  // Only a bone that cracks while watched counts: the first frame learns what the climb began with.
  const unsigned fresh = watching_ ? now & ~cracked_ : 0;
  watching_ = true;
  cracked_ = now;
  // A foot tells more than a hand (the jump itself is weaker), so a fall that cracks both speaks
  // of the foot.
  if (told_ == Bone::None && fresh) Tell(fresh & kFeet ? Bone::Foot : Bone::Hand);

  // Frozen with the climb: under a panel the card waits with it.
  const float dt = time().deltaTime();
  left_ = left_ > dt ? left_ - dt : 0;
  alpha_ = FadeHintCard(card.Get(), alpha_, left_ > 0, dt, fadeSeconds);
}

std::vector<std::string> CrackHint::ReviewPanelNames() const { return {"crack-foot", "crack-hand"}; }

bool CrackHint::ShowReviewPanel(std::string_view panel) {
  if (panel != "crack-foot" && panel != "crack-hand") return false;
  Tell(panel == "crack-foot" ? Bone::Foot : Bone::Hand);
  alpha_ = 1;
  if (GameObject* o = card.Get()) o->SetActive(true);
  SetHintCardAlpha(card.Get(), 1);
  return true;
}

}  // namespace crux
