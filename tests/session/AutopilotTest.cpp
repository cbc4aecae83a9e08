// The autopilot's aim: the reach table read between its rows, and throws played out against the
// rock, so a hold behind a roof is not aimed at straight through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "session/Autopilot.h"
#include "session/ClimbSession.h"
#include "scenes/Scenes.h"

namespace crux::testing {
namespace {

TEST(AutopilotAim, ReadsTheReachTableBetweenItsRowsAndMirrorsIt) {
  const Autopilot pilot;
  auto stick = [](float degrees, float deflection) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    return std::pair{std::sin(rad) * deflection, -std::cos(rad) * deflection};
  };
  struct Case {
    float degrees, deflection, dx, dy;
  } cases[] = {
      {0, 1, -0.01f, 1.58f},          // a row as measured
      {30, 0.75f, -1.05f, 0.54f},     // stick right throws left
      {-30, 0.75f, 1.05f, 0.54f},     // and the mirror
      {0, 0.875f, 0.0f, 1.23f},       // halfway between three quarters and a full pull
      {15, 1, -0.895f, 1.25f},        // halfway between straight down and 30 degrees
  };
  for (const Case& c : cases) {
    auto [h, v] = stick(c.degrees, c.deflection);
    const Vec3 apex = pilot.Predict(h, v);
    EXPECT_NEAR(apex.x, c.dx, 0.06f) << c.degrees << " " << c.deflection;
    EXPECT_NEAR(apex.y, c.dy, 0.06f) << c.degrees << " " << c.deflection;
  }
}

ClimbView Hanging(Vec3 hands) {
  ClimbView view;
  view.ready = true;
  view.leftHolds = view.rightHolds = true;
  view.parts[static_cast<std::size_t>(BodyPart::Spine)] = hands - Vec3{0, 0.8f, 0};
  view.parts[static_cast<std::size_t>(BodyPart::LHand)] = hands - Vec3{0.2f, 0, 0};
  view.parts[static_cast<std::size_t>(BodyPart::RHand)] = hands + Vec3{0.2f, 0, 0};
  return view;
}

std::vector<Vec3> Box(float x0, float y0, float x1, float y1) { return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}; }

TEST(AutopilotAim, ClimbsToTheHoldAboveAndGoesAroundARoof) {
  // Hanging from a ledge top at y 0; the next ledge 1.2 m up and to the right.
  ClimbView view = Hanging({0, 0, 0});
  view.rock = {Box(-0.6f, -0.4f, 0.6f, 0), Box(0.5f, 0.8f, 1.8f, 1.2f)};
  auto move = Autopilot().Choose(view);
  ASSERT_TRUE(move);
  EXPECT_GT(move->target.y, 0.7f) << "a throw that lands on or against the ledge above";
  EXPECT_LT(move->h, -0.05f) << "to the right: the stick left of down";
  EXPECT_LT(move->v, 0);

  // A roof straight over the hands with its lip to the left: the throw goes out past the lip.
  view.rock = {Box(-0.6f, -0.4f, 0.6f, 0), Box(-0.3f, 0.35f, 2.0f, 0.75f), Box(-1.9f, 0.9f, -0.9f, 1.3f)};
  move = Autopilot().Choose(view);
  ASSERT_TRUE(move);
  EXPECT_GT(move->target.y, 0.3f);
  EXPECT_GT(move->h, 0.05f) << "to the left, away from under the roof";
}

TEST(AutopilotChimney, FindsTheWallsOnBothSidesWithinReach) {
  ClimbView view = Hanging({0, 1, 0});  // the spine at (0, 0.2)
  struct Case {
    const char* what;
    std::vector<std::vector<Vec3>> rock;
    std::optional<std::pair<float, float>> walls;
  } cases[] = {
      {"a chimney 1.2 m wide", {Box(-2, -1, -0.6f, 3), Box(0.6f, -1, 2, 3)}, std::pair{-0.6f, 0.6f}},
      {"off centre: the faces as they stand", {Box(-2, -1, -0.3f, 3), Box(0.9f, -1, 2, 3)}, std::pair{-0.3f, 0.9f}},
      {"a flake nearer at the hands' height", {Box(-2, -1, -0.6f, 3), Box(-0.6f, 0.9f, -0.4f, 1.3f), Box(0.6f, -1, 2, 3)},
       std::pair{-0.4f, 0.6f}},
      {"one wall only", {Box(-2, -1, -0.6f, 3)}, std::nullopt},
      {"the other wall out of reach", {Box(-2, -1, -0.6f, 3), Box(1.6f, -1, 2, 3)}, std::nullopt},
      {"walls only far below", {Box(-2, -3, -0.6f, -1.5f), Box(0.6f, -3, 2, -1.5f)}, std::nullopt},
  };
  for (const Case& c : cases) {
    view.rock = c.rock;
    const auto walls = Autopilot().ChimneyAt(view);
    ASSERT_EQ(walls.has_value(), c.walls.has_value()) << c.what;
    if (!walls) continue;
    EXPECT_NEAR(walls->left, c.walls->first, 0.051f) << c.what;
    EXPECT_NEAR(walls->right, c.walls->second, 0.051f) << c.what;
  }
}

TEST(AutopilotChimney, FindsTheWindowUnderARoof) {
  ClimbView view = Hanging({0, 1, 0});  // the spine at (0, 0.2), the walls at -0.6 and 0.6
  const Autopilot::Walls walls{-0.6f, 0.6f};
  struct Case {
    const char* what;
    std::vector<std::vector<Vec3>> rock;
    int window;
  } cases[] = {
      {"no roof", {Box(-2, -1, -0.6f, 4), Box(0.6f, -1, 2, 4)}, 0},
      {"the right wall stops under the roof; the chimney goes on over it",
       {Box(-2, -1, -0.6f, 2), Box(0.6f, -1, 2.4f, 0.5f), Box(-2, 2, 0.7f, 4), Box(1.9f, 0.5f, 2.4f, 4)}, 1},
      {"the same, mirrored", {Box(0.6f, -1, 2, 2), Box(-2.4f, -1, -0.6f, 0.5f), Box(-0.7f, 2, 2, 4), Box(-2.4f, 0.5f, -1.9f, 4)},
       -1},
      {"a roof closed on both sides", {Box(-2, -1, -0.6f, 2), Box(0.6f, -1, 2, 2), Box(-2, 2, 2, 4)}, 0},
      {"the roof out of sight above", {Box(-2, -1, -0.6f, 2), Box(0.6f, -1, 2.4f, 0.5f), Box(-2, 3.5f, 0.7f, 5)}, 0},
  };
  for (const Case& c : cases) {
    view.rock = c.rock;
    EXPECT_EQ(Autopilot().RoofWindow(view, walls), c.window) << c.what;
  }
}

TEST(AutopilotAim, ARandomAimPicksAmongTheThrowsThatLandAndRepeatsWithItsSeed) {
  // Hanging from a ledge top, ledges up to the left and to the right.
  ClimbView view = Hanging({0, 0, 0});
  view.rock = {Box(-0.6f, -0.4f, 0.6f, 0), Box(0.5f, 0.8f, 1.8f, 1.2f), Box(-1.8f, 0.6f, -0.5f, 1.0f)};
  const Autopilot pilot;
  const auto best = pilot.Choose(view);
  ASSERT_TRUE(best);
  auto picks = [&](std::uint64_t seed) {
    RandomStream draws(seed);
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < 20; ++i) {
      const auto m = pilot.Choose(view, &draws);
      EXPECT_TRUE(m);
      if (m) out.emplace_back(m->h, m->v);
    }
    return out;
  };
  const auto first = picks(1);
  EXPECT_EQ(picks(1), first) << "the same seed, the same picks";
  bool left = false, right = false, other = false;
  for (auto [h, v] : first) {
    left |= h > 0.05f, right |= h < -0.05f;
    other |= h != best->h || v != best->v;
  }
  EXPECT_TRUE(left && right && other) << "throws to either side, not only the best one";
  view.rock.clear();
  RandomStream draws(1);
  EXPECT_FALSE(pilot.Choose(view, &draws)) << "nothing to land on, nothing to pick";
}

// The first rock's chimney, its first stretch rather than the whole climb (the whole climb is
// `scripts/bot-wins 0`): up past a third of it, never falling, and the jumps keep coming.
TEST(AutopilotOnTheRock, BouncesUpTheFirstRocksChimney) {
  Autopilot pilot({}, 1);
  ClimbSessionResult r =
      RunClimbSession({.rockID = 0, .seed = 1, .scenes = RegisterGameScenes, .driver = &pilot, .timeLimit = 20});
  ASSERT_TRUE(r.ok) << r.error;
  // The height counts from 0 with the climber standing at the start.
  EXPECT_GT(r.summary.bestHeight, 7.0f) << ClimbSummaryJson(r.summary);
  EXPECT_GT(r.summary.jumps, 10) << "it keeps trying: " << ClimbSummaryJson(r.summary);
  EXPECT_EQ(r.summary.cracks, 0) << ClimbSummaryJson(r.summary);
}

// The pilot presses where the stick shows now: on a landscape window, started so or resized to it
// mid-climb, while it holds the stick or not, the climb goes on as in portrait.
TEST(AutopilotOnTheRock, ClimbsOnAnyWindowAndThroughResizes) {
  struct Resizing final : StickDriver {
    Autopilot pilot{{}, 1};
    std::vector<std::pair<std::int64_t, ui::Vec2>> sizes;
    void EventsFor(Engine& engine, std::int64_t frame, std::vector<StickEvent>& out) override {
      for (const auto& [at, size] : sizes)
        if (frame == at) engine.GetSystem<ui::UISystem>()->SetScreenSize(size);
      pilot.EventsFor(engine, frame, out);
    }
  };
  struct Case {
    const char* name;
    ui::Vec2 start;
    std::vector<std::pair<std::int64_t, ui::Vec2>> sizes;
  };
  const Case cases[] = {
      {"started landscape", {1920, 1080}, {}},
      {"resized before the first jump", {540, 960}, {{2, {1920, 1080}}}},
      {"resized while climbing, and back", {540, 960}, {{90, {1920, 1080}}, {200, {800, 1280}}, {300, {2560, 1080}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resizing driver;
    driver.sizes = c.sizes;
    ClimbSessionResult r = RunClimbSession({.rockID = 0,
                                            .seed = 1,
                                            .scenes = RegisterGameScenes,
                                            .driver = &driver,
                                            .screenWidth = c.start.x,
                                            .screenHeight = c.start.y,
                                            .timeLimit = 20});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.summary.bestHeight, 7.0f) << ClimbSummaryJson(r.summary);
    EXPECT_GT(r.summary.jumps, 10) << ClimbSummaryJson(r.summary);
  }
}

TEST(AutopilotOnTheRock, TheSeedVariesTheRunAndRepeatsIt) {
  auto run = [](std::uint64_t seed) {
    Autopilot pilot({}, seed);
    ClimbSessionResult r =
        RunClimbSession({.rockID = 0, .seed = seed, .scenes = RegisterGameScenes, .driver = &pilot, .timeLimit = 6});
    EXPECT_TRUE(r.ok) << r.error;
    return r.fed.events;
  };
  const auto first = run(1);
  EXPECT_EQ(run(1), first) << "the same seed, the same stick";
  EXPECT_NE(run(2), first) << "another seed, another run";
}


// The new player: every pull roughly down, half to all of the travel and at most 10 degrees to a
// side, dragged out over a few frames and held a moment, with a pause before the next; what it
// pulls differs from seed to seed and repeats with the seed.
TEST(AutopilotOnTheRock, TheNovicePullsRoughlyDownHalfToFullyAtAHumanPace) {
  auto run = [](std::uint64_t seed) {
    Autopilot novice({.novice = true}, seed);
    ClimbSessionResult r =
        RunClimbSession({.rockID = 0, .seed = seed, .scenes = RegisterGameScenes, .driver = &novice, .timeLimit = 40});
    EXPECT_TRUE(r.ok) << r.error;
    return r;
  };
  const ClimbSessionResult first = run(1);
  const std::vector<StickEvent>& events = first.fed.events;
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(events.front().verb, StickVerb::Press);
  const float restX = events.front().x, restY = events.front().y;
  const float travel = 90;  // the stick's travel on the session's 540 x 960 screen
  int pulls = 0, drags = 0;
  float minPull = 2, maxPull = 0;
  std::int64_t pressedAt = 0, releasedAt = -1000;
  for (const StickEvent& e : events) {
    if (e.verb == StickVerb::Press) {
      EXPECT_GE(e.frame - releasedAt, 12) << "a human pause between pulls, at frame " << e.frame;
      EXPECT_EQ(e.x, restX);
      EXPECT_EQ(e.y, restY);
      pressedAt = e.frame;
      drags = 0;
    } else if (e.verb == StickVerb::Drag) {
      ++drags;
    } else if (e.verb == StickVerb::Release) {
      const float dx = e.x - restX, dy = e.y - restY;
      const float pull = std::hypot(dx, dy) / travel;
      minPull = std::min(minPull, pull), maxPull = std::max(maxPull, pull);
      EXPECT_LT(dy, 0) << "pulled down";
      EXPECT_LE(std::abs(dx), std::abs(dy) * std::tan(10.5f * std::numbers::pi_v<float> / 180) + 1);
      EXPECT_GE(drags, 4) << "dragged out over frames, not jumped to";
      EXPECT_GE(e.frame - pressedAt, 8) << "held a moment";
      releasedAt = e.frame;
      ++pulls;
    }
  }
  EXPECT_GT(pulls, 8) << ClimbSummaryJson(first.summary);
  EXPECT_GE(minPull, 0.49f);
  EXPECT_LE(maxPull, 1.01f);
  EXPECT_LT(minPull + 0.2f, maxPull) << "strengths spread over the range";
  EXPECT_EQ(run(1).fed.events, events) << "the same seed, the same pulls";
  EXPECT_NE(run(2).fed.events, events) << "another seed, another player";
}

}  // namespace
}  // namespace crux::testing
