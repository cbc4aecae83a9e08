#pragma once
// Everything a PlayerController is wired to, in one plain struct: the scene builder fills it
// while it builds the climb scene (tests fill it for their small rigs), then WireClimber puts it
// into the controller and points the hands, feet and body parts back at the controller. One path
// for both, so a rig that works in a test is wired the same way in the game.

#include <vector>

#include "platform/Audio.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace crux {

class PlayerController;
class Rigidbody;
class HingeJoint;
class ConstantForce;
class FootCollision;
class HandCollision;
class BodyCollision;
class XML;
class ClimbUI;
class SkinnedMeshRenderer;
class Transform;
class Emitter;
class Joystick;
class OneStick;
namespace ui {
class Text;
class Image;
class RectTransform;
}  // namespace ui

struct ClimberRig {
  // Bodies and joints.
  Rigidbody* spineRB = nullptr;
  Rigidbody* pelvisRB = nullptr;
  HingeJoint* leftSpringUp = nullptr;
  HingeJoint* leftSpringDown = nullptr;
  HingeJoint* rightSpringUp = nullptr;
  HingeJoint* rightSpringDown = nullptr;
  HingeJoint* leftSpringHand = nullptr;
  HingeJoint* rightSpringHand = nullptr;
  HingeJoint* leftSpringForehand = nullptr;
  HingeJoint* rightSpringForehand = nullptr;
  ConstantForce* force = nullptr;
  float groundKoeff = 1;

  // Contact handlers: the hands, the feet, and every body part (hands and feet included).
  HandCollision* leftHand = nullptr;
  HandCollision* rightHand = nullptr;
  FootCollision* lFootCollision = nullptr;
  FootCollision* rFootCollision = nullptr;
  std::vector<BodyCollision*> bodyParts;

  // The scene around the climber.
  XML* xml = nullptr;
  ClimbUI* ui = nullptr;
  Transform* cameraTransform = nullptr;
  Joystick* joystick = nullptr;
  OneStick* stick = nullptr;  // its joy and player are wired too
  ui::RectTransform* jumpCanvas = nullptr;
  ui::RectTransform* jumpArrow = nullptr;

  // Looks.
  SkinnedMeshRenderer* playerSkin = nullptr;
  std::vector<gfx::MaterialRef> skinMats;
  std::vector<gfx::MeshRef> skinMeshs;

  // Effects and indicators.
  Emitter* dustEmitter = nullptr;
  Emitter* stonesEmitter = nullptr;
  ui::Text* meter = nullptr;
  ui::Text* timer = nullptr;
  ui::Image* lhandMeter = nullptr;
  ui::Image* rhandMeter = nullptr;
  ui::Image* lfootIcon = nullptr;
  ui::Image* rfootIcon = nullptr;
  ui::Image* healthBar = nullptr;

  // Sound.
  AudioSource* sound = nullptr;
  AudioSource* hitsound = nullptr;
  AudioSource* fallsound = nullptr;
  std::vector<AudioClip> footsteps, jumps, bodyfalls, fallvoices, hitvoices, bonescracks, droppedstones;
  std::vector<AudioClip> jumpsW, hitvoicesW, fallvoicesW;
  std::vector<AudioClip> jumpsZ, hitvoicesZ, fallvoicesZ;
};

// Copies the rig into the controller and points the rig's hands, feet, body parts and stick at it.
// Call while building the scene, before it runs: set-up reads these when the scene starts.
void WireClimber(PlayerController& controller, const ClimberRig& rig);

}  // namespace crux
