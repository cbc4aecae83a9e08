/*
 * Simulates the climb on a bare physics world and measures jumps and catches with it. The stick is
 * set between frames; Frame first runs the physics steps, then reads the stick, bends the limbs,
 * tests for a fall and runs down the grip timers. Step turns the world's joint breaks and contacts
 * into the hand, foot and strike state that the jump and fall rules read. The two measuring
 * functions at the end settle a fresh simulation, aim, release and follow the hands.
 */
#include "support/RagdollClimb.h"

#include <algorithm>
#include <cmath>

namespace crux {
namespace {

// A part's body carries 1000 plus its part number and the ledge carries 1, so Step can tell from a
// contact's user data which part touched the rock.
constexpr std::uint64_t kPartUserBase = 1000;
constexpr std::uint64_t kLedgeUser = 1;
constexpr int kLeft = 0, kRight = 1;
constexpr float kCatchReach = 0.3f;  // how far below its start a hand can still catch a hold

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// The definition is kept by reference and has to outlive the simulation, while the scene is
// copied. The hinge springs are read back from the world into cached_, because SetTarget changes
// only the target and writes the rest back as it was.
ClimbSim::ClimbSim(const RagdollDef& def, const ClimbSceneDef& scene) : def_(def), scene_(scene) {
  world_.SetLayersCollide(def.layer, def.layer, true);
  rig_ = BuildRagdoll(world_, def, {.origin = scene.origin, .holdPelvis = scene.holdPelvis, .userBase = kPartUserBase});
  firstJump_ = scene.holdPelvis;
  for (int h = 0; h < kSpringHingeCount; ++h) cached_[h] = world_.HingeSpring(rig_.springs[h]);

  if (scene.ledge) {
    const std::vector<RagdollPose> pose = StartPose(def, scene.origin);
    // Finds the lower of the two soles and the middle between the feet. The large start value
    // makes the first foot win the comparison, and each foot adds half its x.
    float sole = 1e9f, x = 0;
    for (std::size_t i = 0; i < def.bodies.size(); ++i) {
      const RagdollBody& b = def.bodies[i];
      if (b.part != BodyPart::LFoot && b.part != BodyPart::RFoot) continue;
      sole = std::min(sole, pose[i].position.y - b.collider.halfExtents.y);
      x += 0.5f * pose[i].position.x;
    }
    const float top = sole - scene.ledgeDrop;
    // The box is 0.5 high to each side of its centre, so the centre goes 0.5 below the top: a sole
    // at 0.1 with no drop gives a centre at -0.4 and a top face at 0.1.
    ledge_ = world_.CreateBody({.type = physics::BodyType::Static,
                                .shapes = {{.shape = physics::BoxShape{{scene.ledgeHalfWidth, 0.5f, 1.0f}}}},
                                .position = {x, top - 0.5f, 0},
                                .friction = 0.8f,
                                .layer = physics::kRockLayer,
                                .userData = kLedgeUser});
  }
  foot_[kLeft].cracked = scene.leftFootCracked;
  foot_[kRight].cracked = scene.rightFootCracked;
  // A cracked foot's leg hangs loose, with neither springs nor limits. ControlLimbs, MakeJump and
  // FallTest skip such a leg so that it stays that way.
  const auto limp = [&](SpringHinge up, SpringHinge down) {
    for (SpringHinge h : {up, down}) world_.SetHingeUseSpring(rig_.Spring(h), false);
    for (SpringHinge h : {up, down}) world_.SetHingeUseLimits(rig_.Spring(h), false);
  };
  if (scene.rightFootCracked) limp(SpringHinge::RightUp, SpringHinge::RightDown);
  if (scene.leftFootCracked) limp(SpringHinge::LeftUp, SpringHinge::LeftDown);
  if (scene.gripLeft) Grab(true);
  if (scene.gripRight) Grab(false);
}

void ClimbSim::Grab(bool left) {
  Hand& hand = hand_[left ? kLeft : kRight];
  // A hand that already holds keeps its joint and its running timer; grabbing again doesn't renew
  // the grip.
  if (hand.joint) return;
  hand.joint = world_.CreateSpringJoint({.body = rig_.Part(left ? BodyPart::LHand : BodyPart::RHand),
                                         .maxDistance = kGripMaxDistance,
                                         .spring = kGripSpring,
                                         .breakForce = kGripBreakForce});
  hand.timeToDrop = scene_.gripTime;
}

void ClimbSim::Drop(bool left) {
  Hand& hand = hand_[left ? kLeft : kRight];
  if (hand.joint) world_.DestroyJoint(hand.joint);
  // An empty joint is what marks a hand as free, so the handle is cleared along with the joint.
  // Dropping a free hand changes nothing.
  hand.joint = {};
}

void ClimbSim::Step() {
  world_.Step(physics::kFixedStep);
  // Torn joints are cleared before the grip forces are read, so the force is asked only of joints
  // still held.
  for (const physics::JointBreakEvent& e : world_.TakeJointBreaks()) {
    for (Hand& hand : hand_) {
      if (hand.joint != e.joint) continue;
      hand.joint = {};
      ++breaks_;
    }
  }
  for (const Hand& hand : hand_)
    if (hand.joint) maxGripForce_ = std::max(maxGripForce_, Length(world_.SpringJointForce(hand.joint)));
  for (const physics::ContactEvent& e : world_.TakeContactEvents()) {
    const bool aRock = e.layerA == physics::kRockLayer, bRock = e.layerB == physics::kRockLayer;
    // Only contacts with exactly one side on the rock layer count, which leaves out limbs that
    // touch each other.
    if (aRock == bRock) continue;
    const std::uint64_t user = aRock ? e.userB : e.userA;
    if (user < kPartUserBase || user >= kPartUserBase + kBodyPartCount) continue;
    const auto part = static_cast<BodyPart>(user - kPartUserBase);
    // The strike takes the spine speed saved at the end of the previous frame, as the speed after
    // this step may already have been changed by the impact.
    if (e.kind == physics::ContactKind::Begin && falling_) strikes_.push_back({part, oldVelocity_});
    const int foot = part == BodyPart::LFoot ? kLeft : part == BodyPart::RFoot ? kRight : -1;
    if (foot < 0) continue;
    if (e.kind == physics::ContactKind::Begin) foot_[foot].grounded = true;
    if (e.kind == physics::ContactKind::End) foot_[foot].grounded = false;
  }
}

void ClimbSim::Frame() {
  // A frame's physics steps first, as the engine runs them between frames.
  accumulator_ += kFrameTime;
  // The small tolerance lets a step run when float rounding leaves the accumulator a hair short of
  // a full one; otherwise that step would slip to the next frame.
  while (accumulator_ >= physics::kFixedStep * 0.999f) {
    Step();
    accumulator_ -= physics::kFixedStep;
  }
  time_ += kFrameTime;

  // The stick is copied once a frame. MakeJump uses these copies, so a stick moved since the last
  // frame doesn't change the jump.
  horizontal_ = stickH_;
  vertical_ = stickV_;
  if (controlled_) ControlLimbs();
  FallTest();
  // Saved after this frame's physics, for strikes in the next frame's steps.
  oldVelocity_ = Length(SpineVelocity());

  for (int i = 0; i < 2; ++i) {
    Hand& hand = hand_[i];
    if (!hand.joint) continue;
    hand.timeToDrop -= kFrameTime;
    if (hand.timeToDrop <= 0) Drop(i == kLeft);
  }
}

// Writes the cache and the world together. Target reads the cache, so a target set in any other
// way would be missed.
void ClimbSim::SetTarget(SpringHinge h, float target) {
  RagdollSpring& s = cached_[static_cast<std::size_t>(h)];
  s.targetPosition = target;
  world_.SetHingeSpring(rig_.Spring(h), s);
}

void ClimbSim::ControlLimbs() {
  // k is 5 / 30, so a target covers a sixth of the remaining way each frame: from 0 toward -90 it
  // goes to -15, then to -27.5.
  const float k = 5 * kFrameTime;
  const auto follow = [&](SpringHinge h, float goal) { SetTarget(h, Lerp(Target(h), goal, k)); };
  // The stick to the right bends the right leg and to the left the left one; pulling down bends
  // both lower legs. At (1, -1) the right leg's goals are -90 and 90.
  if (!foot_[kRight].cracked) {
    follow(SpringHinge::RightUp, std::clamp(horizontal_, 0.0f, 1.0f) * -90);
    follow(SpringHinge::RightDown, std::clamp(vertical_, -1.0f, 0.0f) * -90);
  }
  if (!foot_[kLeft].cracked) {
    follow(SpringHinge::LeftUp, std::clamp(horizontal_, -1.0f, 0.0f) * -90);
    follow(SpringHinge::LeftDown, std::clamp(vertical_, -1.0f, 0.0f) * -90);
  }
  // Arm goals stay between 20 and 80 degrees, mirrored for the right arm: 0.5 up gives 60, full up
  // is cut from 120 to 80, and down gives 20.
  follow(SpringHinge::LeftHand, std::clamp(vertical_ * 120, 20.0f, 80.0f));
  follow(SpringHinge::LeftForehand, std::clamp(vertical_ * 120, 20.0f, 80.0f));
  follow(SpringHinge::RightHand, std::clamp(vertical_ * -120, -80.0f, -20.0f));
  follow(SpringHinge::RightForehand, std::clamp(vertical_ * -120, -80.0f, -20.0f));
}

void ClimbSim::Press(float horizontal, float vertical) {
  stickH_ = horizontal;
  stickV_ = vertical;
  // A press during a fall is remembered but doesn't turn limb control on.
  if (!falling_) controlled_ = true;
}

// Zeroes only the raw stick; the aim in horizontal_ and vertical_ survives for the jump. With
// control off, ControlLimbs can't overwrite the targets the jump sets.
void ClimbSim::Release() {
  stickH_ = stickV_ = 0;
  controlled_ = false;
  MakeJump();
}

void ClimbSim::MakeJump() {
  const bool airborne = !Holding(true) && !Holding(false) && !foot_[kLeft].grounded && !foot_[kRight].grounded;
  // One held hand or one grounded foot is enough to jump. A refused jump isn't counted, starts no
  // cooldown and leaves the grips alone.
  if (time_ < readyAt_ || airborne) return;
  if (firstJump_) {
    firstJump_ = false;
    world_.ClearMovementConstraints(rig_.Part(BodyPart::Pelvis));
  }
  Vec3 j;
  // Each intact foot adds the same push, so one cracked foot halves the impulse. With both cracked
  // it is zero, yet the hands still let go and the jump counts.
  for (int i : {kRight, kLeft}) {
    if (foot_[i].cracked) continue;
    foot_[i].grounded = false;
    j = j + Vec3{def_.groundKoeff * horizontal_ * kJumpPush, def_.groundKoeff * vertical_ * kJumpPush, 0};
  }
  world_.AddImpulse(rig_.Part(BodyPart::Spine), j);
  lastImpulse_ = j;
  Drop(true);
  Drop(false);
  // Set at once rather than followed, and past the 80 degrees that aiming allows, so the arms
  // stretch out with the jump.
  SetTarget(SpringHinge::LeftHand, 120);
  SetTarget(SpringHinge::LeftForehand, 120);
  SetTarget(SpringHinge::RightHand, -120);
  SetTarget(SpringHinge::RightForehand, -120);
  if (!foot_[kRight].cracked) {
    SetTarget(SpringHinge::RightUp, 0);
    SetTarget(SpringHinge::RightDown, 45);
  }
  if (!foot_[kLeft].cracked) {
    SetTarget(SpringHinge::LeftUp, 0);
    SetTarget(SpringHinge::LeftDown, 45);
  }
  ++jumps_;
  readyAt_ = time_ + kJumpCooldown;
}

// A fall starts on downward speed with both hands free, and ends only when the spine's total speed
// drops to kRestSpeed. In between, the constant force and the listed springs are off; the forehand
// springs aren't in the list and keep working.
void ClimbSim::FallTest() {
  const Vec3 v = SpineVelocity();
  const float speed = Length(v);
  const auto springs = [&](bool on) {
    const SpringHinge order[] = {SpringHinge::RightHand, SpringHinge::LeftHand, SpringHinge::RightUp,
                                 SpringHinge::RightDown, SpringHinge::LeftUp,   SpringHinge::LeftDown};
    for (SpringHinge h : order) {
      const bool leg = h != SpringHinge::RightHand && h != SpringHinge::LeftHand;
      const bool right = h == SpringHinge::RightHand || h == SpringHinge::RightUp || h == SpringHinge::RightDown;
      if (on && leg && foot_[right ? kRight : kLeft].cracked) continue;
      world_.SetHingeUseSpring(rig_.Spring(h), on);
    }
  };
  if (falling_) {
    if (speed <= kRestSpeed) {
      springs(true);
      falling_ = false;
      world_.SetConstantForce(rig_.forceBody, def_.constantForce, true);
    }
  } else if (v.y < kFallStartSpeed && !Holding(true) && !Holding(false)) {
    falling_ = true;
    world_.SetConstantForce(rig_.forceBody, def_.constantForce, false);
    springs(false);
  }
}

ReachResult MeasureReach(const RagdollDef& def, const ReachCase& c) {
  ClimbSim sim(def, {.ledge = c.ledge, .leftFootCracked = c.leftFootCracked});
  sim.Seconds(1.0f);
  sim.Press(c.horizontal, c.vertical);
  sim.Seconds(c.aimSeconds);
  // The start is taken after aiming, so the reach leaves out how far the hands moved while the
  // limbs bent.
  const Vec3 start[2] = {sim.Position(BodyPart::LHand), sim.Position(BodyPart::RHand)};
  const int before = sim.JumpsMade();
  sim.Release();
  ReachResult result;
  result.jumped = sim.JumpsMade() == before + 1;
  result.handsLetGo = !sim.Holding(true) && !sim.Holding(false);
  result.impulse = sim.LastJumpImpulse();
  HandReach* reach[2] = {&result.left, &result.right};
  // The side extremes start at 0 while the apex starts far below, so the first frame always sets
  // an apex, even when the hand only sinks.
  float lo[2] = {0, 0}, hi[2] = {0, 0};
  for (HandReach* r : reach) r->apexDy = -1e9f;
  for (int f = 0; f < 45; ++f) {
    sim.Frame();
    for (int i = 0; i < 2; ++i) {
      const Vec3 d = sim.Position(i == 0 ? BodyPart::LHand : BodyPart::RHand) - start[i];
      if (d.y > reach[i]->apexDy) {
        reach[i]->apexDy = d.y;
        reach[i]->apexDx = d.x;
      }
      if (d.y >= -0.3f) {
        lo[i] = std::min(lo[i], d.x);
        hi[i] = std::max(hi[i], d.x);
      }
    }
  }
  for (int i = 0; i < 2; ++i) {
    // A stick held to the right reports the furthest left travel, and one held to the left the
    // furthest right. With no sideways aim the larger one wins: -0.4 against 0.2 gives -0.4.
    const bool leftward = c.horizontal > 0 || (c.horizontal == 0 && -lo[i] > hi[i]);
    reach[i]->sideReach = leftward ? lo[i] : hi[i];
  }
  return result;
}

CatchResult MeasureCatch(const RagdollDef& def, const CatchCase& c) {
  ClimbSim sim(def, {.ledge = c.jump.ledge, .leftFootCracked = c.jump.leftFootCracked, .gripTime = c.gripTime});
  sim.Seconds(1.0f);
  sim.Press(c.jump.horizontal, c.jump.vertical);
  sim.Seconds(c.jump.aimSeconds);
  const BodyPart hand = c.left ? BodyPart::LHand : BodyPart::RHand;
  const float startY = sim.Position(hand).y;
  sim.Release();
  sim.Frames(c.catchFrame);
  CatchResult result;
  result.handDy = sim.Position(hand).y - startY;
  result.caught = !sim.Holding(c.left) && result.handDy >= -kCatchReach;
  if (!result.caught) return result;
  sim.Grab(c.left);
  // The peak force and the break count are taken from here on, so the grips held before the jump
  // don't enter the result.
  sim.ResetMaxGripForce();
  const int breaksBefore = sim.GripBreaks();
  // The grip lets go by itself once its time is up; a frame short of that it must still hold.
  const int frames = static_cast<int>(c.gripTime / kFrameTime) - 1;
  int f = 0;
  for (; f < frames && sim.Holding(c.left); ++f) sim.Frame();
  // f counts the frame in which the grip went, so one torn during the tenth frame reports about
  // 0.33 s.
  result.heldSeconds = sim.Holding(c.left) ? c.gripTime : static_cast<float>(f) * kFrameTime;
  result.breaks = sim.GripBreaks() - breaksBefore;
  result.maxGripForce = sim.MaxGripForce();
  return result;
}

}  // namespace crux
