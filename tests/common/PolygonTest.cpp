/*
 * Checks the geometry that turns a 2D outline into triangles, convex pieces and extruded prisms.
 * Results refer to points by index, so the tests map indices back to coordinates and measure the
 * parts in double precision. SimpleOutlines() feeds both the triangulation and the convex-piece
 * tests, in both winding directions. The main invariant is area: the parts must add up to the
 * outline's own. Outlines that cross themselves or repeat points are held to looser bounds, such
 * as indices in range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "common/Polygon.h"

namespace crux {
namespace {

// Half the cross product of the edges from a, positive when a, b, c run counter-clockwise: (0,0),
// (2,0), (0,1) gives 0.5 * (2 * 1 - 0 * 0) = 1. Widening before the subtraction keeps the
// differences from being rounded to float.
double TriangleArea(Point2 a, Point2 b, Point2 c) {
  return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// Even-odd rule; good enough for the centroids of triangles, which never sit on the outline.
bool InsidePolygon(const std::vector<Point2>& poly, double x, double y) {
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing edge is tested too.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    // Comparing both ends with the same strict > counts a corner lying exactly at height y for one
    // side only, so two edges meeting there are not miscounted. A horizontal edge fails this first
    // test, which keeps the division away from zero.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// A rock-like outline: a lumpy loop around the origin with a few deep bays, counter-clockwise.
// Star-shaped around the origin, so it never crosses itself.
std::vector<Point2> RockOutline(int count) {
  std::vector<Point2> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * std::numbers::pi * i / count;
    // The radius cannot fall below 3.0 - 0.8 - 0.5 - 1.4 = 0.3. Staying positive while the angle
    // only grows is what keeps the outline star-shaped; larger lumps or bays could break that.
    // Every fifth point, from index 2 on, is pulled inward to make a bay.
    const double r = 3.0 + 0.8 * std::sin(3.0 * a) + 0.5 * std::cos(7.0 * a + 1.0) + ((i % 5 == 2) ? -1.4 : 0.0);
    points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return points;
}

std::vector<Point2> Reversed(std::vector<Point2> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

// A failed ASSERT leaves only this helper, not the test that called it, and needs the helper to
// return void.
void ExpectIndicesInRange(const std::vector<int>& tri, std::size_t n) {
  EXPECT_EQ(tri.size() % 3, 0u);
  for (int i : tri) {
    ASSERT_GE(i, 0);
    ASSERT_LT(static_cast<std::size_t>(i), n);
  }
}

struct SimpleCase {
  std::string name;
  std::vector<Point2> points;
};

// All outlines are listed counter-clockwise; the tests reverse them to get the other winding. The
// two notch cases are the same ring begun at different corners, so the result may not depend on
// where the list starts.
std::vector<SimpleCase> SimpleOutlines() {
  return {
      {"triangle", {{0, 0}, {2, 0}, {0, 1}}},
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"hexagon", {{2, 0}, {1, 1.7f}, {-1, 1.7f}, {-2, 0}, {-1, -1.7f}, {1, -1.7f}}},
      {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 4}, {0, 4}}},
      {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
      // Points along straight edges, corners included.
      {"collinear", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
      // The notch's tip lies exactly on the square's diagonals.
      {"notch on a diagonal", {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {2, 2}, {1, 4}, {0, 4}}},
      {"notch on a diagonal, turned", {{4, 0}, {4, 4}, {3, 4}, {2, 2}, {1, 4}, {0, 4}, {0, 0}}},
      {"rock40", RockOutline(40)},
      {"rock200", RockOutline(200)},
  };
}

TEST(Triangulate, SimpleOutlinesGiveNMinusTwoClockwiseTrianglesCoveringTheArea) {
  for (const SimpleCase& c : SimpleOutlines()) {
    for (bool flip : {false, true}) {
      const std::vector<Point2> poly = flip ? Reversed(c.points) : c.points;
      SCOPED_TRACE(c.name + (flip ? " clockwise" : " counter-clockwise"));
      const std::vector<int> tri = Triangulate(poly);
      ExpectIndicesInRange(tri, poly.size());
      // The L has 6 points, so it must give 4 triangles, or 12 indices.
      ASSERT_EQ(tri.size(), 3 * (poly.size() - 2));
      double sum = 0.0;
      for (std::size_t k = 0; k < tri.size(); k += 3) {
        const Point2 a = poly[tri[k]], b = poly[tri[k + 1]], c3 = poly[tri[k + 2]];
        const double area = TriangleArea(a, b, c3);
        // Triangles must come out clockwise whichever way the outline ran, so their signed area is
        // negative and is subtracted to build a positive sum. The sum alone could hide an overlap
        // that makes up for a gap; the centroid check narrows that down.
        EXPECT_LT(area, 0.0) << "triangle " << k / 3 << " is not clockwise";
        sum -= area;
        EXPECT_TRUE(InsidePolygon(poly, (double(a.x) + b.x + c3.x) / 3, (double(a.y) + b.y + c3.y) / 3))
            << "triangle " << k / 3 << " lies outside the outline";
      }
      EXPECT_NEAR(sum, std::abs(SignedArea(poly)), 1e-9 * std::max(1.0, sum));
    }
  }
}

TEST(Triangulate, SignedAreaIsPositiveCounterClockwise) {
  const std::vector<Point2> square = {{0, 0}, {2, 0}, {2, 3}, {0, 3}};
  EXPECT_DOUBLE_EQ(SignedArea(square), 6.0);
  EXPECT_DOUBLE_EQ(SignedArea(Reversed(square)), -6.0);
  EXPECT_EQ(SignedArea({}), 0.0);
}

TEST(Triangulate, FewerThanThreePointsGiveNothing) {
  EXPECT_TRUE(Triangulate({}).empty());
  const std::vector<Point2> one = {{1, 1}};
  EXPECT_TRUE(Triangulate(one).empty());
  const std::vector<Point2> two = {{0, 0}, {1, 1}};
  EXPECT_TRUE(Triangulate(two).empty());
}

TEST(Triangulate, AnOutlineThatCannotBeFinishedKeepsItsTrianglesAsClipped) {
  // The repeated corner leaves a last corner of no area: no ear is left, so the triangles found so
  // far come back as clipped, counter-clockwise, without the final reversal.
  const std::vector<Point2> poly = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<int> tri = Triangulate(poly);
  ExpectIndicesInRange(tri, poly.size());
  ASSERT_FALSE(tri.empty());
  // A complete result would have 3 * (5 - 2) = 9 indices. The triangle left out has no area, so
  // the sum below still reaches the full square, 1.
  EXPECT_LT(tri.size(), 3 * (poly.size() - 2));
  double sum = 0.0;
  for (std::size_t k = 0; k < tri.size(); k += 3) {
    const double area = TriangleArea(poly[tri[k]], poly[tri[k + 1]], poly[tri[k + 2]]);
    EXPECT_GT(area, 0.0);
    sum += area;
  }
  EXPECT_DOUBLE_EQ(sum, 1.0);
}

TEST(Triangulate, DegenerateOutlinesEndWithoutCrashOrStrayIndex) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Point2> samePoint(50, Point2{1, 1});
  std::vector<Point2> line;
  for (int i = 0; i < 30; ++i) line.push_back({float(i), 2.0f * i});
  std::vector<Point2> backAndForth = line;
  // Returns over the inner points 28 to 1, so the outline encloses nothing and each inner point
  // occurs twice.
  for (int i = 28; i > 0; --i) backAndForth.push_back(line[i]);
  std::vector<Point2> allRepeated;
  for (Point2 p : RockOutline(40)) allRepeated.insert(allRepeated.end(), {p, p});
  const std::vector<SimpleCase> cases = {
      {"bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
      {"double bow-tie", {{0, 0}, {2, 2}, {2, 0}, {4, 2}, {4, 0}, {0, 2}}},
      {"same point", samePoint},
      {"points on a line", line},
      {"there and back", backAndForth},
      {"every point twice", allRepeated},
      {"pentagram", {{0, 3}, {1.76f, -2.43f}, {-2.85f, 0.93f}, {2.85f, 0.93f}, {-1.76f, -2.43f}}},
      {"NaN", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}},
      {"infinity", {{0, 0}, {inf, 0}, {1, 1}, {0, 1}}},
  };
  for (const SimpleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> tri = Triangulate(c.points);
    ExpectIndicesInRange(tri, c.points.size());
    // The subtraction is unsigned; every case here has at least four points, so it cannot wrap.
    EXPECT_LE(tri.size(), 3 * (c.points.size() - 2));
  }
}

// Both the effects' meshes and the physics' triangle colliders are laid out this way.
// The pieces cover the outline's area exactly, each convex and counter-clockwise; a convex
// outline stays whole and a non-convex one needs no more pieces than it has reflex corners + 1.
TEST(ConvexPieces, CoverTheOutlineWithFewConvexCounterClockwisePieces) {
  for (const SimpleCase& c : SimpleOutlines()) {
    // Pieces must be counter-clockwise for both windings, the opposite of what Triangulate gives
    // for a finished outline.
    for (const auto& points : {c.points, Reversed(c.points)}) {
      SCOPED_TRACE(c.name);
      const auto pieces = ConvexPieces(points);
      double area = 0;
      for (const auto& piece : pieces) {
        ASSERT_GE(piece.size(), 3u);
        std::vector<Point2> poly;
        for (int i : piece) poly.push_back(points.at(static_cast<std::size_t>(i)));
        EXPECT_GT(SignedArea(poly), 0) << "counter-clockwise";
        // The indices wrap round the end so that every corner is tested. The small negative limit
        // lets through corners on a straight edge, which the collinear outline has.
        for (std::size_t i = 0; i < poly.size(); ++i)
          EXPECT_GE(TriangleArea(poly[i], poly[(i + 1) % poly.size()], poly[(i + 2) % poly.size()]), -1e-9) << "convex";
        area += SignedArea(poly);
      }
      EXPECT_NEAR(area, std::abs(SignedArea(points)), 1e-6 * std::abs(SignedArea(points)) + 1e-9);
      int reflex = 0;
      const double turn = SignedArea(points) > 0 ? 1 : -1;
      // Multiplying by turn makes a negative area mean a bend against the outline's own direction,
      // whichever way it runs. Each such corner adds 1, and straight corners are not counted.
      for (std::size_t i = 0; i < points.size(); ++i)
        reflex += turn * TriangleArea(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]) < -1e-9;
      if (reflex == 0) {
        EXPECT_EQ(pieces.size(), 1u) << "a convex outline is one piece";
      }
      // The L has one reflex corner, at (1,1), so at most 2 * 1 + 1 = 3 pieces are accepted.
      EXPECT_LE(pieces.size(), static_cast<std::size_t>(2 * reflex + 1));
    }
  }
}

TEST(ConvexPieces, AnOutlineThatCannotBeTriangulatedWholeKeepsItsTriangles) {
  // A figure eight crosses itself: no finished triangulation, no merging, nothing out of range.
  const std::vector<Point2> eight = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  for (const auto& piece : ConvexPieces(eight)) {
    EXPECT_EQ(piece.size(), 3u);
    for (int i : piece) EXPECT_LT(static_cast<std::size_t>(i), eight.size());
  }
  EXPECT_TRUE(ConvexPieces(std::vector<Point2>{{0, 0}, {1, 1}}).empty());
}

TEST(ExtrudePrism, CapsThenTurnedBackCapThenTwoSideTrianglesPerEdge) {
  const std::vector<Point2> outline = {{0, 0}, {2, 0}, {0, 1}};
  const std::vector<int> cap = {2, 1, 0};
  const Prism prism = ExtrudePrism(outline, cap, -1.0f, 3.0f);
  const std::vector<Vec3> vertices = {{0, 0, -1}, {2, 0, -1}, {0, 1, -1}, {0, 0, 3}, {2, 0, 3}, {0, 1, 3}};
  EXPECT_EQ(prism.vertices, vertices);
  // The back copy of point i is vertex i + 3, so the cap 2, 1, 0 read backwards becomes 3, 4, 5.
  // An edge from i to j gives the triangles (i, j, i + 3) and (j, j + 3, i + 3); the last edge
  // runs from 2 back to 0.
  const std::vector<int> indices = {2, 1, 0,                             // front cap, as given
                                    3, 4, 5,                             // back cap, turned round
                                    0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4,  // sides
                                    2, 0, 5, 0, 3, 5};
  EXPECT_EQ(prism.indices, indices);

  // No cap: sides alone, still one pair per edge.
  const Prism sides = ExtrudePrism(std::span(outline).first(2), {}, 0.0f, 1.0f);
  // Two points still form a closed ring: the edges 0 to 1 and 1 to 0 give four triangles, with
  // back copies offset by 2.
  EXPECT_EQ(sides.vertices.size(), 4u);
  EXPECT_EQ(sides.indices, (std::vector<int>{0, 1, 2, 1, 3, 2, 1, 0, 3, 0, 2, 3}));
}

}  // namespace
}  // namespace crux
