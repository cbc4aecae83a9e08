#pragma once
// The climber's ragdoll as scene objects: fifteen body parts named as the ragdoll content names
// them ("Bip01 Pelvis", ...), each with its Rigidbody and collider on the climber layer, the
// hinges between them, the movement constraints, the constant lift, and a skinned renderer whose
// bones are the parts. The climb scene, the menu and the tests build their climbers with it.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "climber/RagdollDef.h"
#include "common/Vec3.h"

namespace crux {

class Scene;
class GameObject;
class Rigidbody;
class HingeJoint;
class ConstantForce;
class SkinnedMeshRenderer;
struct ClimberRig;
struct ClimberSkins;

struct ClimberBodyDef {
  // Added to every position of the definition, whose bind pose stands with its soles on y = 0.
  Vec3 position;
  // The pelvis held in place until the first jump, as a climb starts; the menu's ragdoll and
  // free-falling tests leave it loose.
  bool holdPelvis = true;
  std::string name = "Climber";
};

// What the builder made, for the scene builder to wire. Pointers into the scene: valid as long
// as the scene holds the objects, so take Refs of what is kept across frames.
struct ClimberBody {
  GameObject* root = nullptr;  // parent of the parts; carries the skin
  std::array<GameObject*, kBodyPartCount> parts{};
  std::array<Rigidbody*, kBodyPartCount> bodies{};
  // Every joint, by its name in the definition, in the definition's order.
  std::vector<std::pair<std::string, HingeJoint*>> joints;

  // The controller's muscles.
  HingeJoint* leftSpringUp = nullptr;
  HingeJoint* rightSpringUp = nullptr;
  HingeJoint* leftSpringDown = nullptr;
  HingeJoint* rightSpringDown = nullptr;
  HingeJoint* leftSpringHand = nullptr;
  HingeJoint* rightSpringHand = nullptr;
  HingeJoint* leftSpringForehand = nullptr;
  HingeJoint* rightSpringForehand = nullptr;

  Rigidbody* pelvisRB = nullptr;
  Rigidbody* spineRB = nullptr;
  GameObject* leftHand = nullptr;
  GameObject* rightHand = nullptr;
  GameObject* leftFoot = nullptr;
  GameObject* rightFoot = nullptr;
  ConstantForce* force = nullptr;
  float groundKoeff = 1;
  // Bone i is part i (BodyPart order); mesh and material are the look's, set when dressed.
  SkinnedMeshRenderer* skin = nullptr;

  GameObject* Part(BodyPart p) const { return parts[static_cast<std::size_t>(p)]; }
  Rigidbody* Body(BodyPart p) const { return bodies[static_cast<std::size_t>(p)]; }
  HingeJoint* Spring(SpringHinge h) const;
  // A joint by its name in the definition, or nullptr.
  HingeJoint* Joint(std::string_view name) const;
};

// Needs a validated definition. The parts are made where the climb starts (each joint at its
// start angle); every hinge still measures from the bind pose, so it reads its start angle there
// and its spring rests. Works on a scene being built and on a running one.
ClimberBody BuildClimberBody(Scene& scene, const RagdollDef& def, const ClimberBodyDef& body = {});

// The climb's share of the wiring: the body's bodies, hinges, lift, jump strength, skin and the
// ten looks into the controller's rig, and the contact handlers onto the parts (a HandCollision
// on each hand, a FootCollision on each foot, a BodyCollision on every part), ready for
// WireClimber. Call while the scene is being built.
void AddClimberBodyToRig(const ClimberBody& body, const ClimberSkins& skins, ClimberRig& rig);

}  // namespace crux
