#pragma once
// The climb's rules for the ragdoll, played on a raw physics world at the game's frame rate: the
// grip joints, the stick bending the limbs, the jump, the fall test and strikes. Tests,
// benchmarks and the reach table measure the rig with it; the game itself runs the same rules in
// its components.

#include <array>
#include <optional>
#include <vector>

#include "climber/ClimbRules.h"
#include "support/RagdollWorld.h"

namespace crux {

// The game's frame pacing; the grip, jump and fall values are the climb's own (ClimbRules.h).
inline constexpr float kFrameTime = 1.0f / 30.0f;

struct ClimbSceneDef {
  Vec3 origin;              // where the ragdoll's bind pose is put
  bool holdPelvis = false;  // the start-of-climb pelvis constraints
  bool ledge = true;        // a rock ledge under the feet of the start pose
  float ledgeHalfWidth = 0.6f;
  float ledgeDrop = 0;                     // how far below the feet the ledge's top is
  bool gripLeft = true, gripRight = true;  // hands held at the start, to fixed points
  bool leftFootCracked = false, rightFootCracked = false;
  float gripTime = 3;  // seconds a hand holds (3 + 0.25 × hands rating)
};

// One strike of a body part on the rock during a fall, at the speed the hit rules take.
struct Strike {
  BodyPart part;
  float speed;
};

class ClimbSim {
 public:
  ClimbSim(const RagdollDef& def, const ClimbSceneDef& scene);

  // One rendered frame: the physics steps of that frame, then the climber's frame step.
  void Frame();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrameTime + 0.5f)); }

  // The stick: pressed at (horizontal, vertical) and held until released.
  void Press(float horizontal, float vertical);
  void Release();

  // Hand grips to fixed points where the hand is now.
  void Grab(bool left);
  void Drop(bool left);
  bool Holding(bool left) const { return hand_[left ? 0 : 1].joint.generation != 0; }

  physics::PhysicsWorld& World() { return world_; }
  const RagdollRig& Rig() const { return rig_; }
  Vec3 Position(BodyPart p) const { return world_.Position(rig_.Part(p)); }
  Vec3 SpineVelocity() const { return world_.Velocity(rig_.Part(BodyPart::Spine)); }
  bool Falling() const { return falling_; }
  bool Grounded(bool left) const { return foot_[left ? 0 : 1].grounded; }
  int JumpsMade() const { return jumps_; }
  Vec3 LastJumpImpulse() const { return lastImpulse_; }
  int GripBreaks() const { return breaks_; }
  float MaxGripForce() const { return maxGripForce_; }
  void ResetMaxGripForce() { maxGripForce_ = 0; }
  const std::vector<Strike>& Strikes() const { return strikes_; }
  float Target(SpringHinge h) const { return cached_[static_cast<std::size_t>(h)].targetPosition; }
  float Angle(SpringHinge h) const { return world_.HingeAngle(rig_.Spring(h)); }
  physics::BodyId Ledge() const { return ledge_; }

 private:
  struct Hand {
    physics::JointId joint;
    float timeToDrop = 0;
  };
  struct Foot {
    bool grounded = false;
    bool cracked = false;
  };

  void Step();
  void ControlLimbs();
  void SetTarget(SpringHinge h, float target);
  void MakeJump();
  void FallTest();

  const RagdollDef& def_;
  ClimbSceneDef scene_;
  physics::PhysicsWorld world_;
  RagdollRig rig_;
  physics::BodyId ledge_;
  std::array<RagdollSpring, kSpringHingeCount> cached_{};
  std::array<Hand, 2> hand_{};  // left, right
  std::array<Foot, 2> foot_{};
  float accumulator_ = 0;
  float time_ = 0;
  float readyAt_ = 0;
  bool controlled_ = false;
  float stickH_ = 0, stickV_ = 0;        // the stick as it is
  float horizontal_ = 0, vertical_ = 0;  // as the last frame read it
  bool falling_ = false;
  bool firstJump_ = true;
  float oldVelocity_ = 0;
  int jumps_ = 0;
  Vec3 lastImpulse_;
  int breaks_ = 0;
  float maxGripForce_ = 0;
  std::vector<Strike> strikes_;
};

// Where the hands go after a jump.
struct ReachCase {
  float horizontal = 0, vertical = -1;  // the stick as held before the release
  bool ledge = true;
  bool leftFootCracked = false;
  float aimSeconds = 1.0f;
};

struct HandReach {
  float apexDy = 0;     // highest point over the start
  float apexDx = 0;     // sideways offset at that point
  float sideReach = 0;  // furthest signed sideways travel while no lower than 0.3 below the start
};

struct ReachResult {
  HandReach left, right;
  Vec3 impulse;
  bool jumped = false;
  bool handsLetGo = false;
};

// Settles the climber hanging by both hands (and standing, with a ledge), aims, releases and
// follows the hands for 1.5 s.
ReachResult MeasureReach(const RagdollDef& def, const ReachCase& c);

// A hand closing on a hold in mid-flight: the jump of a reach case, then one hand grabs where it
// is a given number of frames after the release, and the grip has to last its whole grip time.
// Only catches within reach count: a hand more than 0.3 m below its start is falling, not
// reaching (the same line the reach table's side reach draws).
struct CatchCase {
  ReachCase jump;
  int catchFrame = 1;  // frames after the release
  bool left = true;    // which hand catches
  float gripTime = 3;
};

struct CatchResult {
  bool caught = false;     // the hand was free, within reach, and closed on the hold
  float heldSeconds = 0;   // how long the grip lasted (the grip time when it held to the end)
  int breaks = 0;          // grips torn
  float maxGripForce = 0;  // largest pull on the grip after the catch, newtons
  float handDy = 0;        // where the hand caught, over its start
};

CatchResult MeasureCatch(const RagdollDef& def, const CatchCase& c);

}  // namespace crux
