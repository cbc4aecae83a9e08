// What one progress save costs: the game saves after every change, twice within one hard hit.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "../tests/TempDataDir.h"
#include "progress/ProgressFile.h"
#include "progress/XML.h"

namespace crux {
namespace {

void ProgressSave(benchmark::State& state, bool sync) {
  crux::testing::TempDataDir dir;  // never the player's own progress
  XML xml;
  xml.Load();
  for (auto _ : state) {
    xml.rocksxml.people[0].health -= 0.5f;  // what a hit changes
    if (xml.rocksxml.people[0].health < 1) xml.rocksxml.people[0].health = 150;
    if (!xml.Save({.sync = sync})) state.SkipWithError("save failed");
  }
}

void BM_ProgressSaveSynced(benchmark::State& state) { ProgressSave(state, true); }
void BM_ProgressSaveUnsynced(benchmark::State& state) { ProgressSave(state, false); }

void BM_ProgressLoad(benchmark::State& state) {
  crux::testing::TempDataDir dir;  // never the player's own progress
  XML first;
  first.Load();
  for (auto _ : state) {
    XML xml;  // a new scene's component
    xml.Load();
    benchmark::DoNotOptimize(xml.rocksxml.people.data());
  }
}

// The file's bytes alone (JSON, encryption), without touching the disk.
void BM_ProgressEncode(benchmark::State& state) {
  crux::testing::TempDataDir dir;  // never the player's own progress
  XML xml;
  xml.Load();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeProgressFile(xml.rocksxml));
}

// The bare reference beside a synced save: the same bytes written the plainest durable way, a
// new file written and flushed, renamed over the old one and the folder flushed, with nothing of
// the game's (no encoding, no checks, no moving a damaged file aside).
void BM_BareSyncedWrite(benchmark::State& state) {
  crux::testing::TempDataDir dir;
  XML xml;
  xml.Load();
  const std::vector<std::uint8_t> bytes = EncodeProgressFile(xml.rocksxml);
  const std::string path = dir.path() + "/progress.7rx", temp = path + ".new";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool renamed = written && std::rename(temp.c_str(), path.c_str()) == 0 && folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0) ::close(folder);
    if (!renamed) {
      state.SkipWithError("bare write failed");
      break;
    }
  }
}

BENCHMARK(BM_ProgressEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSyncedWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressSaveSynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressSaveUnsynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace crux
