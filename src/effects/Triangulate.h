#pragma once
// Ear-clipping triangulation of a 2D outline (a rock or ledge picture's collider outline).
//
// The result is a flat list of indices into the given points, three per triangle:
// - fewer than 3 points give an empty list;
// - the outline may run either way round; its signed area (shoelace, positive = counter-clockwise
//   with x right and y up) decides which way the ears are walked;
// - a simple outline of n points gives n - 2 triangles, each clockwise seen with x right and
//   y up (that is, seen from negative z): ears are clipped counter-clockwise and the finished list
//   is reversed as a whole, which flips every triangle;
// - when no ear can be found any more (collinear runs, repeated points, a self-crossing outline)
//   the clipping stops and the triangles found so far come back as they were clipped, without the
//   reversal, so those are counter-clockwise. The extruder relies on exactly this.
//
// Never loops forever and never returns an index outside the outline, whatever the points
// (NaN included).

#include <span>
#include <vector>

#include "platform/PhysicsTypes.h"

namespace crux {

// The outline's signed area by the shoelace formula over consecutive points (the last joined to
// the first). Positive means the points run counter-clockwise with x right and y up.
double SignedArea(std::span<const OutlinePoint> points);

std::vector<int> Triangulate(std::span<const OutlinePoint> points);

}  // namespace crux
