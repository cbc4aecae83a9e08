#pragma once
// The climber during a climb run: set-up from the chosen climber and rock, the frame step (camera,
// stick, limbs, falls, height and time, shake), the hands' activation and arm control, the legs,
// the jump, strikes, cracked bones and heals, and the coin formula. One per climb scene, on the
// ragdoll; every field marked (scene) is wired by the scene builder (see ClimberRig.h).
//
// Split by concern: PlayerSetup.cpp, PlayerFrame.cpp, PlayerHands.cpp, PlayerFeet.cpp,
// PlayerJump.cpp, PlayerHits.cpp, PlayerCoins.cpp.

#include <string>
#include <vector>

#include "climber/BodyPart.h"
#include "climber/ClimbRules.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "common/Guarded.h"
#include "common/Vec3.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/UIGeometry.h"

namespace crux {

class XML;
class ClimbUI;
class Emitter;
class Joystick;
class SkinnedMeshRenderer;
struct People;
namespace ui {
class Text;
class Image;
class RectTransform;
}  // namespace ui

// The coins a climb's height can earn at most.
inline constexpr int kMaxHeightCoins = 1000;

// Indicator colours.
inline constexpr ui::Color kCrackedRed{1, 0, 0, 1};
inline constexpr ui::Color kHealedHandMeter{0.365f, 0.463f, 0.831f, 0.812f};
inline constexpr ui::Color kHealedFootIcon{0.247f, 0.208f, 0.173f, 1};

// Voice sets by climber id: bit id set in the mask.
inline constexpr unsigned kVoiceMaskW = 0xaa;
inline constexpr unsigned kVoiceMaskZ = 0x300;
enum class VoiceSet { Default, W, Z };
VoiceSet VoiceSetOf(int peopleID);

class PlayerController : public Behaviour<PlayerController> {
 public:
  float health = 0;
  float maxhealth = 0;
  bool isFalling = false;
  Ref<Rigidbody> spineRB;                                                                    // (scene)
  Ref<FootCollision> lFootCollision, rFootCollision;                                         // (scene)
  Ref<HingeJoint> leftSpringUp, leftSpringDown, rightSpringUp, rightSpringDown;              // (scene)
  float groundKoeff = 1;                                                                     // (scene)
  Ref<ConstantForce> force;                                                                  // (scene)
  Ref<XML> xml;                                                                              // (scene)
  Ref<ClimbUI> ui;                                                                           // (scene)
  Ref<SkinnedMeshRenderer> playerSkin;                                                       // (scene)
  std::vector<gfx::MaterialRef> skinMats;                                                    // (scene)
  std::vector<gfx::MeshRef> skinMeshs;                                                       // (scene)
  Ref<HandCollision> leftHand, rightHand;                                                    // (scene)
  Ref<HingeJoint> leftSpringHand, rightSpringHand, leftSpringForehand, rightSpringForehand;  // (scene)
  Ref<Transform> cameraTransform;                                                            // (scene)
  Ref<Emitter> dustEmitter, stonesEmitter;                                                   // (scene)
  Ref<ui::Text> meter;                                                                       // (scene)
  Ref<ui::Text> timer;                                                                       // (scene)
  Ref<ui::Image> lhandMeter, rhandMeter;                                                     // (scene)
  Ref<ui::Image> lfootIcon, rfootIcon;                                                       // (scene)
  Ref<ui::Image> healthBar;                                                                  // (scene)
  Ref<AudioSource> sound;                                                                    // (scene)
  Ref<AudioSource> hitsound;                                                                 // (scene)
  Ref<AudioSource> fallsound;                                                                // (scene)
  std::vector<AudioClip> footsteps;                                                          // (scene)
  std::vector<AudioClip> jumps;                            // (scene; replaced at set-up)
  std::vector<AudioClip> bodyfalls;                        // (scene)
  std::vector<AudioClip> fallvoices;                       // (scene; replaced at set-up)
  std::vector<AudioClip> hitvoices;                        // (scene; replaced at set-up)
  std::vector<AudioClip> bonescracks;                      // (scene)
  std::vector<AudioClip> droppedstones;                    // (scene)
  std::vector<AudioClip> jumpsW, hitvoicesW, fallvoicesW;  // (scene)
  std::vector<AudioClip> jumpsZ, hitvoicesZ, fallvoicesZ;  // (scene)
  GuardedFloat playTime = 0;
  GuardedFloat playTimeCarry = 0;  // what rounding took from playTime's sum, given back next frame
  GuardedFloat curHeight = 0;
  GuardedFloat maxHeight = 0;
  float rockHeight = 0;
  Ref<Transform> spineTransform;
  float horizontal = 0, vertical = 0;
  float oldvelocity = 0;
  JointSpring leftjointUp, leftjointDown, rightjointUp, rightjointDown;
  JointSpring lefthandJoint, righthandJoint, leftforehandJoint, rightforehandJoint;
  float bonecrackChance = 0;
  int peopleID = 0;
  bool shaking = false;
  float shakeDecay = 0;
  float shakeIntensity = 0;
  Vec3 originalPos;
  Vec3 shakedPos;
  Ref<ui::RectTransform> jumpCanvas;  // (scene)
  Ref<ui::RectTransform> jumpArrow;   // (scene)
  Ref<Joystick> joystick;             // (scene)
  Ref<Rigidbody> pelvisRB;            // (scene)
  std::vector<Ref<Rigidbody>> bodies;  // (scene) every body part's
  float restingSeconds = 0;            // how long spine and pelvis have been nearly still
  bool isControlled = false;
  bool isFirstJump = true;
  bool lefthandWasActive = false;
  bool righthandWasActive = false;
  bool readyToJump = true;

  void VisitRefs(RefVisitor& v) override;

  // Frame-step helpers and getters.
  // In the air: no hand holds, no foot stands and the body does not rest on the rock.
  bool AirCheck() const;
  static std::string FormatSeconds(float elapsed);
  float GetPlayTime() const { return playTime; }
  // Adds one frame's time to the run's clock; `carry` keeps what the float sum rounded away.
  static void AddPlayTime(GuardedFloat& total, GuardedFloat& carry, float dt);
  float GetMaxHeight() const { return maxHeight; }
  float GetCurrentHeight() const { return curHeight; }
  void DoShake(float intencity);
  void FootstepSound();
  void JumpSound();
  void DroppedStonesSound();
  void BoneCrackSound();

  // Hands.
  void HandsActivation();
  void HandsControl();
  void ActivateLeftHand();
  void ActivateRightHand();
  void DeactivateLeftHand();
  void DeactivateRightHand();

  // Feet.
  void FootsControl();
  void ParticleChance(Transform& emitTransform);

  // Stick and jump.
  void StickPressed();
  void StickReleased();
  // A release that lets the knob go back to rest without a pull: the aim ends, nothing jumps and
  // the hands keep holding (a tap must not drop the climber).
  void StickCancelled();
  void DrawArrow();
  void MakeJump();
  void UnFreezeSpine();

  // Hits and heals.
  void TakeHit(BodyPart bodyPart);
  void HealPlayer();
  void HealPlayerNow();

  // Scoring; no side effects.
  static int CalculateCoins(bool isWinner, bool firstTime, float finalHeight, float resumedHeight);

  // The arrow's rotation: the signed angle in degrees from straight down (0, -1) to the stick
  // (h, v), counter-clockwise positive, in (-180, 180]; 0 for a stick at rest.
  static float ArrowAngle(float h, float v);
  static float ArrowLength(float joyDelta);
  // The push one working foot gives a jump from the stick at (h, v): against the stick, like a
  // slingshot, scaled by the ground's koeff.
  static Vec3 JumpPush(float koeff, float h, float v);

  // The chosen climber's jumps and voices from their voice set (set-up does it; so does a scene
  // whose clips arrive after it).
  void ChooseVoices();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The chosen climber's entry, or nullptr when the record has none (logged at set-up).
  People* Climber() const;
  void CrackHand(bool left);
  void CrackFoot(bool left);
  void ReportFallStart(float vy);
  Task JumpCooldown();
};

}  // namespace crux
