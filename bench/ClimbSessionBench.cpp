// How fast a headless climb simulates: whole sessions on the test climb, set-up included, with
// the simulated game seconds per real second as the counter "sim_s_per_s".
//   crux_bench --benchmark_filter=ClimbSession

#include <benchmark/benchmark.h>

#include "../tests/scenes/ClimbSessionTestScene.h"
#include "scenes/Autopilot.h"
#include "scenes/ClimbSession.h"

namespace crux {
namespace {

// The climber standing for ten game seconds with nobody at the stick: the frame loop, physics
// of a resting rig, the climber's frame step and the interface.
void BM_ClimbSessionIdle(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    ClimbSessionResult r = RunClimbSession({.scenes = testing::TestClimbScenes(), .timeLimit = 10});
    simulated += static_cast<double>(r.summary.frames) * kSessionFrameTime;
    benchmark::DoNotOptimize(r.summary.bestHeight);
  }
  state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClimbSessionIdle)->Unit(benchmark::kMillisecond);

// The autopilot climbing for twenty game seconds toward a cup out of reach: jumps, falls and
// grabs, and the autopilot's look at the scene every frame.
void BM_ClimbSessionAutopilot(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    Autopilot pilot;
    ClimbSessionResult r =
        RunClimbSession({.scenes = testing::TestClimbScenes({.cupHeight = 30}), .driver = &pilot, .timeLimit = 20});
    simulated += static_cast<double>(r.summary.frames) * kSessionFrameTime;
    benchmark::DoNotOptimize(r.summary.jumps);
  }
  state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClimbSessionAutopilot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crux
