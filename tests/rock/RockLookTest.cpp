// The look of the places along a climb: a band's stone, the light and sky by height, the shadow
// under a roof and down a gap, and the wall broken open where the chimney's far side is.

#include <gtest/gtest.h>

#include "rock/RockLook.h"
#include "rock/RockWall.h"

namespace crux {
namespace {

// A straight chimney 1.2 m wide, walls of boxes either side, with a band, two light stops, a
// roof, a gap and an opening.
RockDef Chimney() {
  RockDef rock;
  rock.height = 30;
  rock.palette.rock = {0.8f, 0.5f, 0.3f, 1};
  rock.palette.rockDark = {0.5f, 0.3f, 0.2f, 1};
  rock.palette.faceWidth = 5.9f;
  rock.sky = {{0.3f, 0.5f, 0.8f, 1}, {0.9f, 0.9f, 0.9f, 1}};
  for (float y = 0.25f; y < 28; y += 2.0f)
    for (float side : {-1.0f, 1.0f}) {
      const float in = side * 0.6f, out = side * 2.4f;
      rock.pieces.push_back(
          {.kind = PieceKind::Crack, .points = {{std::min(in, out), y}, {std::max(in, out), y}, {std::max(in, out), y + 1.9f}, {std::min(in, out), y + 1.9f}}});
    }
  rock.bands = {{.from = 4, .to = 6, .rock = {0.9f, 0.9f, 0.85f, 1}, .rockDark = {0.6f, 0.6f, 0.55f, 1}}};
  rock.light = {{.y = 0, .tint = {0.6f, 0.7f, 1, 1}, .top = {0.2f, 0.3f, 0.6f, 1}, .horizon = {0.7f, 0.7f, 0.8f, 1}},
                {.y = 20, .tint = {1, 0.8f, 0.6f, 1}, .top = {0.3f, 0.3f, 0.5f, 1}, .horizon = {1, 0.6f, 0.4f, 1}}};
  rock.sections = {{.kind = SectionKind::Chimney, .from = 0, .to = 8},
                   {.kind = SectionKind::Roof, .from = 8, .to = 12, .side = 1},
                   {.kind = SectionKind::Gap, .from = 12, .to = 16},
                   {.kind = SectionKind::Slab, .from = 16, .to = 30},
                   {.kind = SectionKind::Open, .from = 18, .to = 22}};
  return rock;
}

TEST(RockLook, EachHeightHasItsStoneLightShadeAndSky) {
  const RockDef rock = Chimney();
  EXPECT_TRUE(rocklook::StoneAt(rock, 5).rock == rock.bands[0].rock) << "inside the band";
  EXPECT_TRUE(rocklook::StoneAt(rock, 2).rock == rock.palette.rock) << "below it";
  const gfx::Color edge = rocklook::StoneAt(rock, 4).rock;
  EXPECT_GT(edge.b, rock.palette.rock.b) << "its edge fades in";
  EXPECT_LT(edge.b, rock.bands[0].rock.b);
  const gfx::Color paler = rocklook::WallStoneTint(rock, 5);
  EXPECT_GT(paler.b, 1) << "the wall takes the band's paler stone";
  EXPECT_LE(paler.b, 1.25f);
  EXPECT_TRUE(rocklook::WallStoneTint(rock, 10) == (gfx::Color{1, 1, 1, 1}));

  struct Height {
    float y;
    gfx::Color tint, top;
  };
  const Height heights[] = {{-5, {0.6f, 0.7f, 1, 1}, {0.2f, 0.3f, 0.6f, 1}},
                            {10, {0.8f, 0.75f, 0.8f, 1}, {0.25f, 0.3f, 0.55f, 1}},
                            {40, {1, 0.8f, 0.6f, 1}, {0.3f, 0.3f, 0.5f, 1}}};
  for (const Height& h : heights) {
    const gfx::Color tint = rocklook::LightAt(rock, h.y), top = rocklook::SkyAt(rock, h.y).top;
    EXPECT_NEAR(tint.r, h.tint.r, 1e-4f) << h.y;
    EXPECT_NEAR(tint.b, h.tint.b, 1e-4f) << h.y;
    EXPECT_NEAR(top.r, h.top.r, 1e-4f) << h.y;
    EXPECT_NEAR(top.b, h.top.b, 1e-4f) << h.y;
  }
  RockDef plain = rock;
  plain.light.clear();
  EXPECT_TRUE(rocklook::LightAt(plain, 10) == (gfx::Color{1, 1, 1, 1}));
  EXPECT_TRUE(rocklook::SkyAt(plain, 10).top == rock.sky.top);

  EXPECT_GT(rocklook::ShadeAt(rock, 11.7f), 0.9f) << "just under the roof";
  EXPECT_EQ(rocklook::ShadeAt(rock, 13.5f), rocklook::ShadeAt(rock, 14)) << "the gap's depth";
  EXPECT_GT(rocklook::ShadeAt(rock, 14), 0.5f);
  EXPECT_EQ(rocklook::ShadeAt(rock, 4), 0) << "the open chimney";
  EXPECT_EQ(rocklook::ShadeAt(rock, 20), 0) << "the slab";
  ASSERT_TRUE(rocklook::SectionAt(rock, 20));
  EXPECT_EQ(rocklook::SectionAt(rock, 20)->kind, SectionKind::Slab) << "an opening is not a section";
  EXPECT_FALSE(rocklook::SectionAt(rock, 31));
  EXPECT_TRUE(rocklook::OpenAt(rock, 0, 20));
  EXPECT_FALSE(rocklook::OpenAt(rock, 0, 17));
}

// Where the far side opens, the wall has no triangles behind the chimney's air, and what is cast
// on the wall there fades out; behind the pieces and elsewhere the wall stands whole.
TEST(RockLook, TheWallOpensBehindTheChimneysAirOnly) {
  RockDef rock = Chimney();
  const float foot = -3;
  const gfx::Mesh open = rockmesh::Wall(rock, foot);
  rock.sections.pop_back();
  const gfx::Mesh closed = rockmesh::Wall(rock, foot);
  EXPECT_LT(open.Triangles().size(), closed.Triangles().size());
  const rockmesh::WallShape shape(open, foot), whole(closed, foot);
  EXPECT_LT(shape.Inside(0, 20), 0) << "the sky shows through the chimney";
  EXPECT_GT(whole.Inside(0, 20), 0);
  for (float x : {-1.5f, 1.5f}) EXPECT_GT(shape.Inside(x, 20), 0) << "behind the walls' pieces, x " << x;
  EXPECT_GT(shape.Inside(0, 16), 0) << "below the opening";
  EXPECT_GT(shape.Inside(0, 24), 0) << "above it";
  // Behind every piece the wall is drawn: no triangle is left out whose corners a piece covers.
  const auto& kept = open.Triangles();
  std::size_t cut = 0;
  for (std::size_t t = 0; t + 2 < closed.Triangles().size(); t += 3) {
    const auto& all = closed.Triangles();
    bool found = false;
    for (std::size_t k = 0; k + 2 < kept.size() && !found; k += 3)
      found = kept[k] == all[t] && kept[k + 1] == all[t + 1] && kept[k + 2] == all[t + 2];
    if (found) continue;
    ++cut;
    for (int c = 0; c < 3; ++c) {
      const Vec3 v = open.vertices[all[t + c]];
      EXPECT_LT(std::abs(v.x), 0.6f) << "a cut corner lies in the chimney's air, at " << v.x << ", " << v.y + foot;
    }
  }
  EXPECT_GT(cut, 0u);
}

}  // namespace
}  // namespace crux
