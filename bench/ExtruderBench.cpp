// Turning a rock picture's outline into its collider happens once per rock object, at load or in
// the editor; a 200-point outline is a detailed rock.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "common/Polygon.h"
#include "effects/ExtrudedMesh.h"

namespace {

std::vector<crux::OutlinePoint> RockOutline(int count) {
  std::vector<crux::OutlinePoint> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * std::numbers::pi * i / count;
    const double r = 3.0 + 0.8 * std::sin(3.0 * a) + 0.5 * std::cos(7.0 * a + 1.0) + ((i % 5 == 2) ? -1.4 : 0.0);
    points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return points;
}

void BM_TriangulateRock200(benchmark::State& state) {
  const std::vector<crux::OutlinePoint> rock = RockOutline(200);
  for (auto _ : state) benchmark::DoNotOptimize(crux::Triangulate(rock));
}
BENCHMARK(BM_TriangulateRock200);

void BM_ExtrudeRock200(benchmark::State& state) {
  const std::vector<crux::OutlinePoint> rock = RockOutline(200);
  for (auto _ : state) benchmark::DoNotOptimize(crux::CreateMesh(rock, -5.0f, 5.0f));
}
BENCHMARK(BM_ExtrudeRock200);

}  // namespace
