/*
 * Runs a climb in a headless engine with the game's own components and offers tests the controls
 * and readings they need. The constructor starts the run, attaches the event log, loads a scene
 * made by Build and closes the hands. Press and Release queue pointer events on the on-screen
 * stick, and these take effect when a frame runs. Positions, grips and targets are read from the
 * live rig, while jump impulses and strikes come from the log. The measuring functions follow the
 * same course as those for the raw world.
 */
#include "support/TestClimb.h"

#include <algorithm>
#include <stdexcept>

#include "climber/BodyCollision.h"
#include "climber/ClimberRig.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climber/PlayerController.h"
#include "common/Random.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "progress/XML.h"
#include "session/Autopilot.h"
#include "session/ClimbSession.h"

namespace crux::testing {
namespace {

constexpr float kCatchReach = 0.3f;  // how far below its start a hand can still catch a hold
constexpr const char* kScene = "TestClimb";

}  // namespace

const RagdollDef& GameRagdoll() {
  // Loaded once for the whole process. A failed load is kept as well, so later calls throw again
  // without another try.
  static const std::optional<RagdollDef> def = LoadRagdollDef();
  if (!def) throw std::runtime_error("content/ragdoll.json does not load");
  return *def;
}

TestClimb::TestClimb(const TestClimbDef& def) : def_(def), ragdoll_(GameRagdoll()) {
  // A headless climb plays as someone who has read the tutorial, as the sessions do.
  Preferences::SetInt("Tutorial", 1);
  // The random seed and the virtual axes are global, so both are put into a known state before the
  // run starts; otherwise one test could affect the next.
  Random::Seed(1);
  Input::ResetVirtualAxes();
  run_ = StartHeadlessRun({.frameTime = kFrameTime});
  // The log is attached before the scene is loaded, so events from the climb's very first frame
  // are recorded too.
  engine().AddSystem<ClimbLog>().Attach(events_);
  engine().scenes().Register(kScene, [this](Scene& s) { Build(s); });
  engine().scenes().LoadScene(kScene);
  Frame();
  if (!climb_.player) throw std::runtime_error("the test climb has no climber");
  // The hands close only after the first frame, when the climber is known to exist. Each hand is
  // activated on the player before it grabs.
  for (bool left : {true, false}) {
    if (!(left ? def_.gripLeft : def_.gripRight)) continue;
    left ? player().ActivateLeftHand() : player().ActivateRightHand();
    Grab(left);
  }
}

TestClimb::~TestClimb() {
  // The run is ended by hand so that its scene goes while this object's members still exist, and
  // before the axes are cleared.
  run_.reset();
  Input::ResetVirtualAxes();
}

Engine& TestClimb::engine() { return run_->engine(); }

void TestClimb::Build(Scene& s) {
  if (def_.ledge) {
    const std::vector<RagdollPose> pose = StartPose(ragdoll_, def_.origin);
    float sole = 1e9f, x = 0;
    for (std::size_t i = 0; i < ragdoll_.bodies.size(); ++i) {
      const RagdollBody& b = ragdoll_.bodies[i];
      if (b.part != BodyPart::LFoot && b.part != BodyPart::RFoot) continue;
      sole = std::min(sole, pose[i].position.y - b.collider.halfExtents.y);
      x += 0.5f * pose[i].position.x;
    }
    // The box is 1 high, so its centre lies half a unit below the ledge's top. SetSize takes full
    // sizes, hence twice the half width.
    GameObject& ledge = s.CreateObject(
        ObjectDef{.name = "Ledge", .layer = kRockLayer, .position = {x, sole - def_.ledgeDrop - 0.5f, 0}});
    auto& box = ledge.AddComponent<BoxCollider>();
    box.SetSize({2 * def_.ledgeHalfWidth, 1, 2});
    box.SetMaterial(0.8f, 0);
  }
  climb_ = BuildClimb(s, 0, {}, &ragdoll_, {.position = def_.origin, .holdPelvis = def_.holdPelvis});
  XML& records = *climb_.xml;
  // The records are loaded first and changed afterwards, so the ratings and cracked feet of the
  // test definition stand over the loaded ones.
  records.ReloadData();
  records.isLoaded = true;
  People& climber = records.rocksxml.people.at(0);
  climber.handsRating = def_.handsRating;
  climber.LFootBone = def_.leftFootCracked;
  climber.RFootBone = def_.rightFootCracked;
}

void TestClimb::Frame() {
  run_->RunFrame();
  // Grip force is sampled once a frame, after the frame has run, so a peak between two physics
  // steps of that frame can go unseen.
  for (bool left : {true, false})
    if (const SpringJoint* grip = Hand(left).joint.Get()) maxGripForce_ = std::max(maxGripForce_, Length(grip->force()));
}

// The added half rounds to the nearest frame. 1/30 isn't exact as a float, and a plain cast could
// turn 3 s into 89 frames instead of 90.
void TestClimb::Seconds(float s) { Frames(static_cast<int>(s / kFrameTime + 0.5f)); }

void TestClimb::PointerAt(int phase, float horizontal, float vertical) {
  // The stick's place is read anew for each event. A value of 1 lies one full range from the
  // centre: at stickX 270 with a range of 100, that is 370.
  const ClimbView view = ObserveClimb(engine());
  ui::QueuePointer(engine(), {.pointerId = 0,
                              .phase = static_cast<ui::PointerInput::Phase>(phase),
                              .position = {view.stickX + horizontal * view.stickRange,
                                           view.stickY + vertical * view.stickRange}});
}

void TestClimb::Press(float horizontal, float vertical) {
  // The first press puts the finger down and later ones drag it, so a test can change its aim
  // without letting go.
  PointerAt(static_cast<int>(pressed_ ? ui::PointerInput::Phase::Move : ui::PointerInput::Phase::Down), horizontal,
            vertical);
  pressed_ = true;
}

void TestClimb::Release() {
  // Without a press there is no finger to lift, so no event is queued and no jump is asked for.
  if (!pressed_) return;
  PointerAt(static_cast<int>(ui::PointerInput::Phase::Up), 0, 0);
  pressed_ = false;
}

bool TestClimb::Grab(bool left) { return Hand(left).Grab(nullptr); }
void TestClimb::Drop(bool left) { Hand(left).Drop(); }
bool TestClimb::Holding(bool left) const { return Hand(left).taked; }

HandCollision& TestClimb::Hand(bool left) const { return *(left ? climb_.rig.leftHand : climb_.rig.rightHand); }

Vec3 TestClimb::Position(BodyPart p) const {
  // The part number is the index, so bodyParts has to be in the order of BodyPart; at() throws if
  // a part is absent.
  return climb_.rig.bodyParts.at(static_cast<std::size_t>(p))->gameObject().GetComponent<Rigidbody>()->position();
}

Vec3 TestClimb::SpineVelocity() const { return climb_.rig.spineRB->velocity(); }
bool TestClimb::Falling() const { return player().isFalling; }
bool TestClimb::Grounded(bool left) const {
  return (left ? climb_.rig.lFootCollision : climb_.rig.rFootCollision)->grounded;
}

bool TestClimb::FootTouchesRock(bool left) const {
  const BodyPart foot = left ? BodyPart::LFoot : BodyPart::RFoot;
  return climb_.rig.bodyParts.at(static_cast<std::size_t>(foot))->gameObject().GetComponent<Rigidbody>()->TouchesLayer(
      kRockLayer);
}

Vec3 TestClimb::LastJumpImpulse() const {
  const std::vector<ClimbEvent> jumps = events_.Of(ClimbEventKind::Jump);
  // Gives the last jump in the log, or a zero vector before the first one.
  return jumps.empty() ? Vec3{} : jumps.back().impulse;
}

std::vector<Strike> TestClimb::Strikes() const {
  std::vector<Strike> out;
  for (const ClimbEvent& e : events_.Of(ClimbEventKind::Hit)) out.push_back({e.part, e.speed});
  return out;
}

namespace {

HingeJoint* HingeOf(const ClimberRig& rig, SpringHinge h) {
  switch (h) {
    case SpringHinge::LeftUp:
      return rig.leftSpringUp;
    case SpringHinge::LeftDown:
      return rig.leftSpringDown;
    case SpringHinge::RightUp:
      return rig.rightSpringUp;
    case SpringHinge::RightDown:
      return rig.rightSpringDown;
    case SpringHinge::LeftHand:
      return rig.leftSpringHand;
    case SpringHinge::RightHand:
      return rig.rightSpringHand;
    case SpringHinge::LeftForehand:
      return rig.leftSpringForehand;
    case SpringHinge::RightForehand:
      return rig.rightSpringForehand;
  }
  return nullptr;
}

}  // namespace

float TestClimb::Target(SpringHinge h) const { return HingeOf(climb_.rig, h)->spring().targetPosition; }
float TestClimb::Angle(SpringHinge h) const { return HingeOf(climb_.rig, h)->angle(); }

ReachResult MeasureReach(const ReachCase& c) {
  TestClimb climb({.ledge = c.ledge, .leftFootCracked = c.leftFootCracked});
  climb.Seconds(1.0f);
  climb.Press(c.horizontal, c.vertical);
  climb.Seconds(c.aimSeconds);
  const Vec3 start[2] = {climb.Position(BodyPart::LHand), climb.Position(BodyPart::RHand)};
  const int before = climb.JumpsMade();
  climb.Release();
  ReachResult result;
  HandReach* reach[2] = {&result.left, &result.right};
  float lo[2] = {0, 0}, hi[2] = {0, 0};
  for (HandReach* r : reach) r->apexDy = -1e9f;
  for (int f = 0; f < 45; ++f) {
    climb.Frame();
    // Jump, grips and impulse are read after one frame, not right after Release, which only queues
    // the lifted finger.
    if (f == 0) {
      // The release lands with this frame, as a finger's does.
      result.jumped = climb.JumpsMade() == before + 1;
      result.handsLetGo = !climb.Holding(true) && !climb.Holding(false);
      result.impulse = climb.LastJumpImpulse();
    }
    for (int i = 0; i < 2; ++i) {
      const Vec3 d = climb.Position(i == 0 ? BodyPart::LHand : BodyPart::RHand) - start[i];
      if (d.y > reach[i]->apexDy) {
        reach[i]->apexDy = d.y;
        reach[i]->apexDx = d.x;
      }
      // Below this line the hand counts as falling, and its sideways travel no longer adds to the
      // reach.
      if (d.y >= -kCatchReach) {
        lo[i] = std::min(lo[i], d.x);
        hi[i] = std::max(hi[i], d.x);
      }
    }
  }
  for (int i = 0; i < 2; ++i) {
    // If a hand never moves to the side that the aim selects, the result is 0, as both extremes
    // start there.
    const bool leftward = c.horizontal > 0 || (c.horizontal == 0 && -lo[i] > hi[i]);
    reach[i]->sideReach = leftward ? lo[i] : hi[i];
  }
  return result;
}

CatchResult MeasureCatch(const CatchCase& c) {
  TestClimb climb({.ledge = c.jump.ledge, .leftFootCracked = c.jump.leftFootCracked});
  climb.Seconds(1.0f);
  climb.Press(c.jump.horizontal, c.jump.vertical);
  climb.Seconds(c.jump.aimSeconds);
  const BodyPart hand = c.left ? BodyPart::LHand : BodyPart::RHand;
  const float startY = climb.Position(hand).y;
  climb.Release();
  // The first of these frames carries the release itself, so catchFrame 1 grabs right after the
  // frame of the jump.
  climb.Frames(c.catchFrame);
  CatchResult result;
  // The grip time comes from the hand itself, not from the case, so it follows the climber's
  // rating.
  result.gripSeconds = climb.Hand(c.left).timetodropMax;
  result.handDy = climb.Position(hand).y - startY;
  if (climb.Holding(c.left) || result.handDy < -kCatchReach) return result;
  // The hand may refuse the grab. The result then keeps its height and grip time, with caught
  // false and nothing held.
  result.caught = climb.Grab(c.left);
  if (!result.caught) return result;
  climb.ResetMaxGripForce();
  const int breaksBefore = climb.GripBreaks();
  // The grip lets go by itself once its time is up; a frame short of that it must still hold.
  const int frames = static_cast<int>(result.gripSeconds / kFrameTime) - 1;
  int f = 0;
  for (; f < frames && climb.Holding(c.left); ++f) climb.Frame();
  // A grip that outlasts the loop is credited with its whole time, although the loop stops before
  // the timer runs out.
  result.heldSeconds = climb.Holding(c.left) ? result.gripSeconds : static_cast<float>(f) * kFrameTime;
  result.breaks = climb.GripBreaks() - breaksBefore;
  result.maxGripForce = climb.MaxGripForce();
  return result;
}

}  // namespace crux::testing
