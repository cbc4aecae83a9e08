#include <gtest/gtest.h>

#include "rock/Procedural.h"

namespace crux::testing {
namespace {

using namespace crux::gfx;
using namespace crux::procedural;

// The share of triangles whose winding (clockwise from the camera, cross(b - a, c - a) out of
// the surface) agrees with `outwards` at their centre.
template <typename Outwards>
double FacingOut(const Mesh& mesh, Outwards outwards) {
  const auto tris = mesh.AllTriangles();
  int agree = 0, total = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec3 a = mesh.vertices[tris[i]], b = mesh.vertices[tris[i + 1]], c = mesh.vertices[tris[i + 2]];
    Vec3 n = Cross(b - a, c - a);
    if (Length(n) < 1e-9f) continue;  // the poles' slivers have no side
    ++total;
    agree += Dot(n, outwards((a + b + c) * (1.0f / 3))) > 0;
  }
  return total ? static_cast<double>(agree) / total : 0;
}

TEST(GfxProceduralTest, RockFaceFacesTheCameraWithTheTrianglesAsked) {
  Mesh rock = BuildRockFace({.columns = 36, .rows = 70});
  EXPECT_EQ(rock.Triangles().size(), 36u * 70 * 6);
  EXPECT_EQ(rock.vertices.size(), 37u * 71);
  ASSERT_EQ(rock.normals.size(), rock.vertices.size());
  EXPECT_EQ(FacingOut(rock, [](Vec3) { return Vec3{0, 0, -1}; }), 1.0) << "every triangle is a front face";
  for (const Vec3& n : rock.normals) EXPECT_LT(n.z, 0);
  // The same seed gives the same rock.
  EXPECT_EQ(BuildRockFace({.seed = 3}).vertices[500].z, BuildRockFace({.seed = 3}).vertices[500].z);
  EXPECT_NE(BuildRockFace({.seed = 3}).vertices[500].z, BuildRockFace({.seed = 4}).vertices[500].z);
}

TEST(GfxProceduralTest, CapsuleAndBodyFaceOutwards) {
  Mesh capsule = BuildCapsule(0.5f, 1, 12, 8, {});
  EXPECT_EQ(FacingOut(capsule, [](Vec3 p) { return p - Vec3{0, std::clamp(p.y, -1.0f, 1.0f), 0}; }), 1.0);
  ClimberBody body = BuildClimberBody();
  EXPECT_EQ(body.restPose.size(), static_cast<std::size_t>(kBodyPartCount));
  EXPECT_EQ(body.mesh.bindposes.size(), static_cast<std::size_t>(kBodyPartCount));
  ASSERT_EQ(body.mesh.boneWeights.size(), body.mesh.vertices.size());
  // In the rest pose the skin matrices are identities: the body stands as built, whether its
  // bones come as matrices or as objects' positions and rotations.
  ASSERT_EQ(body.restParts.size(), static_cast<std::size_t>(kBodyPartCount));
  std::vector<Mat4> fromParts;
  for (const PartPose& part : body.restParts) fromParts.push_back(Mat4::TRS(part.position, part.rotation, {1, 1, 1}));
  for (const std::vector<Mat4>& pose : {body.restPose, fromParts}) {
    std::vector<Mat4> skin;
    SkinMatrices(pose, body.mesh.bindposes, skin);
    for (const Mat4& m : skin)
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], Mat4{}.m[i], 1e-5f);
  }
}

TEST(GfxProceduralTest, RockTextureTilesSeamlessly) {
  Image t = BuildRockTexture(64, 5);
  ASSERT_EQ(t.rgba.size(), 64u * 64 * 4);
  // Across the wrap the grain changes no more than between neighbours inside.
  int seam = 0, inside = 0;
  for (int y = 0; y < 64; ++y) {
    seam = std::max(seam, std::abs(t.Pixel(63, y)[0] - t.Pixel(0, y)[0]));
    inside = std::max(inside, std::abs(t.Pixel(31, y)[0] - t.Pixel(32, y)[0]));
  }
  EXPECT_LE(seam, inside + 8);
}

}  // namespace
}  // namespace crux::testing
