/*
 * Links a filled rig in both directions. The controller first receives the rig's references,
 * sounds and settings; then the hands, feet, body parts and stick receive the controller, which
 * their own callbacks need to report back.
 */
#include "climber/ClimberRig.h"

#include "climber/BodyCollision.h"
#include "climber/ClimbUI.h"
#include "climber/Emitter.h"
#include "climber/Joystick.h"
#include "climber/OneStick.h"
#include "climber/PlayerController.h"
#include "platform/Physics.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/UIGraphic.h"
#include "platform/UIRectTransform.h"
#include "progress/XML.h"

namespace crux {

void WireClimber(PlayerController& c, const ClimberRig& rig) {
  c.spineRB = rig.spineRB;
  c.pelvisRB = rig.pelvisRB;
  // Cleared first, so wiring a controller again replaces its bodies instead of adding to them.
  c.bodies.clear();
  // Null parts are skipped, but a part whose object has no Rigidbody still adds an entry, so code
  // that walks bodies must expect empty ones.
  for (BodyCollision* part : rig.bodyParts)
    if (part) c.bodies.emplace_back(part->gameObject().GetComponent<Rigidbody>());
  // From here on fields are copied unconditionally: a pointer left null in the rig also clears the
  // controller's field.
  c.leftSpringUp = rig.leftSpringUp;
  c.leftSpringDown = rig.leftSpringDown;
  c.rightSpringUp = rig.rightSpringUp;
  c.rightSpringDown = rig.rightSpringDown;
  c.leftSpringHand = rig.leftSpringHand;
  c.rightSpringHand = rig.rightSpringHand;
  c.leftSpringForehand = rig.leftSpringForehand;
  c.rightSpringForehand = rig.rightSpringForehand;
  c.force = rig.force;
  c.groundKoeff = rig.groundKoeff;
  c.leftHand = rig.leftHand;
  c.rightHand = rig.rightHand;
  c.lFootCollision = rig.lFootCollision;
  c.rFootCollision = rig.rFootCollision;
  c.xml = rig.xml;
  c.ui = rig.ui;
  c.cameraTransform = rig.cameraTransform;
  c.joystick = rig.joystick;
  c.jumpCanvas = rig.jumpCanvas;
  c.jumpArrow = rig.jumpArrow;
  c.playerSkin = rig.playerSkin;
  c.skinMats = rig.skinMats;
  c.skinMeshs = rig.skinMeshs;
  c.dustEmitter = rig.dustEmitter;
  c.stonesEmitter = rig.stonesEmitter;
  c.meter = rig.meter;
  c.timer = rig.timer;
  c.lhandMeter = rig.lhandMeter;
  c.rhandMeter = rig.rhandMeter;
  c.lfootIcon = rig.lfootIcon;
  c.rfootIcon = rig.rfootIcon;
  c.healthBar = rig.healthBar;
  c.sound = rig.sound;
  c.hitsound = rig.hitsound;
  c.fallsound = rig.fallsound;
  c.footsteps = rig.footsteps;
  c.jumps = rig.jumps;
  c.bodyfalls = rig.bodyfalls;
  c.fallvoices = rig.fallvoices;
  c.hitvoices = rig.hitvoices;
  c.bonescracks = rig.bonescracks;
  c.droppedstones = rig.droppedstones;
  c.jumpsW = rig.jumpsW;
  c.hitvoicesW = rig.hitvoicesW;
  c.fallvoicesW = rig.fallvoicesW;
  c.jumpsZ = rig.jumpsZ;
  c.hitvoicesZ = rig.hitvoicesZ;
  c.fallvoicesZ = rig.fallvoicesZ;

  // The slot in the rig decides which side a hand is on, overwriting whatever isLeft held before.
  if (rig.leftHand) {
    rig.leftHand->player = c;
    rig.leftHand->isLeft = true;
  }
  if (rig.rightHand) {
    rig.rightHand->player = c;
    rig.rightHand->isLeft = false;
  }
  if (rig.lFootCollision) rig.lFootCollision->player = c;
  if (rig.rFootCollision) rig.rFootCollision->player = c;
  // Hands and feet get a second link here, through the BodyCollision on the same limb; without it
  // that component finds no player and ignores strikes.
  for (BodyCollision* part : rig.bodyParts)
    if (part) part->player = c;
  if (rig.stick) {
    rig.stick->joy = rig.joystick;
    rig.stick->player = c;
  }
}

}  // namespace crux
