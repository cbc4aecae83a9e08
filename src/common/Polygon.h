#pragma once
// Flat polygons: the outlines that rock and ledge pictures give their colliders, with x right and
// y up. One ear-clipping triangulation and one prism layout serve both the extruded meshes of the
// effects and the physics' own rock colliders, so the two can never disagree about which triangles
// an outline has.

#include <span>
#include <vector>

#include "common/Vec3.h"

namespace crux {

struct Point2 {
  float x = 0, y = 0;
  friend bool operator==(Point2, Point2) = default;
};

// The outline's signed area by the shoelace formula over consecutive points (the last joined to
// the first). Positive means the points run counter-clockwise with x right and y up.
double SignedArea(std::span<const Point2> points);

// Ear clipping. The result is a flat list of indices into the given points, three per triangle:
// - fewer than 3 points give an empty list;
// - the outline may run either way round; its signed area decides which way the ears are walked;
// - a simple outline of n points gives n - 2 triangles, each clockwise seen with x right and
//   y up (that is, seen from negative z): ears are clipped counter-clockwise and the finished list
//   is reversed as a whole, which flips every triangle;
// - when no ear can be found any more (collinear runs, repeated points, a self-crossing outline)
//   the clipping stops and the triangles found so far come back as they were clipped, without the
//   reversal, so those are counter-clockwise. The extruded meshes rely on exactly this.
// So a list of n - 2 triangles is always a finished one, and reversing it gives the ears in the
// order and winding they were clipped in.
//
// Never loops forever and never returns an index outside the outline, whatever the points
// (NaN included).
std::vector<int> Triangulate(std::span<const Point2> points);

// The outline cut into convex pieces, each a list of indices counter-clockwise with x right and
// y up: the triangulation with every diagonal taken out whose two sides make a convex piece
// together (Hertel-Mehlhorn), so a convex outline is one piece and no piece is needlessly thin.
// Collision against a sliver of a triangle finds its way out sideways; against its whole convex
// piece it does not. An outline that does not triangulate whole keeps the triangles it gave.
std::vector<std::vector<int>> ConvexPieces(std::span<const Point2> points);

// The closed prism over an outline of n points, pushed out along z:
// - 2n vertices: the outline at depth `front`, then the outline at depth `back`;
// - 6n + 2t indices, for a cap triangulation `cap` of t indices, in three blocks: `cap` as given
//   (the front cap), each of its triangles (a, b, c) as (c + n, b + n, a + n) (the back cap,
//   turned round), then for each outline edge i -> j = (i + 1) mod n the two side triangles
//   (i, j, i + n) and (j, j + n, i + n).
// Which way the whole faces is up to the caller's cap and to what it does with the list after.
struct Prism {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};
Prism ExtrudePrism(std::span<const Point2> outline, std::span<const int> cap, float front, float back);

}  // namespace crux
