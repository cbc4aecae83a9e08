#pragma once
// What a cracked bone means, said once a climb: the first time a foot or a hand cracks, a card
// over the climber says what the climber has lost and how to get it back (healing in the menu,
// or a restart by video). Bones the climber brings to the climb already cracked are its own
// business; only a crack in this climb brings the card. It fades a few seconds later and lets
// every touch through to the stick.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "scenes/ReviewPanels.h"

namespace crux {

class GameObject;
class DescriptionLoader;
class PlayerController;

class CrackHint : public Behaviour<CrackHint>, public ReviewPanels {
 public:
  Ref<PlayerController> player;
  Ref<GameObject> card;
  Ref<DescriptionLoader> words;  // the card's text, told which bone to speak of
  Ref<GameObject> footIcon, handIcon;
  // How long the card stays, game seconds, before it fades.
  float holdSeconds = 6;
  float fadeSeconds = 0.25f;

  enum class Bone { None, Foot, Hand };

  void VisitRefs(RefVisitor& v) override;

  bool shown() const;
  // The bone the card spoke of this climb; None until the first crack.
  Bone told() const { return told_; }

  // "crack-foot", "crack-hand": the card as the first crack of that bone brings it.
  std::vector<std::string> ReviewPanelNames() const override;
  bool ShowReviewPanel(std::string_view panel) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Which bones are cracked now, one bit each (feet low, hands high).
  unsigned Cracked() const;
  void Tell(Bone bone);

  bool watching_ = false;  // `cracked_` holds the last frame's bones
  unsigned cracked_ = 0;
  Bone told_ = Bone::None;
  float left_ = 0;  // seconds the card has still to show
  float alpha_ = 0;
};

}  // namespace crux
