#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/Sampling.h"

namespace crux::testing {
namespace {

using namespace crux::gfx;
using engine::gfx::LargestTexelStep;

// A quad `side` units wide at the origin, uvs 0..1, seen by an orthographic camera that maps
// the 100x100 unit square around the origin onto a 100x100 pixel pass.
Mesh Quad(float side) {
  Mesh m;
  const float h = side / 2;
  m.vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.SetTriangles({0, 2, 1, 0, 3, 2});
  return m;
}

const Mat4 kOrtho = Mat4::Ortho(-50, 50, -50, 50, -1, 1);

TEST(GfxSamplingTest, TexelsCrossedByAPixelStepFollowTheDrawnSize) {
  struct Case {
    const char* what;
    float side, texels, stretchY;
    float expected;
  };
  const Case cases[] = {
      {"drawn at its own size", 32, 32, 1, 1},
      {"drawn at twice its size", 64, 32, 1, 0.5f},
      {"drawn at half its size", 16, 32, 1, 2},
      {"squeezed on one axis only: the larger step counts", 32, 32, 0.5f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mat4 toClip = kOrtho * Mat4::Scale({1, c.stretchY, 1});
    EXPECT_NEAR(LargestTexelStep(toClip, {100, 100}, Quad(c.side), 0, {c.texels, c.texels}), c.expected, 1e-4f);
  }
  // Tiling counts as more texels: a picture repeated twice across its quad is drawn at half size.
  EXPECT_NEAR(LargestTexelStep(kOrtho, {100, 100}, Quad(32), 0, {64, 64}), 2, 1e-4f);
}

TEST(GfxSamplingTest, UnmeasurableDrawsReadAsInfinitelyFine) {
  const float inf = std::numeric_limits<float>::infinity();
  const Mat4 perspective =
      Mat4::Perspective(1.0f, 1.0f, 0.1f, 100.0f) * Mat4::TRS({0, 0, -5}, Quat::AngleAxis(35, {1, 0, 0}), {1, 1, 1});
  EXPECT_EQ(LargestTexelStep(perspective, {100, 100}, Quad(2), 0, {32, 32}), inf) << "a tilted perspective quad";

  Mesh past = Quad(32);
  past.SetTriangles({0, 2, 7});
  EXPECT_EQ(LargestTexelStep(kOrtho, {100, 100}, past, 0, {32, 32}), inf) << "an index past the vertices";
  EXPECT_EQ(LargestTexelStep(kOrtho, {100, 100}, Quad(32), 1, {32, 32}), inf) << "a submesh it does not have";

  Mesh many = Quad(32);
  std::vector<std::uint32_t> indices;
  for (std::size_t i = 0; i <= engine::gfx::kMeasuredTrianglesAtMost; ++i) indices.insert(indices.end(), {0, 2, 1});
  many.SetTriangles(indices);
  EXPECT_EQ(LargestTexelStep(kOrtho, {100, 100}, many, 0, {32, 32}), inf) << "more triangles than are measured";

  // A triangle of no area draws nothing and asks nothing.
  Mesh flat = Quad(32);
  flat.SetTriangles({0, 0, 1});
  EXPECT_EQ(LargestTexelStep(kOrtho, {100, 100}, flat, 0, {32, 32}), 0);
}

}  // namespace
}  // namespace crux::testing
