#include "common/Polygon.h"

#include <algorithm>
#include <optional>

namespace crux {
namespace {

// Twice the signed area of the triangle (a, b, c); positive when it runs counter-clockwise.
// Doubles keep the sign right for float input: the differences are exact and their products
// nearly so.
double Cross(Point2 a, Point2 b, Point2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// On an edge counts as inside: a reflex corner touching the cut would leave a pinched outline.
bool InsideOrOnTriangle(Point2 p, Point2 a, Point2 b, Point2 c) {
  return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// The corner ring[v] between ring[u] and ring[w] can be cut off the remaining outline (which runs
// counter-clockwise): it turns left and no other remaining point lies in the triangle. A point
// sitting exactly on one of the triangle's own corners is a repeat of that corner, not an
// obstacle; without this, one repeated point blocks every ear that touches it.
bool IsEar(std::span<const Point2> points, const std::vector<int>& ring, int count, int u, int v, int w) {
  const Point2 a = points[ring[u]];
  const Point2 b = points[ring[v]];
  const Point2 c = points[ring[w]];
  // Written so that NaN fails too.
  if (!(Cross(a, b, c) > 0.0)) return false;
  for (int i = 0; i < count; ++i) {
    if (i == u || i == v || i == w) continue;
    const Point2 p = points[ring[i]];
    if (p == a || p == b || p == c) continue;
    if (InsideOrOnTriangle(p, a, b, c)) return false;
  }
  return true;
}

}  // namespace

double SignedArea(std::span<const Point2> points) {
  const std::size_t n = points.size();
  double twice = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 p = points[i];
    const Point2 q = points[(i + 1) % n];
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  return twice * 0.5;
}

std::vector<int> Triangulate(std::span<const Point2> points) {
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

Prism ExtrudePrism(std::span<const Point2> outline, std::span<const int> cap, float front, float back) {
  const int n = static_cast<int>(outline.size());
  const std::size_t t = cap.size();
  Prism prism;
  prism.vertices.resize(2 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    prism.vertices[i] = {outline[i].x, outline[i].y, front};
    prism.vertices[n + i] = {outline[i].x, outline[i].y, back};
  }

  std::vector<int>& indices = prism.indices;
  indices.reserve(6 * static_cast<std::size_t>(n) + 2 * t);
  indices.insert(indices.end(), cap.begin(), cap.end());
  for (std::size_t k = 0; k + 2 < t; k += 3) {
    indices.insert(indices.end(), {cap[k + 2] + n, cap[k + 1] + n, cap[k] + n});
  }
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    indices.insert(indices.end(), {i, j, i + n, j, j + n, i + n});
  }
  return prism;
}

namespace {

// Counter-clockwise and without a reflex corner; straight runs are allowed.
bool IsConvex(std::span<const Point2> points, const std::vector<int>& piece) {
  const std::size_t n = piece.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Cross(points[piece[i]], points[piece[(i + 1) % n]], points[piece[(i + 2) % n]]) < -1e-9) return false;
  return true;
}

// The two pieces joined along the edge a -> b of `p` (b -> a of `q`), when they share it.
std::optional<std::vector<int>> Joined(const std::vector<int>& p, const std::vector<int>& q) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int a = p[i], b = p[(i + 1) % p.size()];
    for (std::size_t j = 0; j < q.size(); ++j) {
      if (q[j] != b || q[(j + 1) % q.size()] != a) continue;
      // Round p from b back to a, then round q from a to b, leaving out the shared ends.
      std::vector<int> out;
      for (std::size_t k = 0; k < p.size(); ++k) out.push_back(p[(i + 1 + k) % p.size()]);
      for (std::size_t k = 2; k < q.size(); ++k) out.push_back(q[(j + k) % q.size()]);
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::vector<int>> ConvexPieces(std::span<const Point2> points) {
  const std::vector<int> tri = Triangulate(points);
  std::vector<std::vector<int>> pieces;
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    std::vector<int> t{tri[i], tri[i + 1], tri[i + 2]};
    if (Cross(points[t[0]], points[t[1]], points[t[2]]) < 0) std::swap(t[1], t[2]);
    pieces.push_back(std::move(t));
  }
  const std::size_t n = points.size();
  if (n < 3 || tri.size() != 3 * (n - 2)) return pieces;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        auto joined = Joined(pieces[i], pieces[j]);
        if (!joined || !IsConvex(points, *joined)) continue;
        pieces[i] = std::move(*joined);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  return pieces;
}

}  // namespace crux
