#pragma once
// The game's own climber on a rock of the test's making, headless: the ragdoll from the content
// built by the climb's own assembly, its PlayerController with every component the climb gives
// it, the HUD's stick worked through the pointer as a finger works it, and the game systems of a
// headless run at the game's frame time. Tests, benchmarks and the reach table measure the climb
// with it, so what they measure is the game.

#include <memory>
#include <optional>
#include <vector>

#include "TempDataDir.h"
#include "climb/ClimbScene.h"
#include "climber/ClimbEvents.h"
#include "climber/RagdollDef.h"
#include "common/Vec3.h"
#include "platform/HeadlessRun.h"

namespace crux {

class Engine;
class HandCollision;
class GameObject;

namespace testing {

// The game's ragdoll as content/ragdoll.json gives it, read once a program; throws when it does
// not load.
const RagdollDef& GameRagdoll();

// A box of rock placed in the test's scene.
struct RockBlock {
  Vec3 center;
  Vec3 size;
};

struct TestClimbDef {
  Vec3 origin;              // where the ragdoll's bind pose stands, soles on origin.y
  bool holdPelvis = false;  // the start-of-climb pelvis constraints, until the first jump
  bool ledge = true;        // a rock ledge under the feet of the start pose
  float ledgeHalfWidth = 0.6f;
  float ledgeDrop = 0;                     // how far below the feet the ledge's top is
  bool gripLeft = true, gripRight = true;  // hands on holds where they are at the start
  bool leftFootCracked = false, rightFootCracked = false;
  int handsRating = 0;  // the climber's, 0..4: a grip holds 3 + 0.25 × rating seconds
  std::vector<RockBlock> blocks;  // more rock around the climber
};

// One strike of a body part on the rock during a fall, at the speed the hit rules take.
struct Strike {
  BodyPart part;
  float speed;
};

class TestClimb {
 public:
  explicit TestClimb(const TestClimbDef& def = {});
  ~TestClimb();
  TestClimb(const TestClimb&) = delete;
  TestClimb& operator=(const TestClimb&) = delete;

  // One frame of the game.
  void Frame();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s);

  // The stick: pressed with the knob at (horizontal, vertical) of its travel, held until released.
  void Press(float horizontal, float vertical);
  void Release();

  // Puts a hold under the hand where it is now: it closes on it if the climb's rules let it.
  bool Grab(bool left);
  void Drop(bool left);
  bool Holding(bool left) const;

  Engine& engine();
  const ClimbScene& scene() const { return climb_; }
  PlayerController& player() const { return *climb_.player; }
  HandCollision& Hand(bool left) const;
  Vec3 Position(BodyPart p) const;
  Vec3 SpineVelocity() const;
  bool Falling() const;
  bool Grounded(bool left) const;
  // What the physics says, whatever the foot's own reading: the foot touches the rock now.
  bool FootTouchesRock(bool left) const;
  int JumpsMade() const { return events_.Count(ClimbEventKind::Jump); }
  Vec3 LastJumpImpulse() const;
  int GripBreaks() const { return events_.Count(ClimbEventKind::GripTorn); }
  // The largest pull on a grip over the frames since the last reset, newtons.
  float MaxGripForce() const { return maxGripForce_; }
  void ResetMaxGripForce() { maxGripForce_ = 0; }
  std::vector<Strike> Strikes() const;
  // A limb's spring target as the climber drives it, and the hinge's angle.
  float Target(SpringHinge h) const;
  float Angle(SpringHinge h) const;
  const ClimbEventRecorder& events() const { return events_; }

 private:
  void Build(Scene& scene);
  void PointerAt(int phase, float horizontal, float vertical);

  TestClimbDef def_;
  TempDataDir files_;
  RagdollDef ragdoll_;
  ClimbEventRecorder events_;
  std::unique_ptr<HeadlessRun> run_;
  crux::ClimbScene climb_;
  bool pressed_ = false;
  float maxGripForce_ = 0;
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
ReachResult MeasureReach(const ReachCase& c);

// A hand closing on a hold in mid-flight: the jump of a reach case, then one hand is given a hold
// where it is a number of frames after the release, and the grip has to last its whole grip time.
// Only catches within reach count: a hand more than 0.3 m below its start is falling, not
// reaching (the same line the reach table's side reach draws).
struct CatchCase {
  ReachCase jump;
  int catchFrame = 1;  // frames after the release
  bool left = true;    // which hand catches
};

struct CatchResult {
  bool caught = false;     // the hand was ready, within reach, and closed on the hold
  float heldSeconds = 0;   // how long the grip lasted (the grip time when it held to the end)
  float gripSeconds = 0;   // the climber's grip time
  int breaks = 0;          // grips torn
  float maxGripForce = 0;  // largest pull on the grip after the catch, newtons
  float handDy = 0;        // where the hand caught, over its start
};

CatchResult MeasureCatch(const CatchCase& c);

}  // namespace testing
}  // namespace crux
