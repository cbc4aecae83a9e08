/*
 * Plays the climb through the stick alone. Each call of EventsFor reads the scene into a
 * ClimbView, then runs a cycle of settling, aiming and watching. Once the climber has been still
 * long enough, Choose picks a hold and looks up the pull whose measured travel comes nearest to
 * it. StickFinger turns that pull into press, drag and release events, and the height gained
 * afterwards decides whether the same hold is tried again. The phase, the failure count and the
 * last spine position carry over between calls.
 */
#include "scenes/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "climber/BodyCollision.h"
#include "climber/CupController.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climber/Joystick.h"
#include "climber/PlayerController.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Transform.h"

namespace crux {
namespace {

template <class T>
T* FirstActive(Engine& engine) {
  for (T* t : engine.FindObjectsOfType<T>(false))
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

// Gives the collider's outline in world space, flattened to z 0. Other kinds of collider give an
// empty list, which ObserveClimb drops because it wants at least three corners.
std::vector<Vec3> OutlineOf(const Collider& c) {
  const Transform& t = c.transform();
  std::vector<Vec3> out;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const Vec3 h = box->size() * 0.5f, o = box->center();
    for (Vec3 corner : {Vec3{-h.x, -h.y, 0}, Vec3{h.x, -h.y, 0}, Vec3{h.x, h.y, 0}, Vec3{-h.x, h.y, 0}}) {
      Vec3 w = t.TransformPoint(o + corner);
      out.push_back({w.x, w.y, 0});
    }
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    for (const OutlinePoint& p : mesh->outline()) {
      Vec3 w = t.TransformPoint(Vec3{p.x, p.y, 0} + mesh->center());
      out.push_back({w.x, w.y, 0});
    }
  }
  return out;
}

// The share of holding time left, 0 to 1: 3 left of 12 gives 0.25. A hand that holds nothing
// counts as 0, and the test on the maximum keeps the division from zero.
float Grip(const HandCollision* h) {
  if (!h || !h->taked || h->timetodropMax <= 0) return 0;
  return std::clamp(h->timetodrop / h->timetodropMax, 0.0f, 1.0f);
}

}  // namespace

ClimbView ObserveClimb(Engine& engine) {
  ClimbView v;
  PlayerController* p = FirstActive<PlayerController>(engine);
  Joystick* joy = FirstActive<Joystick>(engine);
  if (const auto* screen = engine.GetSystem<ui::UISystem>()) {
    v.screenWidth = screen->screenSize().x;
    v.screenHeight = screen->screenSize().y;
  }
  // Returns before ready is set, with only the screen size filled in, so EventsFor sends nothing.
  // A range of zero would leave the stick nowhere to go.
  if (!p || !joy || joy->customMovementRange <= 0) return v;
  v.ready = true;
  v.stickX = joy->m_StartPos.x;
  v.stickY = joy->m_StartPos.y;
  v.stickRange = static_cast<float>(joy->customMovementRange);
  for (BodyCollision* b : engine.FindObjectsOfType<BodyCollision>(false))
    v.parts[static_cast<std::size_t>(b->bodyPart)] = b->transform().position();
  const HandCollision* l = p->leftHand.Get();
  const HandCollision* r = p->rightHand.Get();
  v.leftHolds = l && l->taked;
  v.rightHolds = r && r->taked;
  v.leftReady = l && l->isActive;
  v.rightReady = r && r->isActive;
  v.leftGrip = Grip(l);
  v.rightGrip = Grip(r);
  v.leftFootGrounded = p->lFootCollision && p->lFootCollision->grounded;
  v.rightFootGrounded = p->rFootCollision && p->rFootCollision->grounded;
  v.health = p->health;
  v.maxhealth = p->maxhealth;
  v.height = p->GetCurrentHeight();
  v.maxHeight = p->GetMaxHeight();
  v.playTime = p->GetPlayTime();
  for (Collider* c : engine.FindObjectsOfType<Collider>(false)) {
    // Only enabled, solid colliders on the rock layer count as holds; triggers are passed over.
    if (c->gameObject().layer() != kRockLayer || c->isTrigger() || !c->isActiveAndEnabled()) continue;
    if (auto outline = OutlineOf(*c); outline.size() >= 3) v.rock.push_back(std::move(outline));
  }
  if (CupController* cup = FirstActive<CupController>(engine); cup && !cup->taken())
    v.cup = cup->transform().position();
  return v;
}

// Keeps the point on the screen, or just above zero while the screen size is unknown. The clamped
// point is remembered, so that Release lifts the finger where it last was.
void StickFinger::Add(StickVerb verb, const ClimbView& view, float x, float y) {
  x_ = view.screenWidth > 0 ? std::clamp(x, 0.0f, view.screenWidth) : std::max(0.0f, x);
  y_ = view.screenHeight > 0 ? std::clamp(y, 0.0f, view.screenHeight) : std::max(0.0f, y);
  pending_.push_back({.frame = 0, .verb = verb, .x = x_, .y = y_});
}

// A second press while down does nothing, just as Release does nothing while up, so presses and
// releases stay paired.
void StickFinger::Press(const ClimbView& view) {
  if (down_) return;
  Add(StickVerb::Press, view, view.stickX, view.stickY);
  down_ = true;
}

void StickFinger::Aim(const ClimbView& view, float h, float v) {
  if (!down_) Press(view);
  // Whole pixels: what a finger reports, and what a hand-written script would say.
  Add(StickVerb::Drag, view, std::round(view.stickX + std::clamp(h, -1.0f, 1.0f) * view.stickRange),
      std::round(view.stickY + std::clamp(v, -1.0f, 1.0f) * view.stickRange));
}

void StickFinger::Release(const ClimbView& view) {
  if (!down_) return;
  Add(StickVerb::Release, view, x_, y_);
  down_ = false;
}

void StickFinger::TakeEvents(std::vector<StickEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

// Only pulls to the right are listed, as Choose mirrors them. A full pull 30 degrees right of down
// carries the climber 1.78 to the left and 0.92 up.
std::vector<ReachEntry> AutopilotTuning::DefaultReachTable() {
  // angle, deflection, sideways travel, rise: both feet on a ledge, stick to the right of down.
  return {
      {0, 0.25f, 0.00f, 0.07f},   {0, 0.5f, 0.00f, 0.38f},   {0, 0.75f, 0.01f, 0.88f},   {0, 1, -0.01f, 1.58f},
      {30, 0.25f, -0.15f, 0.07f}, {30, 0.5f, -0.56f, 0.28f}, {30, 0.75f, -1.05f, 0.54f}, {30, 1, -1.78f, 0.92f},
      {60, 0.25f, -0.18f, 0.05f}, {60, 0.5f, -0.46f, 0.14f}, {60, 0.75f, -0.67f, 0.22f}, {60, 1, -1.01f, 0.31f},
      {90, 0.25f, -0.15f, 0.00f}, {90, 0.5f, -0.30f, 0.03f}, {90, 0.75f, -0.45f, 0.05f}, {90, 1, -0.59f, 0.07f},
  };
}

// Returns the stick position for one hold, or nothing when there is no spine, no reach table or no
// hold within range.
std::optional<Autopilot::Move> Autopilot::Choose(const ClimbView& view) const {
  auto lh = view.Part(BodyPart::LHand), rh = view.Part(BodyPart::RHand), spine = view.Part(BodyPart::Spine);
  if (!spine) return std::nullopt;
  const Vec3 hands = lh && rh ? (*lh + *rh) * 0.5f : lh ? *lh : rh ? *rh : *spine;

  // Both sides of the table: a stick left of down mirrors one right of it.
  std::vector<ReachEntry> entries;
  float furthest = 0;
  for (const ReachEntry& e : tuning_.reach) {
    entries.push_back(e);
    // An angle of 0 is its own mirror image, so it is not added twice.
    if (e.angle != 0) entries.push_back({-e.angle, e.deflection, -e.dx, e.dy});
    furthest = std::max(furthest, std::hypot(e.dx, e.dy));
  }
  if (entries.empty()) return std::nullopt;

  struct Candidate {
    Vec3 at;
    const ReachEntry* entry;
    float miss;
    bool cup;
  };
  std::vector<Candidate> candidates;
  auto consider = [&](Vec3 at, bool cup) {
    const float dx = at.x - hands.x, dy = at.y - hands.y;
    // Drops holds that are not at least minStep above the hands, and those beyond the longest
    // travel in the table times the margin.
    if (dy < tuning_.minStep || std::hypot(dx, dy) > furthest * tuning_.reachMargin) return;
    const ReachEntry* best = nullptr;
    float miss = 0;
    for (const ReachEntry& e : entries) {
      // Overshooting upward is cheap (the hands catch on the way down); falling short is not.
      const float ex = e.dx - dx, ey = e.dy - dy;
      // Falling short counts double and overshooting half. For a hold 1 m straight up, the 0.75
      // pull rises 0.88 and scores about 0.24, while the full pull rises 1.58 and scores about
      // 0.29, so the shorter pull wins.
      const float m = std::hypot(ex, ey < 0 ? ey * 2 : ey * 0.5f);
      if (!best || m < miss) best = &e, miss = m;
    }
    candidates.push_back({at, best, miss, cup});
  };
  if (view.cup) consider(*view.cup, true);
  for (const auto& outline : view.rock)
    for (std::size_t i = 0; i < outline.size(); ++i) {
      // The modulo joins the last corner to the first, so the closing edge is looked at too.
      const Vec3 a = outline[i], b = outline[(i + 1) % outline.size()];
      consider(a, false);
      // An edge whose inside lies below it is a top: its middle is a hold too.
      if (std::abs(a.y - b.y) < 0.05f * std::max(0.01f, std::abs(a.x - b.x))) consider((a + b) * 0.5f, false);
    }
  if (candidates.empty()) return std::nullopt;
  // The cup first, then the highest holds; repeated failures move on down the list.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.cup != b.cup) return a.cup;
    return a.at.y > b.at.y;
  });
  const int retries = std::max(1, tuning_.retriesPerHold);
  // With three retries per hold, failures 0 to 2 take the first candidate and 3 to 5 the second,
  // starting over after the last. The floor of 1 above keeps the division valid.
  const Candidate& c = candidates[static_cast<std::size_t>(failures_ / retries) % candidates.size()];
  // Angles are measured from straight down: 30 degrees at full deflection gives h 0.5 and v about
  // -0.87.
  const float rad = c.entry->angle * std::numbers::pi_v<float> / 180.0f;
  return Move{.h = std::sin(rad) * c.entry->deflection, .v = -std::cos(rad) * c.entry->deflection, .target = c.at};
}

void Autopilot::EventsFor(Engine& engine, std::int64_t /*frame*/, std::vector<StickEvent>& out) {
  const ClimbView view = ObserveClimb(engine);
  if (!view.ready) return;
  const float dt = engine.time().deltaTime() > 0 ? engine.time().deltaTime() : kSessionFrameTime;
  const float now = engine.time().time();
  const auto spine = view.Part(BodyPart::Spine);
  float speed = 0;
  // Stays 0 until two sightings of the spine exist. The fallback for dt above keeps a frame of no
  // length from dividing by zero.
  if (spine && lastSpine_) speed = Length(*spine - *lastSpine_) / dt;
  lastSpine_ = spine;

  switch (phase_) {
    case Phase::Settling:
      // The still frames must come in a row; one frame of movement, or without a hold or footing,
      // starts the count again.
      if ((view.Holding() || view.Standing()) && speed < tuning_.settleSpeed && view.health > 0)
        ++settled_;
      else
        settled_ = 0;
      if (settled_ >= tuning_.settleFrames && now >= nextRelease_) {
        // When nothing is in reach the phase stays Settling, and the choice is made anew on the
        // next call.
        move_ = Choose(view);
        if (move_) {
          finger_.Press(view);
          phase_ = Phase::Aiming;
          aimed_ = 0;
        }
      }
      break;
    case Phase::Aiming:
      // The drag goes out once, a call after the press, and the finger then stays put. With
      // aimFrames at 3 the release comes on the fourth call of this phase.
      if (aimed_ == 0) finger_.Aim(view, move_->h, move_->v);
      if (++aimed_ > tuning_.aimFrames) {
        finger_.Release(view);
        lastHeight_ = view.height;
        nextRelease_ = now + tuning_.cooldown;
        watchUntil_ = now + tuning_.waitAfterJump;
        phase_ = Phase::Watching;
      }
      break;
    case Phase::Watching:
      if (now >= watchUntil_) {
        // Height is compared with that at the release. A gain of more than minStep clears the
        // failures; anything less adds one, which moves Choose toward its next candidate.
        failures_ = view.height > lastHeight_ + tuning_.minStep ? 0 : failures_ + 1;
        phase_ = Phase::Settling;
        settled_ = 0;
      }
      break;
  }
  finger_.TakeEvents(out);
}

}  // namespace crux
