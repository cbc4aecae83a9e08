#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/Math.h"
#include "effects/ExtrudedMesh.h"

namespace crux {
namespace {

const std::vector<OutlinePoint> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

std::vector<OutlinePoint> Reversed(std::vector<OutlinePoint> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

std::vector<OutlinePoint> Lumpy(int count) {
  std::vector<OutlinePoint> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * std::numbers::pi * i / count;
    const double r = 2.0 + 0.6 * std::sin(5.0 * a) + ((i % 4 == 1) ? -0.7 : 0.0);
    points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return points;
}

Vec3 FaceNormal(const ExtrudedMesh& m, std::size_t k) {
  const Vec3 a = m.vertices[m.indices[k]], b = m.vertices[m.indices[k + 1]], c = m.vertices[m.indices[k + 2]];
  return Cross(b - a, c - a);
}

enum class Part { Front, Back, Side };

Part PartOf(const ExtrudedMesh& m, std::size_t k, float front, float back) {
  int atFront = 0, atBack = 0;
  for (std::size_t i = k; i < k + 3; ++i) {
    const float z = m.vertices[m.indices[i]].z;
    atFront += z == front;
    atBack += z == back;
  }
  return atFront == 3 ? Part::Front : atBack == 3 ? Part::Back : Part::Side;
}

// +1 when every triangle of the part faces into the prism, -1 when every one faces out, 0 when
// they disagree. Into the prism means toward +z on the front cap, toward -z on the back cap and,
// on the square's sides, toward the square's middle.
int Facing(const ExtrudedMesh& m, Part part, float front, float back) {
  int in = 0, out = 0;
  for (std::size_t k = 0; k < m.indices.size(); k += 3) {
    if (PartOf(m, k, front, back) != part) continue;
    const Vec3 n = FaceNormal(m, k);
    float towardInside = 0.0f;
    if (part == Part::Front) towardInside = n.z;
    if (part == Part::Back) towardInside = -n.z;
    if (part == Part::Side) {
      const Vec3 a = m.vertices[m.indices[k]], b = m.vertices[m.indices[k + 1]], c = m.vertices[m.indices[k + 2]];
      const Vec3 mid = (a + b + c) * (1.0f / 3.0f);
      towardInside = Dot(n, Vec3{0.5f - mid.x, 0.5f - mid.y, 0.0f});
    }
    (towardInside > 0 ? in : out)++;
  }
  if (out == 0 && in > 0) return 1;
  if (in == 0 && out > 0) return -1;
  return 0;
}

TEST(ExtrudedMesh, SquareGivesEightVerticesAndTwelveTriangles) {
  const ExtrudedMesh m = CreateMesh(kSquare, -5.0f, 5.0f);
  ASSERT_EQ(m.vertices.size(), 8u);
  ASSERT_EQ(m.indices.size(), 36u);
  ASSERT_EQ(m.normals.size(), 8u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.vertices[i], (Vec3{kSquare[i].x, kSquare[i].y, -5.0f}));
    EXPECT_EQ(m.vertices[i + 4], (Vec3{kSquare[i].x, kSquare[i].y, 5.0f}));
  }
  int front = 0, back = 0, side = 0;
  for (std::size_t k = 0; k < 36; k += 3) {
    const Part p = PartOf(m, k, -5.0f, 5.0f);
    (p == Part::Front ? front : p == Part::Back ? back : side)++;
  }
  EXPECT_EQ(front, 2);
  EXPECT_EQ(back, 2);
  EXPECT_EQ(side, 8);
  EXPECT_EQ(m.bounds.min, (Vec3{0, 0, -5}));
  EXPECT_EQ(m.bounds.max, (Vec3{1, 1, 5}));
  EXPECT_EQ(m.bounds.Center(), (Vec3{0.5f, 0.5f, 0}));
  EXPECT_EQ(m.bounds.Size(), (Vec3{1, 1, 10}));
}

TEST(ExtrudedMesh, BlocksComeOutInReverseWithEveryTriangleFlipped) {
  // Undo the final reversal and the three blocks must read front cap, back cap, sides.
  const std::vector<OutlinePoint> poly = Lumpy(12);
  const std::size_t n = poly.size();
  const std::vector<int> tri = Triangulate(poly);
  const ExtrudedMesh m = CreateMesh(poly, -1.0f, 2.0f);
  ASSERT_EQ(m.indices.size(), 6 * n + 2 * tri.size());
  std::vector<int> built(m.indices.rbegin(), m.indices.rend());
  std::vector<int> expected = tri;
  for (std::size_t k = 0; k < tri.size(); k += 3) {
    expected.insert(expected.end(), {tri[k + 2] + int(n), tri[k + 1] + int(n), tri[k] + int(n)});
  }
  for (int i = 0; i < int(n); ++i) {
    const int j = (i + 1) % int(n);
    expected.insert(expected.end(), {i, j, i + int(n), j, j + int(n), i + int(n)});
  }
  EXPECT_EQ(built, expected);
}

TEST(ExtrudedMesh, DepthsThatCrossZeroAreHeldAtZero) {
  const ExtrudedMesh flat = CreateMesh(kSquare, 3.0f, -2.0f);
  for (const Vec3& v : flat.vertices) EXPECT_EQ(v.z, 0.0f);
  EXPECT_EQ(flat.bounds.Size().z, 0.0f);

  const ExtrudedMesh halfFlat = CreateMesh(kSquare, 1.0f, 4.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(halfFlat.vertices[i].z, 0.0f);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(halfFlat.vertices[i].z, 4.0f);
}

TEST(ExtrudedMesh, WindingOfTheOutlineTurnsTheSidesButNotTheCaps) {
  const ExtrudedMesh ccw = CreateMesh(kSquare, -1.0f, 1.0f);
  const ExtrudedMesh cw = CreateMesh(Reversed(kSquare), -1.0f, 1.0f);
  // Front caps look counter-clockwise from the camera, so both caps face into the prism.
  EXPECT_EQ(Facing(ccw, Part::Front, -1, 1), 1);
  EXPECT_EQ(Facing(ccw, Part::Back, -1, 1), 1);
  EXPECT_EQ(Facing(cw, Part::Front, -1, 1), 1);
  EXPECT_EQ(Facing(cw, Part::Back, -1, 1), 1);
  EXPECT_EQ(Facing(ccw, Part::Side, -1, 1), 1);
  EXPECT_EQ(Facing(cw, Part::Side, -1, 1), -1);
}

TEST(ExtrudedMesh, CounterClockwiseOutlineGivesAClosedConsistentPrism) {
  // Every edge is used once in each direction: no holes, no triangle turned against its
  // neighbours.
  const ExtrudedMesh m = CreateMesh(Lumpy(40), -5.0f, 5.0f);
  std::map<std::pair<int, int>, int> edges;
  for (std::size_t k = 0; k < m.indices.size(); k += 3) {
    for (int e = 0; e < 3; ++e) edges[{m.indices[k + e], m.indices[k + (e + 1) % 3]}]++;
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
  }
  // The normals, like the triangles, point into the prism.
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    EXPECT_NEAR(Length(m.normals[i]), 1.0f, 1e-5f);
    const Vec3 v = m.vertices[i];
    EXPECT_GT(m.normals[i].z * (v.z < 0 ? 1.0f : -1.0f), 0.0f) << i;
  }
}

TEST(ExtrudedMesh, OutlinesTooShortForACapStillGetSidesAndNoStrayIndex) {
  const ExtrudedMesh none = CreateMesh({}, -5.0f, 5.0f);
  EXPECT_TRUE(none.vertices.empty());
  EXPECT_TRUE(none.indices.empty());
  EXPECT_EQ(none.bounds.Size(), Vec3{});
  for (std::size_t n : {1u, 2u}) {
    const std::vector<OutlinePoint> poly(kSquare.begin(), kSquare.begin() + n);
    const ExtrudedMesh m = CreateMesh(poly, -5.0f, 5.0f);
    EXPECT_EQ(m.vertices.size(), 2 * n);
    EXPECT_EQ(m.indices.size(), 6 * n);
    for (int i : m.indices) EXPECT_LT(std::size_t(i), 2 * n);
  }
  // A bow-tie cannot be clipped; the sides are still there for every edge.
  const std::vector<OutlinePoint> bowTie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  const ExtrudedMesh m = CreateMesh(bowTie, -5.0f, 5.0f);
  EXPECT_GE(m.indices.size(), 24u);
  for (int i : m.indices) EXPECT_LT(std::size_t(i), 8u);
}

TEST(ExtrudedMesh, NormalsAreAreaWeightedPerVertex) {
  // Vertex 0 is shared by a triangle of area 2 facing -z and one of area 1 facing -y.
  const std::vector<Vec3> v = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, 2}, {1, 0, 0}};
  const std::vector<int> idx = {0, 1, 2, 0, 4, 3};
  const std::vector<Vec3> n = ComputeNormals(v, idx);
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[1], (Vec3{0, 0, -1}));
  EXPECT_EQ(n[3], (Vec3{0, -1, 0}));
  const float s = 1.0f / std::sqrt(5.0f);
  EXPECT_NEAR(n[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(n[0].y, -s, 1e-6f);
  EXPECT_NEAR(n[0].z, -2.0f * s, 1e-6f);
  // A vertex used by no triangle, or only by ones of no area, has no direction.
  const std::vector<Vec3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 5, 5}};
  const std::vector<int> sliver = {0, 1, 2};
  for (const Vec3& z : ComputeNormals(line, sliver)) EXPECT_EQ(z, Vec3{});

  const std::vector<int> stray = {0, 1, 9};
  EXPECT_THROW(ComputeNormals(line, stray), std::logic_error);
}

}  // namespace
}  // namespace crux
