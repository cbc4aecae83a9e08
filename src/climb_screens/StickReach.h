#pragma once
// Sizes the on-screen stick for the thumb on whatever screen the game now has: the knob travels a
// share of the screen's short side, its rest stands high enough for a full pull down to stay on
// the screen, and the rings drawn around it show that travel. On a portrait screen it stands in
// the middle, on a landscape one to the right, clear of the climber. It follows every resize and
// fullscreen switch, but never while a finger holds the knob.

#include "platform/Component.h"
#include "platform/GamepadStickTarget.h"
#include "platform/Ref.h"
#include "platform/UIRectTransform.h"

namespace crux {

class Joystick;

class StickReach : public Behaviour<StickReach> {
 public:
  Ref<Joystick> joystick;
  Ref<ui::RectTransform> knob, base, ring;  // the knob, the disc it sits in and the ring of its reach
  Ref<GamepadStickTarget> gamepad;          // a pad's stick plays the same travel
  float shortSideShare = 1.0f / 6.0f;       // the knob's travel, of the screen's short side
  float restHeight = 310;                   // canvas units from the bottom to the rest, at the least
  float restMargin = 40;                    // and the most of a full pull down kept above the bottom
  float knobSize = 160;                     // canvas units
  float baseMargin = 20;                    // the disc reaches this far past the knob at full travel

  void VisitRefs(RefVisitor& v) override { v(joystick, knob, base, ring, gamepad); }

  // The travel in canvas units for a screen and a canvas scale; at least 1.
  static int TravelUnits(float screenWidth, float screenHeight, float canvasScale, float share);

  void Fit();

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace crux
