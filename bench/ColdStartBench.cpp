// From exec to the first frame read back: the game's screenshot of the first rock after one
// frame against the bare start beside it (bench/bare/BareStart.cpp), each a fresh process.
// The menu's start beside them, the same way.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 4,5 crux_bench --benchmark_filter=ColdStart
// And the first picture of the window game (its loading screen), the same way:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 4,5 crux_bench --benchmark_filter=FirstPicture
// And the peak resident memory of such processes, from the kernel's count:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 6,7 crux_bench --benchmark_filter=PeakMemory

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace crux {
namespace {

namespace fs = std::filesystem;

fs::path BenchDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The process's peak resident set in kB when it ran and exited cleanly; none otherwise. `env`
// stands in for this process's environment when given.
std::optional<long> Run(std::vector<std::string> args, char** env = environ) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env) != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return usage.ru_maxrss;
}

void BM_ColdStart(benchmark::State& state) {
  const bool game = state.range(0) == 0;
  const fs::path dir = fs::temp_directory_path() / ("crux-cold-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::vector<std::string> args =
      game ? std::vector<std::string>{(BenchDir() / "../crux").string(), "--data-dir", dir.string(), "--screenshot",
                                      (dir / "x.png").string(), "--frames", "1", "--scene", "Rock1"}
           : std::vector<std::string>{(BenchDir() / "crux_bare_start").string(),
                                      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "540", "960"};
  for (auto _ : state)
    if (!Run(args)) {
      state.SkipWithError("the program failed");
      break;
    }
  fs::remove_all(dir);
}
// 0: the game, 1: the bare start.
BENCHMARK(BM_ColdStart)->ArgName("bare")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// From exec to the menu's first frame read back (its second frame: the first interactive one),
// with the pictures the menu keeps in the data directory already there from an earlier start
// (kept:1) or a data directory that starts empty every time (kept:0, a first start).
void BM_MenuColdStartFromExec(benchmark::State& state) {
  const bool kept = state.range(0) == 1;
  const fs::path dir = fs::temp_directory_path() / ("crux-menu-cold-" + std::to_string(getpid()));
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const std::vector<std::string> args{(BenchDir() / "../crux").string(), "--data-dir", data.string(), "--screenshot",
                                      (dir / "x.png").string(), "--frames", "2", "--scene", "MainMenu"};
  // A start long enough for the menu to film and keep everything it keeps.
  std::vector<std::string> warm = args;
  warm[6] = "30";
  if (kept && !Run(warm)) state.SkipWithError("the program failed");
  for (auto _ : state) {
    if (!kept) {
      state.PauseTiming();
      fs::remove_all(data);
      fs::create_directories(data);
      state.ResumeTiming();
    }
    if (!Run(args)) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_MenuColdStartFromExec)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// From exec of the window game, `crux --frames 2` opening the menu (scene:0, its pictures kept by
// an earlier start) or a climb of the first rock (`--rock 0`, scene:1), to the moment it says
// `said` on stderr (at the debug level). Counter done_ms: the same run to its exit (two frames of
// the scene). Needs the offscreen video driver in SDL_VIDEODRIVER, as the other starts.
void TimeFromExecToLine(benchmark::State& state, std::string_view line) {
  const bool climb = state.range(0) == 1;
  const fs::path dir = fs::temp_directory_path() / ("crux-first-picture-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<std::string> args{(BenchDir() / "../crux").string(), "--data-dir", dir.string(), "--frames", "2"};
  if (climb) args.insert(args.end(), {"--rock", "0"});
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "CRUX_LOG=", 9) != 0) env.push_back(*e);
  static char debug[] = "CRUX_LOG=debug";
  env.push_back(debug);
  env.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // One start to keep its pictures and the list of them it reads ahead.
  std::vector<std::string> warm = args;
  warm[4] = "30";
  if (!Run(warm)) state.SkipWithError("the program failed");
  double done = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) return state.SkipWithError("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    std::optional<std::chrono::steady_clock::time_point> shown;
    char buffer[4096];
    for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<std::size_t>(n));
      if (!shown && said.find(line) != std::string::npos) shown = std::chrono::steady_clock::now();
    }
    close(out[0]);
    int status = 0;
    if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !shown) {
      state.SkipWithError("the program failed or never said that line");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*shown - start).count());
    done += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["done_ms"] = benchmark::Counter(done, benchmark::Counter::kAvgIterations);
  fs::remove_all(dir);
}
// To the first picture a player sees: the loading screen.
void BM_FirstPictureFromExec(benchmark::State& state) { TimeFromExecToLine(state, "the loading screen is shown"); }
BENCHMARK(BM_FirstPictureFromExec)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// To the end of the first frame that answers the player: the menu's buttons drawn and pressable.
void BM_FirstUsableFrameFromExec(benchmark::State& state) {
  TimeFromExecToLine(state, "the first usable frame is drawn");
}
BENCHMARK(BM_FirstUsableFrameFromExec)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Peak resident memory, as the counter peak_MB: 0, the game's screenshot of the tallest rock
// after one frame; 1, the bare start; 2, the autopilot climbing the tallest rock for 1200 frames
// in a window on the X display in DISPLAY (Xvfb will do; skipped without one).
void BM_PeakMemory(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("crux-peak-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string game = (BenchDir() / "../crux").string();
  std::vector<std::string> args;
  if (which == 0)
    args = {game, "--data-dir", dir.string(), "--screenshot", (dir / "x.png").string(), "--frames", "1", "--scene",
            "Rock7"};
  if (which == 1)
    args = {(BenchDir() / "crux_bare_start").string(), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "540", "960"};
  if (which == 2)
    args = {game, "--data-dir", dir.string(), "--rock", "6", "--autopilot", "--seed", "1", "--frames", "1200"};
  // The window climb draws on the display, whatever driver the other cases are given.
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (which != 2 || std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) env.push_back(*e);
  env.push_back(nullptr);
  if (which == 2 && !std::getenv("DISPLAY")) state.SkipWithError("no X display in DISPLAY");
  long peak = 0;
  for (auto _ : state) {
    const std::optional<long> kb = Run(args, env.data());
    if (!kb) {
      state.SkipWithError("the program failed");
      break;
    }
    peak = std::max(peak, *kb);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_PeakMemory)->ArgName("case")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace crux
