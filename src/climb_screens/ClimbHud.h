#pragma once
// The climb's heads-up display, built into a climb scene: height and time at the top with their
// captions, the health bar, a grip ring and a boot per side, the pause and give-up buttons, the
// stick over the lower part of the screen, and the aiming arrow that the climber carries in the
// world while the stick is held.
//
// The builder only makes widgets; the climber drives them once they are in its rig (FillRig),
// and the climb screens bind the two buttons.

#include "platform/UIGeometry.h"

namespace crux {

class Scene;
class GameObject;
class Joystick;
class OneStick;
class MatchCanvas;
struct ClimberRig;
namespace ui {
class Canvas;
class CanvasScaler;
class RectTransform;
class Text;
class Image;
class Button;
}  // namespace ui

struct ClimbHudDef {
  // A screen canvas root to build into (the climb scene's "Canvas", so the climb screens'
  // panels built after the HUD draw over it); none makes one. Whatever of canvas, scaler and
  // screen fit it lacks is added.
  GameObject* canvas = nullptr;
  // Draw order of a canvas made here among the scene's screen canvases.
  int sortingOrder = 10;
  // World units per canvas unit of the aiming overlay: the longest arrow (200) is two metres.
  float arrowWorldScale = 0.01f;
  // Layer of the aiming overlay's object, for the camera's culling mask.
  int arrowLayer = 0;
};

struct ClimbHud {
  GameObject* root = nullptr;
  ui::Canvas* canvas = nullptr;
  ui::CanvasScaler* scaler = nullptr;
  MatchCanvas* match = nullptr;

  ui::Text* meter = nullptr;
  ui::Text* timer = nullptr;
  ui::Image* healthBar = nullptr;
  ui::Image* lhandMeter = nullptr;
  ui::Image* rhandMeter = nullptr;
  ui::Image* lfootIcon = nullptr;
  ui::Image* rfootIcon = nullptr;
  // Hooks for the climb screens: bind onClick to the pause menu and the lose question.
  ui::Button* pauseButton = nullptr;
  ui::Button* giveUpButton = nullptr;

  ui::RectTransform* touchArea = nullptr;
  OneStick* stick = nullptr;
  Joystick* joystick = nullptr;
  ui::RectTransform* stickBase = nullptr;

  // The tutorial's card that says to pull down, under the health bar between the grip cards;
  // hidden until the climb screens' PullHint brings it.
  GameObject* pullHint = nullptr;
  // The card that says what a bone cracked in this climb means, under the tutorial's; hidden
  // until the climb screens' CrackHint brings it with the icon of the bone.
  GameObject* crackHint = nullptr;
  GameObject* crackFootIcon = nullptr;
  GameObject* crackHandIcon = nullptr;

  ui::RectTransform* jumpCanvas = nullptr;
  ui::RectTransform* jumpArrow = nullptr;

  // The HUD's part of the climber's rig: indicators, stick and overlay.
  void FillRig(ClimberRig& rig) const;
};

// Builds the HUD into `scene` (while it is being built). Pictures are made when the engine has
// graphics; without, every widget is a plain coloured rectangle and behaves the same.
ClimbHud BuildClimbHud(Scene& scene, const ClimbHudDef& def = {});

}  // namespace crux
