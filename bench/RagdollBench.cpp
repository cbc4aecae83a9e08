// The climber's cost per climb frame (the real climber on the real ragdoll, headless), and its
// reach table: each Reach case reports where the hands
// went after the jump as counters (apex rise, sideways offset at the apex, sideways reach while
// no lower than 0.3 m below the start), so
//   crux_bench --benchmark_filter=Reach
// prints the table the rock's holds are spaced by.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Math.h"
#include "support/TestClimb.h"

namespace crux::testing {
namespace {

// A climber hanging by both hands and standing, one frame at a time.
void BM_RagdollHangFrame(benchmark::State& state) {
  TestClimb sim({.handsRating = 4});
  for (auto _ : state) {
    sim.Frame();
    benchmark::DoNotOptimize(sim.Position(BodyPart::Spine));
  }
}
BENCHMARK(BM_RagdollHangFrame);

// Stick angle from straight down, counter-clockwise as the screen shows it (positive = stick to
// the right, jump to the left), deflection in hundredths, feet: 2 on a ledge, 1 (left cracked), 0
// (hanging by the hands, no ledge).
void BM_Reach(benchmark::State& state) {
  const float angle = static_cast<float>(state.range(0)) * kDegToRad;
  const float deflection = static_cast<float>(state.range(1)) / 100;
  const int feet = static_cast<int>(state.range(2));
  const ReachCase c{.horizontal = deflection * std::sin(angle),
                    .vertical = -deflection * std::cos(angle),
                    .ledge = feet > 0,
                    .leftFootCracked = feet == 1};
  ReachResult r;
  for (auto _ : state) r = MeasureReach(c);
  state.counters["apexDy"] = 0.5f * (r.left.apexDy + r.right.apexDy);
  state.counters["apexDx"] = 0.5f * (r.left.apexDx + r.right.apexDx);
  state.counters["sideReach"] = 0.5f * (r.left.sideReach + r.right.sideReach);
  state.counters["impulseY"] = r.impulse.y;
}
BENCHMARK(BM_Reach)
    ->ArgsProduct({{0, 30, 60, 90, -90}, {25, 50, 75, 100}, {2, 1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Catching a hold in flight: for a pull (0 full down, 1 half down, 2 full to the right, 3 full 30°
// right of down) and a hand
// (0 left, 1 right), the hand closes on a hold at each frame of the first second after the release;
// the counters give how many of those frames found the hand within reach, the worst pull on the
// grip, how many catches tore, and the shortest time a grip lasted.
void BM_Catch(benchmark::State& state) {
  const int pull = static_cast<int>(state.range(0));
  const bool left = state.range(1) == 0;
  const ReachCase jump = pull == 0   ? ReachCase{.horizontal = 0, .vertical = -1}
                         : pull == 1 ? ReachCase{.horizontal = 0, .vertical = -0.5f}
                         : pull == 2 ? ReachCase{.horizontal = 1, .vertical = 0}
                                     : ReachCase{.horizontal = 0.5f, .vertical = -0.866f};
  float worst = 0, shortest = 1e9f;
  int torn = 0, worstFrame = 0, catches = 0;
  for (auto _ : state) {
    for (int f = 1; f <= 30; ++f) {
      const CatchResult r = MeasureCatch({.jump = jump, .catchFrame = f, .left = left});
      if (!r.caught) continue;
      ++catches;
      if (r.maxGripForce > worst) {
        worst = r.maxGripForce;
        worstFrame = f;
      }
      shortest = std::min(shortest, r.heldSeconds);
      torn += r.breaks;
    }
  }
  state.counters["worstForce"] = worst;
  state.counters["worstFrame"] = worstFrame;
  state.counters["catches"] = catches;
  state.counters["torn"] = torn;
  state.counters["shortestHold"] = shortest;
}
BENCHMARK(BM_Catch)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crux::testing
