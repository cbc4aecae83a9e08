#include "session/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "climber/BodyCollision.h"
#include "climber/CupController.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climber/Joystick.h"
#include "climber/PlayerController.h"
#include "common/Math.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Screen.h"
#include "platform/Transform.h"

namespace crux {
namespace {

// What the pilot sees and chooses, for the log at debug level (CRUX_LOG=debug).
[[gnu::format(printf, 1, 2)]] void Trace(const char* format, ...) {
  if (!log::Enabled(log::Level::Debug)) return;
  char line[320];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  log::Debug(std::string("autopilot: ") + line);
}

template <class T>
T* FirstActive(Engine& engine) {
  for (T* t : engine.FindObjectsOfType<T>(false))
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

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

float Grip(const HandCollision* h) {
  if (!h || !h->taked || h->timetodropMax <= 0) return 0;
  return std::clamp(h->timetodrop / h->timetodropMax, 0.0f, 1.0f);
}

}  // namespace

namespace {

void ReadClimber(const PlayerController& p, const Joystick& joy, ClimbView& v) {
  v.ready = true;
  v.stickX = joy.m_StartPos.x;
  v.stickY = joy.m_StartPos.y;
  v.stickRange = static_cast<float>(joy.customMovementRange);
  const HandCollision* l = p.leftHand.Get();
  const HandCollision* r = p.rightHand.Get();
  v.leftHolds = l && l->taked;
  v.rightHolds = r && r->taked;
  v.leftReady = l && l->isActive;
  v.rightReady = r && r->isActive;
  v.leftGrip = Grip(l);
  v.rightGrip = Grip(r);
  v.leftFootGrounded = p.lFootCollision && p.lFootCollision->grounded;
  v.rightFootGrounded = p.rFootCollision && p.rFootCollision->grounded;
  v.health = p.health;
  v.maxhealth = p.maxhealth;
  v.height = p.GetCurrentHeight();
  v.maxHeight = p.GetMaxHeight();
  v.playTime = p.GetPlayTime();
}

std::vector<std::vector<Vec3>> RockOutlines(Engine& engine) {
  std::vector<std::vector<Vec3>> rock;
  for (Collider* c : engine.FindObjectsOfType<Collider>(false)) {
    if (c->gameObject().layer() != kRockLayer || c->isTrigger() || !c->isActiveAndEnabled()) continue;
    if (auto outline = OutlineOf(*c); outline.size() >= 3) rock.push_back(std::move(outline));
  }
  return rock;
}

void ReadScreen(Engine& engine, ClimbView& v) {
  if (const ui::Vec2 screen = ui::ScreenSize(engine); screen.x > 0) {
    v.screenWidth = screen.x;
    v.screenHeight = screen.y;
  }
}

}  // namespace

ClimbView ObserveClimb(Engine& engine) { return ClimbSight{}.Look(engine); }

bool ClimbSight::Find(Engine& engine) {
  PlayerController* p = FirstActive<PlayerController>(engine);
  Joystick* joy = FirstActive<Joystick>(engine);
  if (!p || !joy) return false;
  player_ = p;
  joystick_ = joy;
  cup_ = FirstActive<CupController>(engine);
  parts_.clear();
  for (BodyCollision* b : engine.FindObjectsOfType<BodyCollision>(false)) parts_.emplace_back(b);
  rock_ = RockOutlines(engine);
  return true;
}

ClimbView ClimbSight::Look(Engine& engine) {
  ClimbView v;
  ReadScreen(engine, v);
  const bool alive = player_.Get() && joystick_.Get() && player_->isActiveAndEnabled() && joystick_->isActiveAndEnabled();
  if (!alive && !Find(engine)) return v;
  if (joystick_->customMovementRange <= 0) return v;
  ReadClimber(*player_, *joystick_, v);
  for (const Ref<BodyCollision>& b : parts_)
    if (const BodyCollision* part = b.Get(); part && part->isActiveAndEnabled())
      v.parts[static_cast<std::size_t>(part->bodyPart)] = part->transform().position();
  v.rock = rock_;
  if (const CupController* cup = cup_.Get(); cup && cup->isActiveAndEnabled() && !cup->taken())
    v.cup = cup->transform().position();
  return v;
}

void StickFinger::Add(StickVerb verb, const ClimbView& view, float x, float y) {
  x_ = view.screenWidth > 0 ? std::clamp(x, 0.0f, view.screenWidth) : std::max(0.0f, x);
  y_ = view.screenHeight > 0 ? std::clamp(y, 0.0f, view.screenHeight) : std::max(0.0f, y);
  pending_.push_back({.frame = 0, .verb = verb, .x = x_, .y = y_});
}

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

std::vector<ReachEntry> AutopilotTuning::DefaultReachTable() {
  // angle, deflection, sideways travel, rise: both feet on a ledge, stick to the right of down.
  return {
      {0, 0.25f, 0.00f, 0.07f},   {0, 0.5f, 0.00f, 0.38f},   {0, 0.75f, 0.01f, 0.88f},   {0, 1, -0.01f, 1.58f},
      {30, 0.25f, -0.15f, 0.07f}, {30, 0.5f, -0.56f, 0.28f}, {30, 0.75f, -1.05f, 0.54f}, {30, 1, -1.78f, 0.92f},
      {60, 0.25f, -0.18f, 0.05f}, {60, 0.5f, -0.46f, 0.14f}, {60, 0.75f, -0.67f, 0.22f}, {60, 1, -1.01f, 0.31f},
      {90, 0.25f, -0.15f, 0.00f}, {90, 0.5f, -0.30f, 0.03f}, {90, 0.75f, -0.45f, 0.05f}, {90, 1, -0.59f, 0.07f},
  };
}

namespace {

bool Inside(const std::vector<Vec3>& poly, Vec3 p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec3 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

Autopilot::Autopilot(AutopilotTuning tuning, std::uint64_t seed) : tuning_(std::move(tuning)), rng_(seed) {
  // The table as a grid over |angle| and deflection, zero travel at rest.
  std::vector<float> angles, deflections{0};
  for (const ReachEntry& e : tuning_.reach) {
    if (std::find(angles.begin(), angles.end(), std::abs(e.angle)) == angles.end()) angles.push_back(std::abs(e.angle));
    if (std::find(deflections.begin(), deflections.end(), e.deflection) == deflections.end())
      deflections.push_back(e.deflection);
  }
  std::sort(angles.begin(), angles.end());
  std::sort(deflections.begin(), deflections.end());
  auto at = [&](float angle, float deflection) -> std::optional<Vec3> {
    if (deflection <= 0) return Vec3{};
    for (const ReachEntry& e : tuning_.reach)
      if (std::abs(e.angle) == angle && e.deflection == deflection)
        return Vec3{e.angle < 0 ? -e.dx : e.dx, e.dy, 0};
    return std::nullopt;
  };
  auto bracket = [](const std::vector<float>& xs, float x, std::size_t& i, float& f) {
    i = 0;
    while (i + 2 < xs.size() && x > xs[i + 1]) ++i;
    f = xs.size() < 2 ? 0 : std::clamp((x - xs[i]) / (xs[i + 1] - xs[i]), 0.0f, 1.0f);
  };
  if (angles.empty()) return;
  const float maxAngle = angles.back();
  for (float deg = -maxAngle; deg <= maxAngle + 1e-3f; deg += tuning_.angleStep)
    for (float d = 0.2f; d <= 1.0f + 1e-3f; d += tuning_.deflectionStep) {
      std::size_t ai, di;
      float af, df;
      bracket(angles, std::abs(deg), ai, af);
      bracket(deflections, d, di, df);
      const std::size_t aj = std::min(ai + 1, angles.size() - 1), dj = std::min(di + 1, deflections.size() - 1);
      auto a00 = at(angles[ai], deflections[di]), a01 = at(angles[ai], deflections[dj]);
      auto a10 = at(angles[aj], deflections[di]), a11 = at(angles[aj], deflections[dj]);
      if (!a00 || !a01 || !a10 || !a11) continue;
      Vec3 apex = (*a00 * (1 - df) + *a01 * df) * (1 - af) + (*a10 * (1 - df) + *a11 * df) * af;
      if (deg < 0) apex.x = -apex.x;
      const float rad = deg * kPi / 180.0f;
      throws_.push_back({std::sin(rad) * d, -std::cos(rad) * d, apex});
    }
}

Vec3 Autopilot::Predict(float h, float v) const {
  const Throw* best = nullptr;
  float bestD = 0;
  for (const Throw& t : throws_) {
    const float d = std::hypot(t.h - h, t.v - v);
    if (!best || d < bestD) best = &t, bestD = d;
  }
  return best ? best->apex : Vec3{};
}

int Autopilot::MissesAt(Vec3 at) const {
  int n = 0;
  for (const Tried& t : tried_)
    if (std::hypot(t.at.x - at.x, t.at.y - at.y) < tuning_.sameHold) n += t.misses;
  return n;
}

std::optional<Autopilot::Move> Autopilot::Choose(const ClimbView& view, RandomStream* pick) const {
  auto lh = view.Part(BodyPart::LHand), rh = view.Part(BodyPart::RHand), spine = view.Part(BodyPart::Spine);
  if (!spine || throws_.empty()) return std::nullopt;
  // The jump starts from the holding hands, else from both.
  Vec3 from = *spine + Vec3{0, tuning_.handLift, 0};
  if (view.leftHolds && view.rightHolds && lh && rh)
    from = (*lh + *rh) * 0.5f;
  else if (view.leftHolds && lh)
    from = *lh;
  else if (view.rightHolds && rh)
    from = *rh;
  else if (lh && rh)
    from = (*lh + *rh) * 0.5f;

  struct Best {
    const Throw* t = nullptr;
    float miss = 0;
    Vec3 at;
  };
  auto plan = [&](Vec3 at) -> Best {
    const float dx = at.x - from.x, dy = at.y - from.y;
    Best b;
    if (dy < tuning_.minStep) return b;
    const float wantY = dy + tuning_.overshoot;
    for (const Throw& t : throws_) {
      // Falling short is worse than going over: the hands catch the top on the way down.
      const float ey = t.apex.y - wantY;
      const float m = std::hypot(t.apex.x - dx, ey < 0 ? ey * 1.5f : ey * 0.7f);
      if (!b.t || m < b.miss) b.t = &t, b.miss = m;
    }
    b.at = at;
    return b;
  };
  auto move = [](const Best& b) { return Move{.h = b.t->h, .v = b.t->v, .target = b.at}; };
  // The cup first whenever a throw comes near it.
  if (view.cup) {
    Best c = plan(*view.cup);
    if (c.t && c.miss <= tuning_.maxMiss) return move(c);
  }
  // Every throw, played out against the rock: the hands fly from where they are toward the
  // table's apex and take the first rock they touch; touching none, they drop from the apex onto
  // whatever lies below it. The throw that ends highest, and nearest, wins.
  std::vector<const std::vector<Vec3>*> near;
  for (const auto& poly : view.rock)
    for (Vec3 q : poly)
      if (std::abs(q.x - from.x) < tuning_.nearWindow && std::abs(q.y - from.y) < tuning_.nearWindow) {
        near.push_back(&poly);
        break;
      }
  auto solid = [&](Vec3 q) {
    for (const auto* poly : near)
      if (Inside(*poly, q)) return true;
    return false;
  };
  const Throw* bestThrow = nullptr;
  float bestScore = 0;
  Vec3 bestAt;
  std::vector<Move> climbs, lands;  // every throw that climbs onto rock, and that lands lower: for a random pick
  for (const Throw& t : throws_) {
    const Vec3 apex = from + t.apex + Vec3{0, tuning_.overshoot, 0};
    std::optional<Vec3> hit;
    const float len = Length(apex - from);
    // The hands start on the rock: a path counts what it meets only once it is out in the air.
    // They rise fast first and slow toward the apex, as a thrown body does.
    bool out = false, blocked = true;
    for (float u = tuning_.pathStart; u <= len; u += tuning_.pathStep) {
      const float f = u / std::max(len, 1e-3f);
      const Vec3 q = from + Vec3{(apex.x - from.x) * f, (apex.y - from.y) * (1 - (1 - f) * (1 - f)), 0};
      const bool in = solid(q);
      if (!in) out = true, blocked = false;
      if (in && out) {
        hit = q;
        break;
      }
    }
    if (blocked && len > tuning_.pathStart) continue;
    if (!hit)
      for (float y = apex.y; y >= from.y - tuning_.dropDepth; y -= tuning_.pathStep)
        if (solid({apex.x, y, 0})) {
          hit = Vec3{apex.x, y, 0};
          break;
        }
    if (!hit || std::abs(hit->x) > tuning_.lineHalfWidth) continue;
    float gain = hit->y - from.y;
    // Caught against a side or from under a roof: the hand holds, but hangs below its top.
    if (solid(*hit + Vec3{0, tuning_.pathStep * 2, 0})) gain -= tuning_.sideGrabCost;
    if (gain < -tuning_.dropDepth) continue;
    if (pick) (gain >= tuning_.minStep ? climbs : lands).push_back({.h = t.h, .v = t.v, .target = *hit});
    // A throw that gains nothing only moves along the rock: worth it only when nothing climbs.
    const float score = (gain < tuning_.minStep ? gain - tuning_.sidestepCost : gain) - tuning_.sideWeight * std::abs(t.apex.x) -
                        tuning_.failWeight * static_cast<float>(MissesAt(*hit));
    if (!bestThrow || score > bestScore) bestThrow = &t, bestScore = score, bestAt = *hit;
  }
  Trace("choose from (%.2f,%.2f): %zu throws, %zu pieces near, best %s", from.x, from.y, throws_.size(),
                 near.size(), bestThrow ? "found" : "none");
  if (pick) {
    const std::vector<Move>& among = climbs.empty() ? lands : climbs;
    if (among.empty()) return std::nullopt;
    return among[pick->Index(among.size())];
  }
  if (!bestThrow) return std::nullopt;
  return Move{.h = bestThrow->h, .v = bestThrow->v, .target = bestAt};
}

float Autopilot::Draw() { return rng_.Range(-1.0f, 1.0f); }

float Autopilot::Between(std::array<float, 2> range) { return range[0] + (range[1] - range[0]) * (Draw() + 1) * 0.5f; }

float Autopilot::CarelessPull(float shortBy) { return 1 - shortBy * (Draw() + 1) * 0.5f; }

std::optional<Autopilot::Walls> Autopilot::ChimneyAt(const ClimbView& view) const {
  const auto spine = view.Part(BodyPart::Spine);
  if (!spine) return std::nullopt;
  const float reach = tuning_.chimneyReach;
  std::vector<float> probes(tuning_.wallProbes.begin(), tuning_.wallProbes.end());
  if (view.Standing()) probes.push_back(tuning_.standingProbe);
  const float above = std::max(tuning_.wallAbove, *std::max_element(probes.begin(), probes.end()) + tuning_.wallProbeStep);
  std::vector<const std::vector<Vec3>*> near;
  for (const auto& poly : view.rock) {
    float x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
    for (Vec3 q : poly) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    if (x1 > spine->x - reach && x0 < spine->x + reach && y1 > spine->y - tuning_.wallBelow && y0 < spine->y + above)
      near.push_back(&poly);
  }
  auto solid = [&](float x, float y) {
    for (const auto* poly : near)
      if (Inside(*poly, {x, y, 0})) return true;
    return false;
  };
  // The legs, the chest and the raised hands: the nearest face at any of them.
  std::optional<float> left, right;
  for (float dy : probes) {
    const float y = spine->y + dy;
    for (float d = 0; d <= reach; d += tuning_.wallProbeStep)
      if (solid(spine->x - d, y)) {
        left = std::max(left.value_or(-1e9f), spine->x - d);
        break;
      }
    for (float d = 0; d <= reach; d += tuning_.wallProbeStep)
      if (solid(spine->x + d, y)) {
        right = std::min(right.value_or(1e9f), spine->x + d);
        break;
      }
  }
  if (!left || !right) return std::nullopt;
  return Walls{*left, *right};
}

int Autopilot::RoofWindow(const ClimbView& view, Walls walls) const {
  const auto spine = view.Part(BodyPart::Spine);
  if (!spine) return 0;
  const float middle = (walls.left + walls.right) * 0.5f;
  std::optional<float> roof;
  for (float d = tuning_.roofFrom; d <= tuning_.roofLook && !roof; d += tuning_.wallProbeStep)
    for (const auto& poly : view.rock)
      if (Inside(poly, {middle, spine->y + d, 0})) {
        roof = spine->y + d;
        break;
      }
  if (!roof) return 0;
  // How far out from the middle the first rock lies on each side, just under the roof.
  const float y = *roof - tuning_.windowBelow;
  auto reach = [&](int side) {
    for (float d = 0; d <= tuning_.windowReach; d += tuning_.wallProbeStep)
      for (const auto& poly : view.rock)
        if (Inside(poly, {middle + static_cast<float>(side) * d, y, 0})) return d;
    return tuning_.windowReach + 1;
  };
  const float half = (walls.right - walls.left) * 0.5f, open = half + tuning_.windowMargin;
  const float left = reach(-1), right = reach(1);
  if (left > open && right <= open) return -1;
  if (right > open && left <= open) return 1;
  return 0;
}

bool Autopilot::Chimney(const ClimbView& view, float now, Vec3 velocity) {
  const auto spine = view.Part(BodyPart::Spine);
  const auto walls = ChimneyAt(view);
  if (!spine || (!walls && !flying_ && chimneyAim_ == 0)) return false;
  phase_ = Phase::Settling;
  settled_ = 0;
  const bool contact = view.Holding() || view.Standing();
  const bool cool = now - lastJump_ >= tuning_.cooldown;
  auto aim = [&] {
    const float middle = walls ? (walls->left + walls->right) * 0.5f : spine->x;
    float h = tuning_.centreGain * (spine->x - middle) + tuning_.centreDamping * velocity.x;
    h = std::clamp(h, -tuning_.maxLean, tuning_.maxLean);
    // Under a roof: out through its window (a stick to the right throws to the left).
    if (const int window = walls ? RoofWindow(view, *walls) : 0)
      h = -static_cast<float>(window) * tuning_.roofLean + tuning_.centreDamping * velocity.x;
    chimneyStick_ = tuning_.randomAim ? tuning_.randomLean * Draw() : h + tuning_.aimJitter * Draw();
    const float pull = tuning_.randomAim ? CarelessPull(tuning_.randomPull) : 1;
    finger_.Aim(view, chimneyStick_, -pull);
    chimneyAim_ = 1;
    Trace("t=%.2f chimney jump from (%.2f,%.2f) walls %.2f..%.2f stick %.2f", now, spine->x, spine->y,
                   walls ? walls->left : 0, walls ? walls->right : 0, chimneyStick_);
  };
  // A release is a jump only if the climber still touched the rock and the cool-down was over:
  // the kick in the spine's speed tells.
  if (confirming_ > 0) {
    if (velocity.y > launchSpeed_ + tuning_.launchKick) {
      lastJump_ = launchedAt_;
      confirming_ = 0;
    } else {
      --confirming_;
    }
  }
  if (chimneyAim_ > 0) {
    if (++chimneyAim_ > tuning_.chimneyAimFrames) {
      finger_.Release(view);
      ++jumps_;
      launchedAt_ = now;
      launchSpeed_ = velocity.y;
      confirming_ = tuning_.launchFrames;
      chimneyAim_ = 0;
      flying_ = true;
    }
    return true;
  }
  if (flying_) {
    // Pressed at once: a frame with the stick free would ready the hands on the way up.
    if (!finger_.down()) finger_.Aim(view, 0, tuning_.flightArms);
    if (velocity.y < tuning_.apexSpeed && now - launchedAt_ > tuning_.apexWait) {
      if (contact && cool && walls && view.health > 0) {
        aim();
      } else {
        finger_.Release(view);
        flying_ = false;
      }
    }
    return true;
  }
  if (contact && cool && view.health > 0 && walls) {
    aim();
    return true;
  }
  // Past the top of the flight with a hand ready: the arms reach out to the walls, so the hands
  // touch rock on the way down and catch before the drop turns into a fall. (Held, the stick
  // readies no more hands, but the ready ones stay so.)
  if (!contact && !finger_.down() && (view.leftReady || view.rightReady)) finger_.Aim(view, 0, tuning_.reachArms);
  // Nothing to jump from for a while: lying wedged, the ledge planner's wriggle frees the limbs.
  if (contact || Length(velocity) >= tuning_.settleSpeed) wedgedSince_ = now;
  return walls && now - wedgedSince_ < tuning_.stuckSeconds;
}

Autopilot::Move Autopilot::Hop(const ClimbView& view) const {
  // Nothing in reach: a hop frees the hands to try again, back toward the route's middle when
  // the climber has strayed (a stick to the right throws it left).
  const Vec3 spine = view.Part(BodyPart::Spine).value_or(Vec3{});
  const float h = std::clamp(spine.x / tuning_.lineHalfWidth, -1.0f, 1.0f) * tuning_.hopSideways;
  return Move{.h = h, .v = -tuning_.hopPull, .target = spine};
}

void Autopilot::Watch(const ClimbView& view, float now, float speed) {
  if (now - released_ < tuning_.waitAfterJump) return;
  const bool resting = (view.Holding() || view.Standing()) && speed < tuning_.settleSpeed;
  if (!resting && now - released_ < tuning_.giveUpWatching) return;
  if (view.height > lastHeight_ + tuning_.minStep) {
    tried_.clear();
  } else if (move_) {
    auto it = std::find_if(tried_.begin(), tried_.end(), [&](const Tried& t) {
      return std::hypot(t.at.x - move_->target.x, t.at.y - move_->target.y) < tuning_.sameTarget;
    });
    if (it == tried_.end())
      tried_.push_back({move_->target, 1});
    else
      ++it->misses;
  }
  phase_ = Phase::Settling;
  settled_ = 0;
}

void Autopilot::Wriggle(const ClimbView& view) {
  // Lying on the rock with neither hands nor feet on it: swing the legs and arms until one touches.
  static constexpr float poses[][2] = {{0, -1}, {1, -0.3f}, {-1, -0.3f}, {0, 0.5f}};
  const int pose = wriggle_ / std::max(1, tuning_.wriggleFrames);
  if (view.Holding() || view.Standing()) {
    // A touch won by wriggling seldom lasts: jump from it at once, with the finger still down;
    // between two walls, straight up the chimney.
    stuckSince_ = -1;
    if (ChimneyAt(view)) {
      phase_ = Phase::Settling;
      return;
    }
    move_ = Choose(view, tuning_.randomAim ? &rng_ : nullptr);
    if (!move_) move_ = Hop(view);
    finger_.Aim(view, move_->h, move_->v);
    phase_ = Phase::Aiming;
    aimed_ = 1;
    quick_ = true;
    stuckSince_ = -1;
    return;
  }
  if (pose >= tuning_.wrigglePoses) {
    finger_.Aim(view, 0, 0);
    finger_.Release(view);
    phase_ = Phase::Settling;
    settled_ = 0;
    stuckSince_ = -1;
    return;
  }
  if (wriggle_ % std::max(1, tuning_.wriggleFrames) == 0) finger_.Aim(view, poses[pose][0], poses[pose][1]);
  ++wriggle_;
}

void Autopilot::Novice(const ClimbView& view, float now, float speed) {
  if (finger_.down()) {
    // The finger slides out from the knob over a few frames, then holds the pull and lets go.
    ++noviceFrames_;
    const int dragFrames = std::max(1, tuning_.noviceDragFrames);
    const float f = std::min(1.0f, static_cast<float>(noviceFrames_) / static_cast<float>(dragFrames));
    finger_.Aim(view, noviceH_ * f, noviceV_ * f);
    if (noviceFrames_ >= tuning_.noviceDragFrames + noviceHoldFrames_) {
      finger_.Release(view);
      ++jumps_;
      noviceRestSince_ = -1;
    }
    return;
  }
  // Moving, the climber is left alone; come to rest, it gets the next pull after a human pause.
  if (speed >= tuning_.noviceRest || !(view.health > 0)) {
    noviceRestSince_ = -1;
    return;
  }
  if (noviceRestSince_ < 0) {
    noviceRestSince_ = now;
    noviceWaitFor_ = Between(tuning_.noviceWait);
  }
  if (now - noviceRestSince_ < noviceWaitFor_) return;
  const float pull = CarelessPull(tuning_.novicePull);
  const float slant = tuning_.noviceSlant * Draw() * kPi / 180.0f;
  noviceH_ = std::sin(slant) * pull;
  noviceV_ = -std::cos(slant) * pull;
  noviceFrames_ = 0;
  noviceHoldFrames_ = static_cast<int>(std::lround(Between(tuning_.noviceHold) / kFrameTime));
  Trace("t=%.2f novice pull %.2f slant %.1f", now, pull, slant * 180.0f / kPi);
  finger_.Press(view);
}

void Autopilot::EventsFor(Engine& engine, std::int64_t /*frame*/, std::vector<StickEvent>& out) {
  const ClimbView view = sight_.Look(engine);
  if (!view.ready) return;
  const float dt = engine.time().deltaTime() > 0 ? engine.time().deltaTime() : kFrameTime;
  const float now = engine.time().time();
  const auto spine = view.Part(BodyPart::Spine);
  float speed = 0;
  Vec3 velocity{};
  if (spine && lastSpine_) velocity = (*spine - *lastSpine_) * (1 / dt), speed = Length(velocity);
  lastSpine_ = spine;
  if (engine.time().frameCount() % 15 == 0 && log::Enabled(log::Level::Debug)) {
    auto pf = [](std::optional<Vec3> v) { return v ? *v : Vec3{}; };
    Trace("t=%.2f phase=%d spine=(%.2f,%.2f) v=%.2f L=(%.2f,%.2f)%s%s R=(%.2f,%.2f)%s%s feet=%d%d", now,
                 static_cast<int>(phase_), pf(spine).x, pf(spine).y, speed, pf(view.Part(BodyPart::LHand)).x,
                 pf(view.Part(BodyPart::LHand)).y, view.leftHolds ? "H" : "", view.leftReady ? "r" : "",
                 pf(view.Part(BodyPart::RHand)).x, pf(view.Part(BodyPart::RHand)).y, view.rightHolds ? "H" : "",
                 view.rightReady ? "r" : "", view.leftFootGrounded, view.rightFootGrounded);
  }

  if (tuning_.novice) {
    Novice(view, now, speed);
    finger_.TakeEvents(out);
    return;
  }
  if ((phase_ == Phase::Settling || flying_ || chimneyAim_ > 0) && Chimney(view, now, velocity)) {
    finger_.TakeEvents(out);
    return;
  }
  switch (phase_) {
    case Phase::Settling: {
      const bool contact = view.Holding() || view.Standing();
      if (contact && speed < tuning_.settleSpeed && view.health > 0)
        ++settled_;
      else
        settled_ = 0;
      if (!contact && speed < tuning_.settleSpeed) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ >= tuning_.stuckSeconds) {
          phase_ = Phase::Wriggling;
          wriggle_ = 0;
          finger_.Press(view);
        }
      } else {
        stuckSince_ = -1;
      }
      if (settled_ >= tuning_.settleFrames && now >= nextRelease_) {
        move_ = Choose(view, tuning_.randomAim ? &rng_ : nullptr);
        if (!move_ && !tried_.empty()) {
          tried_.clear();
          move_ = Choose(view);
        }
        if (!move_) move_ = Hop(view);
        Trace("t=%.2f jump at (%.2f,%.2f) stick (%.2f,%.2f)", now, move_->target.x, move_->target.y,
                       move_->h, move_->v);
        finger_.Press(view);
        phase_ = Phase::Aiming;
        aimed_ = 0;
      }
      break;
    }
    case Phase::Aiming:
      if (aimed_ == 0) finger_.Aim(view, move_->h, move_->v);
      if (++aimed_ > (jumps_ == 0 || quick_ ? tuning_.firstAimFrames : tuning_.aimFrames)) {
        quick_ = false;
        ++jumps_;
        finger_.Release(view);
        lastHeight_ = view.height;
        released_ = now;
        nextRelease_ = now + tuning_.cooldown;
        phase_ = Phase::Watching;
      }
      break;
    case Phase::Watching:
      Watch(view, now, speed);
      break;
    case Phase::Wriggling:
      Wriggle(view);
      break;
  }
  finger_.TakeEvents(out);
}

}  // namespace crux
