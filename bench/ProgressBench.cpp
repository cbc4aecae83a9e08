// What one progress save costs: the game saves after every change, twice within one hard hit.

#include <benchmark/benchmark.h>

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

BENCHMARK(BM_ProgressEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressSaveSynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressSaveUnsynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace crux
