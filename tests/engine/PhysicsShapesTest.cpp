#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "PhysicsTestUtil.h"
#include "common/Polygon.h"
#include "engine/physics/Outline.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestRagdoll.h"

namespace crux::physics {
namespace {

using testing::SecondsToSteps;
using testing::Steps;

double SignedArea2(const std::vector<Vec2>& p, const std::vector<std::uint32_t>& tri, std::size_t t) {
  const Vec2 a = p[tri[t]], b = p[tri[t + 1]], c = p[tri[t + 2]];
  return (double{b.x} - a.x) * (double{c.y} - a.y) - (double{b.y} - a.y) * (double{c.x} - a.x);
}

TEST(PhysicsOutlineTest, TriangulatesSimpleOutlinesOfEitherWinding) {
  const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  for (std::vector<Vec2> outline : {square, lShape, TestRockOutline()}) {
    for (const bool reversed : {false, true}) {
      if (reversed) std::reverse(outline.begin(), outline.end());
      const std::vector<std::uint32_t> tri = TriangulateOutline(outline);
      ASSERT_EQ(tri.size(), (outline.size() - 2) * 3);
      double area = 0;
      for (std::size_t t = 0; t < tri.size(); t += 3) {
        EXPECT_GT(SignedArea2(outline, tri, t), 0) << "counter-clockwise";
        area += SignedArea2(outline, tri, t) / 2;
      }
      double outlineArea = 0;
      for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        outlineArea += (double{a.x} * b.y - double{b.x} * a.y) / 2;
      }
      EXPECT_NEAR(area, std::abs(outlineArea), 1e-5) << "the triangles cover the outline exactly";
    }
  }
  EXPECT_TRUE(TriangulateOutline({{0, 0}, {1, 0}}).empty());
  // Collinear points leave no ear: what was found so far, never a crash.
  EXPECT_TRUE(TriangulateOutline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).empty());
}

// The physics keeps the shared triangulation's triangles and only turns them counter-clockwise:
// a finished list is reversed back into the order it was clipped in, an unfinished one is already
// in that order and must be left alone.
TEST(PhysicsOutlineTest, TrianglesAreTheSharedOnesAsTheyWereClipped) {
  struct Case {
    std::vector<Vec2> outline;
    bool finished;
  };
  const Case cases[] = {
      {TestRockOutline(), true},
      {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true},
      {{{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, true},
      // The repeated corner leaves a last corner of no area.
      {{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, false},
  };
  for (const Case& c : cases) {
    const std::vector<int> shared = Triangulate(c.outline);
    const std::vector<std::uint32_t> tri = TriangulateOutline(c.outline);
    ASSERT_FALSE(shared.empty());
    ASSERT_EQ(shared.size() == 3 * (c.outline.size() - 2), c.finished);
    std::vector<std::uint32_t> expected(shared.begin(), shared.end());
    if (c.finished) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(tri, expected);
    for (std::size_t t = 0; t < tri.size(); t += 3) EXPECT_GT(SignedArea2(c.outline, tri, t), 0) << t / 3;
  }
}

TEST(PhysicsOutlineTest, ExtrudesIntoAClosedPrism) {
  const ExtrudedMesh mesh = ExtrudeOutline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -5, 5);
  EXPECT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(mesh.indices.size(), 36u);
  // Closed: every edge is shared by exactly two triangles.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = mesh.indices[t + k], b = mesh.indices[t + (k + 1) % 3];
      edges.emplace_back(std::min(a, b), std::max(a, b));
    }
  }
  std::sort(edges.begin(), edges.end());
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t j = i;
    while (j < edges.size() && edges[j] == edges[i]) ++j;
    EXPECT_EQ(j - i, 2u) << edges[i].first << "-" << edges[i].second;
    i = j;
  }
}

TEST(PhysicsOutlineTest, ExtrudedRockStopsAFallingBox) {
  for (const OutlineCollider kind : {OutlineCollider::ConvexPieces, OutlineCollider::TriangleMesh}) {
    PhysicsWorld world;
    BuildTestRock(world, kind);
    // Over the middle of the rock's top, which slopes from (-1, 0.5) up to (1, 1); held upright
    // so that it lands flat and stays.
    const BodyId box = world.CreateBody(
        {.shapes = {{.shape = BoxShape{{0.1f, 0.1f, 0.1f}}}}, .position = {0, 3, 0}, .freeze = kFreezeRotation});
    Steps(world, SecondsToSteps(2));
    EXPECT_NEAR(world.Position(box).x, 0, 0.05f);
    EXPECT_NEAR(world.Position(box).y, 0.75f + 0.1f / std::cos(std::atan(0.25f)) + 0.025f, 0.03f)
        << static_cast<int>(kind);
    EXPECT_LT(Length(world.Velocity(box)), 0.5f);
  }
}

// A hand-sized sphere shot at the rock: convex pieces hold it at a fall's speeds where a
// one-sided mesh lets it through; sweeping the limb holds it on either.
TEST(PhysicsOutlineTest, FastLimbDoesNotTunnelIntoTheRock) {
  struct Case {
    OutlineCollider kind;
    bool swept;
    float speed;
  };
  const Case cases[] = {{OutlineCollider::ConvexPieces, false, 20},
                        {OutlineCollider::ConvexPieces, true, 80},
                        {OutlineCollider::TriangleMesh, true, 80}};
  for (const Case& c : cases) {
    for (int a = -3; a <= 3; ++a) {
      PhysicsWorld world;
      BuildTestRock(world, c.kind);
      const float angle = 20.0f * a * kDegToRad;
      const Vec3 dir{std::sin(angle), -std::cos(angle), 0};
      const BodyId hand = world.CreateBody({.shapes = {{.shape = SphereShape{0.05f}}},
                                            .position = {-0.6f * dir.x, 2.2f, 0},
                                            .velocity = dir * c.speed,
                                            .continuousCollision = c.swept});
      Steps(world, SecondsToSteps(0.5f));
      // The rock's top over x = 0 is at 0.75; a hand that got in stays below it.
      const Vec3 p = world.Position(hand);
      const bool inside = std::abs(p.x) < 2.9f && p.y < 0.5f + 0.25f * (p.x + 1) - 0.02f && p.y > -1.5f;
      EXPECT_FALSE(inside) << "kind " << static_cast<int>(c.kind) << " swept " << c.swept << " speed " << c.speed
                           << " angle " << 20 * a << " at " << p.x << ", " << p.y;
    }
  }
}

TEST(PhysicsShapesTest, CompoundAndCapsuleAxesCollideWhereTheyAre) {
  struct Case {
    Shape shape;
    float restingCentre;
  };
  const Case cases[] = {
      {CapsuleShape{0.1f, 1.0f, Axis::Y}, 0.5f},  // standing on a cap
      {CapsuleShape{0.1f, 1.0f, Axis::X}, 0.1f},  // lying
      {CapsuleShape{0.1f, 1.0f, Axis::Z}, 0.1f},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    testing::Ground(world);
    const BodyId body =
        world.CreateBody({.shapes = {{.shape = c.shape}}, .position = {0, 1.5f, 0}, .freeze = kFreezeRotation});
    Steps(world, SecondsToSteps(1.5f));
    EXPECT_NEAR(world.Position(body).y, c.restingCentre, 0.02f);
  }
  // A dumbbell: two spheres away from the body's centre hold it up by their own size.
  PhysicsWorld world;
  testing::Ground(world);
  const BodyId bell = world.CreateBody({.shapes = {{.shape = SphereShape{0.2f}, .center = {-0.5f, 0, 0}},
                                                   {.shape = SphereShape{0.2f}, .center = {0.5f, 0, 0}}},
                                        .position = {0, 1, 0}});
  Steps(world, SecondsToSteps(1.5f));
  EXPECT_NEAR(world.Position(bell).y, 0.2f, 0.02f);
}

TEST(PhysicsShapesTest, MeshColliderFromVerticesAndIndicesSkipsBadTriangles) {
  crux::testing::LogCapture log;
  PhysicsWorld world;
  // A 4 × 4 floor of two triangles, plus one triangle naming a vertex that does not exist.
  const BodyId floor =
      world.CreateBody({.type = BodyType::Dynamic,
                        .shapes = {{.shape = MeshShape{.vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                                                       .indices = {0, 1, 2, 0, 2, 3, 0, 1, 9}}}},
                        .layer = kRockLayer});
  EXPECT_EQ(world.Type(floor), BodyType::Kinematic) << "a mesh cannot move freely";
  EXPECT_EQ(log.lines.size(), 2u);
  const BodyId box = testing::Box(world, {0, 1, 0});
  Steps(world, SecondsToSteps(1));
  EXPECT_NEAR(world.Position(box).y, 0.1f, 0.02f);
  EXPECT_EQ(world.Position(floor), (Vec3{})) << "kinematic: the box does not push it";

  const BodyId empty = world.CreateBody(
      {.type = BodyType::Static, .shapes = {{.shape = MeshShape{.vertices = {}, .indices = {0, 1, 2}}}}});
  EXPECT_TRUE(world.IsValid(empty)) << "no triangles at all gives a collider that touches nothing";
}

}  // namespace
}  // namespace crux::physics
