// From exec to the first frame read back: the game's screenshot of the first rock after one
// frame against the bare start beside it (bench/bare/BareStart.cpp), each a fresh process.
// The menu's start beside them, the same way.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 4,5 crux_bench --benchmark_filter=ColdStart

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace crux {
namespace {

namespace fs = std::filesystem;

fs::path BenchDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
  if (kept && !Run(args)) state.SkipWithError("the program failed");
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

}  // namespace
}  // namespace crux
