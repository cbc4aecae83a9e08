#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

namespace crux::testing {
namespace {

using namespace crux::gfx;
using engine::gfx::InkMap;
using engine::gfx::MapInk;
using engine::gfx::TrimmedQuad;

// A 32x32 picture, clear but for a 4x4 spot of ink with its top-left texel at (x, y).
InkMap Spot(int x, int y) {
  std::vector<std::uint8_t> rgba(32 * 32 * 4, 0);
  for (int dy = 0; dy < 4; ++dy)
    for (int dx = 0; dx < 4; ++dx) rgba[((y + dy) * 32 + x + dx) * 4 + 3] = 200;
  return MapInk(rgba, 32, 32);
}

Mesh UiQuad() {
  Mesh m = Quad(64);
  m.colors.assign(4, Color{1, 1, 1, 0.5f});
  return m;
}

TEST(GfxTrimTest, AQuadKeepsTheBlocksItsInkCanReachAndNoMore) {
  // The spot in the picture's top-left block: v runs from the foot, so it lies at v near 1.
  const InkMap ink = Spot(2, 2);
  ASSERT_FALSE(ink.Empty());
  EXPECT_TRUE(ink.Inked(0, 3));
  EXPECT_FALSE(ink.Inked(1, 3));
  EXPECT_FALSE(ink.Inked(0, 2));
  const std::optional<Mesh> cut = TrimmedQuad(UiQuad(), 0, ink);
  ASSERT_TRUE(cut);
  ASSERT_EQ(cut->Triangles(0).size(), 6u) << "one block, one quad";
  // The block's corner uvs and the matching corner of the 64-unit quad (2 units a texel).
  float u1 = 0, v0 = 1;
  for (const Vec2& t : cut->uv) u1 = std::max(u1, t.x), v0 = std::min(v0, t.y);
  EXPECT_FLOAT_EQ(u1, 0.25f);
  EXPECT_FLOAT_EQ(v0, 0.75f);
  for (std::size_t i = 0; i < cut->vertices.size(); ++i) {
    EXPECT_NEAR(cut->vertices[i].x, -32 + 64 * cut->uv[i].x, 1e-4f);
    EXPECT_NEAR(cut->vertices[i].y, -32 + 64 * cut->uv[i].y, 1e-4f);
    EXPECT_TRUE(cut->colors[i] == (Color{1, 1, 1, 0.5f}));
  }
  // Ink on a block's last texel reaches over the line: bilinear filtering reads one texel on.
  // Rows 20..23 from the top are 8..11 from the foot: block row 1, and row 0 across its line.
  const std::optional<Mesh> edge = TrimmedQuad(UiQuad(), 0, Spot(4, 20));
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->Triangles(0).size(), 12u) << "two rows of blocks, each a run of one";
  const std::optional<Mesh> across = TrimmedQuad(UiQuad(), 0, Spot(4, 11));
  ASSERT_TRUE(across);
  EXPECT_EQ(across->Triangles(0).size(), 6u) << "rows 17..20 from the foot, a texel clear of both lines";
}

// Every block within a texel of an inked texel is inked, and no other, whatever the picture's
// size (blocks cut short at the right and the top) and wherever the ink lies: on block lines, in
// corners, a lone texel, a full picture.
TEST(GfxTrimTest, EveryBlockWithinATexelOfInkIsInked) {
  const struct {
    int width, height;
    std::vector<std::pair<int, int>> ink;  // texels, x and y from the top
  } cases[] = {
      {37, 29, {{0, 0}}},
      {37, 29, {{36, 28}}},
      {37, 29, {{7, 8}, {8, 15}, {31, 16}, {32, 23}}},
      {8, 8, {{3, 3}}},
      {9, 17, {{8, 0}, {0, 16}}},
      {1, 1, {{0, 0}}},
      {40, 24, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4, 0);
    for (auto [x, y] : c.ink) rgba[(static_cast<std::size_t>(y) * c.width + x) * 4 + 3] = 1;
    const InkMap map = MapInk(rgba, c.width, c.height);
    ASSERT_EQ(map.columns, (c.width + 7) / 8);
    ASSERT_EQ(map.rows, (c.height + 7) / 8);
    for (int by = 0; by < map.rows; ++by)
      for (int bx = 0; bx < map.columns; ++bx) {
        bool near = false;
        for (auto [x, y] : c.ink) {
          const int foot = c.height - 1 - y;
          near = near || (x + 1 >= bx * 8 && x - 1 < bx * 8 + 8 && foot + 1 >= by * 8 && foot - 1 < by * 8 + 8);
        }
        EXPECT_EQ(map.Inked(bx, by), near) << bx << "," << by;
      }
  }
  std::vector<std::uint8_t> solid(37 * 29 * 4, 255);
  const InkMap full = MapInk(solid, 37, 29);
  EXPECT_TRUE(std::all_of(full.inked.begin(), full.inked.end(), [](std::uint8_t i) { return i != 0; }));
}

TEST(GfxTrimTest, WhatItCannotCutDrawsWhole) {
  const InkMap ink = Spot(2, 2);
  struct Case {
    const char* what;
    std::function<void(Mesh&)> change;
  };
  const Case cases[] = {
      {"a triangle", [](Mesh& m) { m.vertices.pop_back(), m.uv.pop_back(), m.colors.pop_back(), m.SetTriangles({0, 2, 1}); }},
      {"uvs past the picture", [](Mesh& m) { m.uv = {{0, 0}, {2, 0}, {2, 1}, {0, 1}}; }},
      {"a colour at each corner", [](Mesh& m) { m.colors[2] = {1, 0, 0, 1}; }},
      {"no parallelogram", [](Mesh& m) { m.vertices[2].x += 5; }},
      {"a triangle drawn twice", [](Mesh& m) { m.SetTriangles({0, 2, 1, 0, 2, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh m = UiQuad();
    c.change(m);
    EXPECT_FALSE(TrimmedQuad(m, 0, ink));
  }
  std::vector<std::uint8_t> solid(16 * 16 * 4, 255);
  EXPECT_FALSE(TrimmedQuad(UiQuad(), 0, MapInk(solid, 16, 16))) << "inked all over";
  const std::optional<Mesh> none = TrimmedQuad(UiQuad(), 0, MapInk(std::vector<std::uint8_t>(16 * 16 * 4, 0), 16, 16));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->Triangles(0).empty()) << "no ink, nothing to draw";
}

}  // namespace
}  // namespace crux::testing
