// The wall behind the holds and the things drawn on it: its picture repeats both ways without a
// seam, its chipped edges never leave a piece hanging in the sky, and the shade and covers of the
// pieces land where they belong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "platform/Files.h"

#include "rock/RockMeshes.h"
#include "rock/RockWall.h"

namespace crux {
namespace {

using rockmesh::WallShape;

// Mean difference of two rows (or two columns) of an image, over its colour channels.
double Difference(const gfx::Image& image, bool rows, int a, int b) {
  double sum = 0;
  const int n = rows ? image.width : image.height;
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < 3; ++c)
      sum += std::abs(rows ? image.Pixel(k, a)[c] - image.Pixel(k, b)[c] : image.Pixel(a, k)[c] - image.Pixel(b, k)[c]);
  return sum / (n * 3);
}

// Upward along the wall, and across as the ground wears it side by side: where the picture meets
// its next repeat, the two lines differ no more than the most different neighbours inside it (a
// crack may run along the seam, as anywhere).
TEST(RockWall, ThePictureRepeatsUpwardAndAcrossWithoutASeam) {
  for (float strata : {0.0f, 2.2f}) {
    SCOPED_TRACE(strata);
    RockPalette palette;
    palette.face = {0.7f, 0.6f, 0.5f, 1};
    palette.faceDark = {0.3f, 0.25f, 0.2f, 1};
    palette.moss = {0.3f, 0.6f, 0.2f, 1};
    palette.strata = strata;
    const rockmesh::WallPictures pictures = rockmesh::PaintWall(palette, 6, 8, 96, 128, true);
    ASSERT_EQ(pictures.plain.height, 128);
    ASSERT_EQ(pictures.snowy.height, 128);
    for (const gfx::Image* image : {&pictures.plain, &pictures.snowy})
      for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "upward" : "across");
        const int n = rows ? image->height : image->width;
        double most = 0;
        for (int k = 1; k < n; ++k) most = std::max(most, Difference(*image, rows, k - 1, k));
        EXPECT_LE(Difference(*image, rows, 0, n - 1), most);
      }
  }
}

TEST(RockWall, NoPieceHangsOverTheWallsEdge) {
  // Pieces out at the sides, where the edge is chipped, and one at the summit.
  RockDef rock;
  rock.height = 30;
  rock.palette.faceWidth = 5.2f;
  rock.palette.grainSeed = 3;
  auto box = [](float x0, float y0, float x1, float y1) {
    return RockPiece{.kind = PieceKind::Hold, .points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  };
  for (int i = 0; i < 25; ++i) {
    const float y = 1.0f + static_cast<float>(i);
    rock.pieces.push_back(box(-2.7f, y, -2.3f, y + 0.3f));
    rock.pieces.push_back(box(2.3f, y + 0.5f, 2.75f, y + 0.8f));
  }
  rock.pieces.push_back(box(-0.6f, 29.3f, 0.6f, 29.7f));
  const float foot = -3;
  const gfx::Mesh wall = rockmesh::Wall(rock, foot);
  const WallShape shape(wall, foot);
  for (const RockPiece& p : rock.pieces) {
    // The summit stands on the crest; the pieces at the sides lie wholly on the wall.
    if (p.Top() > 29) {
      EXPECT_GT(shape.Inside(0, p.Bottom()), 0);
      continue;
    }
    for (OutlinePoint q : p.points) EXPECT_GT(shape.Inside(q.x, q.y), 0) << q.x << ", " << q.y;
  }
  EXPECT_GT(shape.Inside(0, 10), 2) << "the middle of the wall";
  EXPECT_LT(shape.Inside(3.5f, 10), 0) << "beside it";
  EXPECT_LT(shape.Inside(0, 31), 0) << "over the summit";
  EXPECT_LT(shape.Inside(0, foot - 1), 0) << "under its foot";
}

TEST(RockWall, ShadeBesideTheWallFadesOut) {
  const RockPiece piece{.kind = PieceKind::Hold, .points = {{-0.3f, 0}, {0.3f, 0}, {0.3f, 0.3f}, {-0.3f, 0.3f}}};
  // A wall that ends at x = 0: the left half of the shade falls on the sky.
  const gfx::Mesh shade = rockmesh::Shadow(piece, [](float x, float) { return x; });
  for (std::size_t i = 0; i < shade.vertices.size(); ++i)
    if (shade.vertices[i].x <= 0) {
      EXPECT_EQ(shade.colors[i].a, 0) << i;
    }
  float darkest = 0;
  for (const gfx::Color& c : shade.colors) darkest = std::max(darkest, c.a);
  EXPECT_GT(darkest, 0.3f) << "and darkens the wall";
}

// Signed area in the picture's plane: the sign tells which way a triangle turns for the camera.
float Winding(const gfx::Mesh& m, std::size_t t) {
  const auto& tri = m.Triangles();
  const Vec3 a = m.vertices[tri[t]], b = m.vertices[tri[t + 1]], c = m.vertices[tri[t + 2]];
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Moss and snow lie on the hold's face and take its light: they must turn the same way as the
// face, or the light would see their back and draw them dark.
TEST(RockWall, CoversTurnToTheCameraAsTheFaceDoes) {
  const RockPiece ledge{.kind = PieceKind::Ledge,
                        .points = {{-1, 0}, {1, 0}, {1.2f, 0.3f}, {0.4f, 0.45f}, {-1.1f, 0.35f}}};
  const gfx::Mesh face = rockmesh::Piece(ledge, RockPalette{}, 1);
  const gfx::Mesh cover = rockmesh::TopCover(ledge, {1, 1, 1, 1}, 0.1f);
  ASSERT_FALSE(cover.Triangles().empty());
  const float faceTurn = Winding(face, 0);
  ASSERT_NE(faceTurn, 0);
  for (std::size_t t = 0; t + 2 < cover.Triangles().size(); t += 3)
    EXPECT_GT(Winding(cover, t) * faceTurn, 0) << "triangle " << t / 3;
}

}  // namespace
}  // namespace crux

namespace crux {
namespace {

std::vector<std::string> KeptWalls(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("wall-")) out.push_back(entry.path().string());
  return out;
}

// The first start paints the wall and keeps it; later ones read back the very same pictures;
// a damaged keep is painted again and replaced; another palette is another picture.
TEST(RockWall, AKeptWallIsThePaintedOneAndADamagedKeepIsPaintedAgain) {
  testing::TempDataDir dir;
  RockPalette palette;
  palette.snowLine = 2;
  const rockmesh::WallPictures painted = rockmesh::PaintWall(palette, 6, 8, 64, 96, true);
  const rockmesh::WallPictures first = rockmesh::KeptWall(palette, 6, 8, 64, 96, true);
  EXPECT_EQ(first.plain.rgba, painted.plain.rgba);
  EXPECT_EQ(first.snowy.rgba, painted.snowy.rgba);
  ASSERT_EQ(KeptWalls(dir.path()).size(), 2u);

  for (const std::string& kept : KeptWalls(dir.path())) {
    const std::vector<std::uint8_t> bytes = files::ReadAll(kept).value();
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 3));
    ASSERT_TRUE(files::WriteAtomic(kept, cut));
    testing::LogCapture log;
    const rockmesh::WallPictures again = rockmesh::KeptWall(palette, 6, 8, 64, 96, true);
    EXPECT_EQ(again.plain.rgba, painted.plain.rgba);
    EXPECT_EQ(again.snowy.rgba, painted.snowy.rgba);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(files::ReadAll(kept).value(), bytes) << "the keep is replaced";
  }

  palette.face.r += 0.1f;
  const rockmesh::WallPictures unkept = rockmesh::KeptWall(palette, 6, 8, 64, 96, false, false);
  EXPECT_EQ(KeptWalls(dir.path()).size(), 2u) << "painted for once only";
  const rockmesh::WallPictures other = rockmesh::KeptWall(palette, 6, 8, 64, 96, false);
  EXPECT_NE(other.plain.rgba, painted.plain.rgba);
  EXPECT_EQ(other.plain.rgba, unkept.plain.rgba);
  EXPECT_TRUE(other.snowy.Empty());
  EXPECT_EQ(KeptWalls(dir.path()).size(), 3u);
}

}  // namespace
}  // namespace crux
