#pragma once
// A whole climb scene: the rock with its camera, cup and water, the progress record, the carrier
// of the player's choice, the climber's ragdoll at the rock's start dressed in the chosen look,
// its sounds, dust, pebbles and splashes, the HUD with the stick, and the climb screens, all
// wired into the climber's controller.
//
// The carrier: a climb opened from the menu finds the menu's surviving "Loader" object and climbs
// as it says; a climb opened on its own (command line, tests) makes one, tagged "Loader" and kept
// across loads, with this rock and `peopleID`.

#include "climb/ClimberBody.h"
#include "climber/ClimberRig.h"

namespace crux {

class Scene;
class PlayerController;
class UI;
class Loader;
class CupController;
class XML;
class GameObject;
namespace ui {
class RectTransform;
}

struct ClimbSceneDef {
  // The climber of a carrier this scene makes; a surviving carrier keeps its own.
  int peopleID = 0;
};

// What the builder made, for tests and tools. Pointers into the scene: valid while it holds them.
struct ClimbScene {
  ClimberRig rig;
  PlayerController* player = nullptr;
  UI* ui = nullptr;
  Loader* loader = nullptr;
  XML* xml = nullptr;
  CupController* cup = nullptr;
  GameObject* climber = nullptr;  // the ragdoll's root
  ui::RectTransform* touchArea = nullptr;
  bool rockLoaded = false;
};

struct RagdollDef;
class ParticleEmitter;

// Dust puffs in front of the rock, pebbles that bounce down it throwing chips, and the chips: the
// climb's and the menu's ragdoll's effects.
struct RockDust {
  ParticleEmitter* dust = nullptr;
  ParticleEmitter* stones = nullptr;
};
RockDust BuildRockDust(Scene& scene);
// Where the climb puts the climber's soles: low enough that the height label, which counts from
// the spine, reads 0.00m while it waits at the foot of the rock. The whole rock moves with it, so
// the cup still stands the rock's height above the start.
float StartFeetY(const RagdollDef& ragdoll);

// Builds the climb on rock `rockId` (0..6) into a scene being built. A rock whose file does not
// load leaves an empty sky (the log says why) with no climber.
ClimbScene BuildClimbScene(Scene& scene, int rockId, const ClimbSceneDef& def = {});
// The same built a part at a time: the rock now, the climber, HUD, screens and their wiring as
// later steps of the scene's building, so a loading screen goes on drawing in between.
void BuildClimbSceneInSteps(Scene& scene, int rockId, const ClimbSceneDef& def = {});

// The climb's part of that scene, over whatever rock the scene has (found by name: the camera
// "Main Camera", the "Canvas", the "Cup", "Water"): the progress record, the carrier and, given
// a ragdoll, the climber placed as `place` says with its sounds, effects, HUD and screens. Tests
// build the real climber on rocks of their own with it.
ClimbScene BuildClimb(Scene& scene, int rockId, const ClimbSceneDef& def, const RagdollDef* ragdoll,
                      const ClimberBodyDef& place);

}  // namespace crux
