#include "effects/Triangulate.h"

#include <algorithm>

namespace crux {
namespace {

// Twice the signed area of the triangle (a, b, c); positive when it runs counter-clockwise.
// Doubles keep the sign right for float input: the differences are exact and their products
// nearly so.
double Cross(OutlinePoint a, OutlinePoint b, OutlinePoint c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// On an edge counts as inside: a reflex corner touching the cut would leave a pinched outline.
bool InsideOrOnTriangle(OutlinePoint p, OutlinePoint a, OutlinePoint b, OutlinePoint c) {
  return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// The corner ring[v] between ring[u] and ring[w] can be cut off the remaining outline (which runs
// counter-clockwise): it turns left and no other remaining point lies in the triangle. A point
// sitting exactly on one of the triangle's own corners is a repeat of that corner, not an
// obstacle; without this, one repeated point blocks every ear that touches it.
bool IsEar(std::span<const OutlinePoint> points, const std::vector<int>& ring, int count, int u, int v, int w) {
  const OutlinePoint a = points[ring[u]];
  const OutlinePoint b = points[ring[v]];
  const OutlinePoint c = points[ring[w]];
  // Written so that NaN fails too.
  if (!(Cross(a, b, c) > 0.0)) return false;
  for (int i = 0; i < count; ++i) {
    if (i == u || i == v || i == w) continue;
    const OutlinePoint p = points[ring[i]];
    if (p == a || p == b || p == c) continue;
    if (InsideOrOnTriangle(p, a, b, c)) return false;
  }
  return true;
}

}  // namespace

double SignedArea(std::span<const OutlinePoint> points) {
  const std::size_t n = points.size();
  double twice = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const OutlinePoint p = points[i];
    const OutlinePoint q = points[(i + 1) % n];
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  return twice * 0.5;
}

std::vector<int> Triangulate(std::span<const OutlinePoint> points) {
  std::vector<int> triangles;
  const int n = static_cast<int>(points.size());
  if (n < 3) return triangles;

  // The remaining outline as indices into points, always counter-clockwise.
  std::vector<int> ring(n);
  const bool counterClockwise = SignedArea(points) > 0.0;
  for (int i = 0; i < n; ++i) ring[i] = counterClockwise ? i : n - 1 - i;

  triangles.reserve(3 * static_cast<std::size_t>(n - 2));
  int remaining = n;
  // Two full rounds of the ring without an ear means there is none left.
  int attemptsLeft = 2 * remaining;
  int v = remaining - 1;
  while (remaining > 2) {
    if (attemptsLeft-- <= 0) return triangles;  // stuck: as clipped, counter-clockwise
    const int u = v < remaining ? v : 0;
    v = u + 1 < remaining ? u + 1 : 0;
    const int w = v + 1 < remaining ? v + 1 : 0;
    if (!IsEar(points, ring, remaining, u, v, w)) continue;
    triangles.push_back(ring[u]);
    triangles.push_back(ring[v]);
    triangles.push_back(ring[w]);
    ring.erase(ring.begin() + v);
    --remaining;
    attemptsLeft = 2 * remaining;
  }
  std::reverse(triangles.begin(), triangles.end());
  return triangles;
}

}  // namespace crux
