// How fast a headless climb simulates: whole sessions on the test climb, set-up included, with
// the simulated game seconds per real second as the counter "sim_s_per_s" (times real time).
//   crux_bench --benchmark_filter=ClimbSession

#include <benchmark/benchmark.h>

#include "../tests/session/ClimbSessionTestScene.h"
#include "session/Autopilot.h"
#include "session/ClimbSession.h"
#include "scenes/Scenes.h"

namespace crux {
namespace {

// The climber standing for ten game seconds with nobody at the stick: the frame loop, physics
// of a resting rig, the climber's frame step and the interface.
void BM_ClimbSessionIdle(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    ClimbSessionResult r = RunClimbSession({.scenes = testing::TestClimbScenes(), .timeLimit = 10});
    simulated += static_cast<double>(r.summary.frames) * kFrameTime;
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
    simulated += static_cast<double>(r.summary.frames) * kFrameTime;
    benchmark::DoNotOptimize(r.summary.jumps);
  }
  state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClimbSessionAutopilot)->Unit(benchmark::kMillisecond);

// A whole climb of the first rock by the autopilot, from the start to the cup (or ten game
// minutes), on the game's own scene: the speed `crux bot` and the seed sweeps run at.
void BM_ClimbSessionWholeRock(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    Autopilot pilot({}, 1);
    ClimbSessionResult r = RunClimbSession({.rockID = static_cast<int>(state.range(0)),
                                            .seed = 1,
                                            .scenes = RegisterGameScenes,
                                            .driver = &pilot,
                                            .timeLimit = 600});
    simulated += static_cast<double>(r.summary.frames) * kFrameTime;
    benchmark::DoNotOptimize(r.summary.jumps);
  }
  state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClimbSessionWholeRock)->ArgName("rock")->Arg(0)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace crux
