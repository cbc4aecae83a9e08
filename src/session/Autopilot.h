#pragma once
// The autopilot: plays a climb the way a player does. It looks only at what a player sees on the
// screen (where the body parts are, the rock's shape, which hands hold, which feet stand, the
// meters, the cup, the stick's knob) and acts only by pressing, dragging and releasing the stick.
// It never touches bodies or joints, so what it does can be recorded as a stick script and
// replayed by `crux run` to the same lines.
//
// Between two walls it bounces up the chimney, jump after jump straight up, catching the walls
// near the top of each flight; under a roof it leans the bounce out through the window one wall
// leaves; on open rock it plans throws from a reach table checked against the rock's outlines.
//
// What it needs of a climb scene: BodyCollision components on the climber's parts (their
// bodyPart says which), HandCollision and FootCollision on the hands and feet, one
// PlayerController, one Joystick (the knob, in screen pixels) under the OneStick touch area,
// the rock's colliders on layer 10 (boxes or extruded outlines) and a CupController.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "climber/BodyPart.h"
#include "common/Random.h"
#include "common/Vec3.h"
#include "platform/Ref.h"
#include "session/ClimbSession.h"

namespace crux {

class Engine;
class PlayerController;
class Joystick;
class CupController;
class BodyCollision;

// What a player can see of the climb at one frame.
struct ClimbView {
  bool ready = false;  // false until the scene shows a climber and a stick
  std::array<std::optional<Vec3>, kBodyPartCount> parts{};
  bool leftHolds = false, rightHolds = false;
  bool leftReady = false, rightReady = false;  // hands glowing, ready to grab
  bool leftFootGrounded = false, rightFootGrounded = false;
  float health = 0, maxhealth = 0;
  float height = 0, maxHeight = 0, playTime = 0;
  float leftGrip = 0, rightGrip = 0;  // the grip meters, 1 full, 0 empty
  // The rock's outlines in the climbing plane (x right, y up), one closed polygon per collider.
  std::vector<std::vector<Vec3>> rock;
  std::optional<Vec3> cup;
  // The stick's knob at rest and its travel, in screen pixels.
  float stickX = 0, stickY = 0, stickRange = 0;
  float screenWidth = 0, screenHeight = 0;

  std::optional<Vec3> Part(BodyPart p) const { return parts[static_cast<std::size_t>(p)]; }
  bool Holding() const { return leftHolds || rightHolds; }
  bool Standing() const { return leftFootGrounded || rightFootGrounded; }
};

ClimbView ObserveClimb(Engine& engine);

// ObserveClimb for every frame of a run: what it finds in the scene once (the climber, the
// stick, the body parts, the cup and the rock's outlines, which never move) is kept, so a frame's
// look searches nothing. A new scene (a restart) is found again.
class ClimbSight {
 public:
  ClimbView Look(Engine& engine);

 private:
  bool Find(Engine& engine);
  Ref<PlayerController> player_;
  Ref<Joystick> joystick_;
  Ref<CupController> cup_;
  std::vector<Ref<BodyCollision>> parts_;
  std::vector<std::vector<Vec3>> rock_;
};

// The finger on the stick: turns intentions into the press, drag and release a finger makes.
class StickFinger {
 public:
  // Press on the knob at rest.
  void Press(const ClimbView& view);
  // Drag the knob toward a stick deflection (h, v), each -1..1, v up.
  void Aim(const ClimbView& view, float h, float v);
  void Release(const ClimbView& view);
  bool down() const { return down_; }
  void TakeEvents(std::vector<StickEvent>& out);

 private:
  void Add(StickVerb verb, const ClimbView& view, float x, float y);
  std::vector<StickEvent> pending_;
  bool down_ = false;
  float x_ = 0, y_ = 0;
};

// Where a jump throws the hands: a stick direction and deflection, and the hands' travel.
struct ReachEntry {
  float angle = 0;       // degrees from straight down, positive toward the right
  float deflection = 1;  // 0..1
  float dx = 0, dy = 0;  // metres the hands travel: apex height and its sideways offset
};

// Everything the policy's choices depend on, so it can be tuned per rock without new code.
struct AutopilotTuning {
  // Measured with both feet on a ledge (content/ragdoll.md); the left side mirrors the right.
  std::vector<ReachEntry> reach = DefaultReachTable();
  float minStep = 0.15f;       // a hold must be this much above the hands to be worth a jump
  float maxMiss = 0.45f;       // the cup is jumped at when the table brings the hands this close to it
  float overshoot = 0.05f;     // aim the apex this far over a hold: the hands catch it nearly at rest
  float sideWeight = 0.15f;    // and a metre of sideways travel (long throws scatter)
  float sidestepCost = 2.0f;   // what a throw that climbs less than minStep costs: moving along the rock
  float sideGrabCost = 0.3f;   // and a catch against a side or an underside rather than on a top
  float lineHalfWidth = 2.45f; // the route keeps within this of the middle: what lies beyond leads nowhere
  float hopPull = 0.75f;       // the hop when nothing is in reach: its pull down
  float hopSideways = 0.5f;    // and its sideways pull at the route's edge, back toward the middle
  float failWeight = 0.35f;    // and each jump at the same hold that gained nothing
  float pathStart = 0.15f;     // the first stretch of a throw's path is where the hands already hold
  float pathStep = 0.05f;      // metres between the points a throw's path is checked at
  float dropDepth = 0.3f;      // how far below the start a hand falling from the apex may still catch
  float angleStep = 5;         // the interpolated table's grid: degrees
  float deflectionStep = 0.04f;  // and stick travel
  float handLift = 0.8f;       // where the hands start a jump from, over the spine, when none is seen
  float settleSpeed = 0.6f;    // m/s of the spine under which the climber counts as settled
  int settleFrames = 4;        // frames settled before aiming
  int aimFrames = 20;          // frames the stick is held aimed before the release: the limbs settle
  int firstAimFrames = 2;      // the first jump's (the climber waits held in place, and crouching lifts its feet)
                               // and one from a touch won by wriggling
  float waitAfterJump = 0.9f;  // seconds to watch the hands before the next move
  float giveUpWatching = 3.0f; // seconds after which a move is over even if the climber still moves
  float cooldown = 0.9f;       // seconds between releases (the jump's cool-down, with a margin)
  float stuckSeconds = 1.0f;   // lying still with nothing held or stood on this long: wriggle
  int wriggleFrames = 8;       // frames each wriggle pose is held
  int wrigglePoses = 4;        // poses of a wriggle before it lets go and settles again
  float sameHold = 0.3f;       // failed jumps within this of a hold count against it
  float sameTarget = 0.05f;    // a move aimed within this of one already tried is that one again
  float nearWindow = 3.5f;     // rock within this of the hands, across and up or down, is planned over

  // Between two walls (a chimney or a wide crack) the climber bounces straight up. The stick is
  // held through the flight, arms low, so no hand gets ready and catches at speed on the way up;
  // let go just before the top of the flight, it readies the hands there; held again, arms out,
  // it sends them to the walls on the way down; and the next jump goes as soon as a hand catches
  // or a foot finds a flake.
  float chimneyReach = 1.0f;   // a wall this near on both sides of the spine makes a chimney
  float apexSpeed = 1.0f;      // m/s still rising when the stick is let go: the hands get ready there
  float flightArms = -0.5f;    // the stick held through the flight: arms low, off the walls
  float reachArms = 1.0f;      // and held up on the way down: arms out to the walls
  float centreGain = 1.0f;     // stick sideways per metre off the chimney's middle
  float centreDamping = 0.15f; // and per m/s of sideways speed
  float maxLean = 0.35f;       // the most sideways stick of a chimney jump
  float aimJitter = 0.06f;     // each jump's sideways stick is shaken by up to this: runs differ by seed
  int chimneyAimFrames = 1;    // frames aimed before a chimney jump's release (crouching soon lifts the feet)
  float wallBelow = 0.5f;      // rock counts as a wall from this far below the spine
  float wallAbove = 1.1f;      // to this far above it
  std::array<float, 3> wallProbes{-0.3f, 0.3f, 0.9f};  // heights over the spine a wall is felt for: legs, chest, hands
  float standingProbe = 1.3f;  // and over the hands when a foot stands (crouched on a roof's ledge, the chimney beyond starts overhead)
  float wallProbeStep = 0.05f; // metres between the points felt on the way out to the chimney's reach
  float launchKick = 1.5f;     // m/s the spine's rise jumps by when a release really was a jump
  int launchFrames = 3;        // frames that kick is waited for
  float apexWait = 0.2f;       // seconds after a chimney launch before its top is looked for
  // A roof over the chimney: rock over its middle within roofLook of the spine. One wall stops
  // short of it, leaving a window: the bounce leans out through it, toward the chimney beyond.
  float roofFrom = 0.5f;       // the roof is looked for from this far over the spine
  float roofLook = 2.6f;       // to this far
  float windowBelow = 0.35f;   // the window is felt for this far under the roof
  float windowReach = 2.0f;    // out to this far from the middle
  float windowMargin = 0.4f;   // a side is open when its first rock there lies this much beyond the wall
  float roofLean = 0.3f;       // the sideways stick of a jump under a roof, toward its window

  // The careless climber, for measuring what a route does to one: it aims each jump at one of the
  // throws it sees climb onto rock (any that lands, when none climbs), drawn at random, and
  // bounces up a chimney with the stick pulled and thrown sideways at random, never minding the
  // middle or a roof.
  bool randomAim = false;
  float randomLean = 0.6f;     // its chimney jumps' sideways stick: up to this either way
  float randomPull = 0.4f;     // and their pull, short of full by up to this

  // The new player, for measuring how many tries a route takes to learn: no plan and no trick of
  // the flight, only the stick pulled roughly down once the climber has come to rest, as hard as
  // the moment takes them (short of full by up to novicePull), a little to one side, at a human pace.
  bool novice = false;
  float novicePull = 0.5f;       // the pull, short of full by up to this
  float noviceSlant = 10;        // degrees either side of straight down
  float noviceRest = 0.8f;       // m/s of the spine under which the climber has come to rest for them
  std::array<float, 2> noviceWait{0.4f, 1.2f};  // seconds from rest to the press: looking, deciding
  int noviceDragFrames = 4;      // frames the drag takes from the knob to the pull
  std::array<float, 2> noviceHold{0.15f, 0.6f};  // seconds the pull is held before the release

  static std::vector<ReachEntry> DefaultReachTable();
};

class Autopilot final : public StickDriver {
 public:
  // The seed starts the pilot's own draws (the aim's jitter): the run's seed, so runs with different
  // seeds differ and a run with the same seed repeats.
  explicit Autopilot(AutopilotTuning tuning = {}, std::uint64_t seed = 0);
  void EventsFor(Engine& engine, std::int64_t frame, std::vector<StickEvent>& out) override;

  // The decision for a view, for tests: the stick (h, v) the policy would jump with, if any.
  struct Move {
    float h = 0, v = 0;
    Vec3 target;
  };
  // With `pick`, one of the throws that climb onto rock (that land, when none climbs), drawn from
  // it, rather than the best.
  std::optional<Move> Choose(const ClimbView& view, RandomStream* pick = nullptr) const;

  // Where the table says a stick (h, v) throws the hands, relative to where they start.
  Vec3 Predict(float h, float v) const;

  // The walls on either side of the spine, when both are within reach: their inner faces' x.
  struct Walls {
    float left = 0, right = 0;
  };
  std::optional<Walls> ChimneyAt(const ClimbView& view) const;
  // Under a roof over those walls: the side (-1 left, 1 right) its window opens to, else 0.
  int RoofWindow(const ClimbView& view, Walls walls) const;

 private:
  enum class Phase { Settling, Aiming, Watching, Wriggling };
  struct Tried {
    Vec3 at;
    int misses = 0;
  };
  int MissesAt(Vec3 at) const;
  Move Hop(const ClimbView& view) const;
  void Watch(const ClimbView& view, float now, float speed);
  void Wriggle(const ClimbView& view);
  // One frame between two walls; false when there are none and the ledge planner takes over.
  bool Chimney(const ClimbView& view, float now, Vec3 velocity);
  void Novice(const ClimbView& view, float now, float speed);
  float Draw();  // uniform in [-1, 1], from the run's own stream
  float Between(std::array<float, 2> range);  // uniform in the range, from the same stream
  float CarelessPull(float shortBy);  // a pull of the travel, short of full by up to shortBy

  AutopilotTuning tuning_;
  struct Throw {
    float h, v;
    Vec3 apex;
  };
  std::vector<Throw> throws_;  // the table, interpolated over a fine grid of stick positions
  ClimbSight sight_;
  StickFinger finger_;
  Phase phase_ = Phase::Settling;
  int settled_ = 0;
  int aimed_ = 0;
  int jumps_ = 0;
  bool quick_ = false;  // this aim is released at once: the contact it jumps from is fleeting
  int wriggle_ = 0;
  float stuckSince_ = -1;
  float released_ = 0;
  float nextRelease_ = 0;
  std::optional<Vec3> lastSpine_;
  RandomStream rng_;  // apart from the game's sequence, so the pilot's choices never shift the game's draws
  bool flying_ = false;      // the stick is held through a chimney jump's flight
  int chimneyAim_ = 0;       // frames a chimney jump has been aimed, 0 when none is
  float chimneyStick_ = 0;   // that jump's sideways stick
  float lastJump_ = -100;     // the last release seen to jump
  float launchedAt_ = -100;   // and the last release, with the spine's vertical speed then
  float launchSpeed_ = 0;
  int confirming_ = 0;        // frames left to see that release's kick
  float wedgedSince_ = 0;
  float lastHeight_ = 0;
  std::vector<Tried> tried_;  // holds jumped at that gained nothing, so the next try goes elsewhere
  std::optional<Move> move_;
  // The new player's pull under way: its stick, the frames it has been dragged and held so far,
  // the frames it is held for, and when the climber came to rest.
  float noviceH_ = 0, noviceV_ = 0;
  int noviceFrames_ = 0, noviceHoldFrames_ = 0;
  float noviceRestSince_ = -1, noviceWaitFor_ = 0;
};

}  // namespace crux
