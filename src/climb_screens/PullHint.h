#pragma once
// The tutorial's word on a pull the wrong way: on the tutorial rock, a stick aimed upwards throws
// the climber down into the ground, so a card over the stick says to pull down instead. It comes
// with each such aim and fades a few seconds after it, until the player's first good pull; from
// then on it stays away for the rest of the climb.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class GameObject;
class Joystick;
class PlayerController;
class UI;

class PullHint : public Behaviour<PullHint> {
 public:
  Ref<UI> screens;
  Ref<PlayerController> player;
  Ref<Joystick> joystick;
  Ref<GameObject> card;
  // How long the card stays once the aim has stopped pointing the wrong way, game seconds.
  float holdSeconds = 4;
  float fadeSeconds = 0.25f;

  void VisitRefs(RefVisitor& v) override;

  bool shown() const;
  // A good pull was made: the card is done with for this climb.
  bool retired() const { return retired_; }

  // What an aim (h, v) would do, by the push the jump would make: a throw more than 30 degrees
  // below the horizon is the wrong way, one above it a good pull; a stick in its dead zone and
  // the throws between are neither.
  enum class Aim { None, Wrong, Good };
  Aim Judge(float h, float v) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetAlpha(float a);

  bool retired_ = false;
  bool aimed_ = false;  // the stick was held last frame
  Aim lastAim_ = Aim::None;
  float left_ = 0;  // seconds the card has still to show
  float alpha_ = 0;
};

}  // namespace crux
