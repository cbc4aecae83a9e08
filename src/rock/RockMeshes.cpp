#include "rock/RockMeshes.h"

#include <algorithm>
#include <cmath>

#include "common/Math.h"
#include "common/Polygon.h"
#include "rock/RockNoise.h"

namespace crux::rockmesh {

using namespace crux::gfx;

namespace {


// Height of the courses a tall piece's face is cut into where its look changes with height.
constexpr float kCourse = 0.5f;

// A triangle cut by two level lines: at most five corners (three, plus one more per line).
struct Polygon {
  static constexpr int kMost = 5;
  struct Corner {
    Vec3 v, normal;
  };
  Corner corner[kMost];
  int n = 0;
};

void Quad(std::vector<std::uint32_t>& tris, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  tris.insert(tris.end(), {a, b, c, a, c, d});
}

// Unit outward normals at each corner of a counter-clockwise outline, lengthened at corners so
// that an offset keeps the edges parallel (up to a limit at sharp corners).
std::vector<Vec2> Miters(const std::vector<OutlinePoint>& p) {
  const std::size_t n = p.size();
  std::vector<Vec2> out(n);
  auto edgeNormal = [&](std::size_t i) {
    const OutlinePoint a = p[i], b = p[(i + 1) % n];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    return len > 0 ? Vec2{dy / len, -dx / len} : Vec2{};
  };
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 n1 = edgeNormal((i + n - 1) % n), n2 = edgeNormal(i);
    Vec2 m{n1.x + n2.x, n1.y + n2.y};
    float len = std::sqrt(m.x * m.x + m.y * m.y);
    if (len < 1e-4f) {
      out[i] = n2;
      continue;
    }
    m = {m.x / len, m.y / len};
    float k = 1.0f / std::max(0.5f, m.x * n2.x + m.y * n2.y);
    out[i] = {m.x * k, m.y * k};
  }
  return out;
}

}  // namespace

Mesh Piece(const RockPiece& piece, const RockPalette& palette, std::uint32_t seed, const PieceLook& look) {
  Mesh m;
  const std::vector<OutlinePoint>& p = piece.points;
  const auto n = static_cast<std::uint32_t>(p.size());
  const std::vector<Vec2> miter = Miters(p);
  std::vector<std::uint32_t> tris;
  const float grain = palette.grainScale;
  const float top = piece.Top();
  auto stoneAt = [&](float y) { return look.stone ? look.stone(y) : palette; };
  // The place's light and shadow over whatever colour the stone has there.
  auto lit = [&](Color c, float y) {
    if (look.light) {
      const Color t = look.light(y);
      c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a};
    }
    if (look.shade) c = Scaled(c, 1 - 0.45f * look.shade(y));
    return c;
  };

  auto faceColour = [&](float x, float y) {
    const RockPalette pal = stoneAt(y);
    // Polished stone is smooth: hardly mottled, no bands, paler where the rub has worn it.
    const float rough = 1 - 0.75f * look.polish;
    float mottled = Noise(x * 2.2f, y * 2.2f, seed) * 0.6f + Noise(x * 6.0f, y * 6.0f, seed + 9) * 0.4f;
    float band = 0;
    if (pal.strata > 0) {
      const float s2 = std::sin(y * 2.1f + Noise(x, y * 0.5f, seed + 4) * 2.0f);
      band = s2 * s2 * s2 * s2 * s2 * s2;
    }
    Color c = Mix(pal.rock, pal.rockDark, (mottled * 0.55f + band * 0.2f * pal.strata) * rough);
    // Worn to a sheen in broad slanting streaks, where water and hands have run down it.
    if (look.polish > 0) {
      const float sheen = SmoothStep(0.45f, 0.8f, Noise(x * 1.4f + y * 0.5f, y * 0.25f, seed + 21));
      c = Mix(c, {1, 1, 1, 1}, look.polish * (0.06f + 0.16f * sheen));
    }
    // Chalk lies on the lips the hands use, at the top of each small hold.
    if (look.chalk > 0) c = Mix(c, {0.97f, 0.97f, 0.95f, 1}, look.chalk * SmoothStep(top - 0.12f, top, y));
    if (look.wet > 0) c = Mix(c, Scaled(pal.crevice, 1.4f), look.wet * 0.55f);
    return lit(c, y);
  };

  // The face: the outline itself at the front, lit straight on.
  for (std::uint32_t i = 0; i < n; ++i) {
    m.vertices.push_back({p[i].x, p[i].y, kFrontZ});
    m.normals.push_back(Normalized(Vec3{miter[i].x * 0.15f, miter[i].y * 0.15f, -1}));
    m.uv.push_back({p[i].x * grain, p[i].y * grain});
    m.colors.push_back(faceColour(p[i].x, p[i].y));
  }
  for (int t : Triangulate(p)) tris.push_back(static_cast<std::uint32_t>(t));
  // A tall piece's triangles reach from its foot to its top: where the stone or the light changes
  // with height, they are cut into courses, so a band lies across the piece rather than smeared
  // along its long triangles.
  if ((look.stone || look.shade) && piece.Top() - piece.Bottom() > kCourse * 1.2f) {
    std::vector<std::uint32_t> cut;
    auto add = [&](Vec3 v, Vec3 normal) {
      m.vertices.push_back(v);
      m.normals.push_back(Normalized(normal));
      m.uv.push_back({v.x * grain, v.y * grain});
      m.colors.push_back(faceColour(v.x, v.y));
      return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    const std::vector<std::uint32_t> whole = std::move(tris);
    for (std::size_t t = 0; t + 2 < whole.size(); t += 3) {
      Polygon tri;
      for (int k = 0; k < 3; ++k) tri.corner[tri.n++] = {m.vertices[whole[t + k]], m.normals[whole[t + k]]};
      const float y0 = tri.corner[0].v.y, y1 = tri.corner[1].v.y, y2 = tri.corner[2].v.y;
      const float lo = std::min({y0, y1, y2}), hi = std::max({y0, y1, y2});
      if (hi - lo <= kCourse) {
        cut.insert(cut.end(), {whole[t], whole[t + 1], whole[t + 2]});
        continue;
      }
      // Each course's part of the triangle: the triangle clipped to y >= from, then to y <= to.
      auto clip = [](const Polygon& in, float y, bool above) {
        Polygon out;
        for (int i = 0; i < in.n; ++i) {
          const Polygon::Corner& a = in.corner[i];
          const Polygon::Corner& b = in.corner[(i + 1) % in.n];
          const bool ina = above ? a.v.y >= y : a.v.y <= y, inb = above ? b.v.y >= y : b.v.y <= y;
          if (ina) out.corner[out.n++] = a;
          if (ina != inb) {
            const float f = (y - a.v.y) / (b.v.y - a.v.y);
            out.corner[out.n++] = {{a.v.x + (b.v.x - a.v.x) * f, y, a.v.z + (b.v.z - a.v.z) * f},
                                   {a.normal.x + (b.normal.x - a.normal.x) * f,
                                    a.normal.y + (b.normal.y - a.normal.y) * f,
                                    a.normal.z + (b.normal.z - a.normal.z) * f}};
          }
        }
        return out;
      };
      for (float from = std::floor(lo / kCourse) * kCourse; from < hi; from += kCourse) {
        const Polygon part = clip(clip(tri, from, true), from + kCourse, false);
        if (part.n < 3) continue;
        std::uint32_t ids[Polygon::kMost];
        for (int k = 0; k < part.n; ++k) ids[k] = add(part.corner[k].v, part.corner[k].normal);
        // Convex, and turning as the triangle did: a fan keeps its winding.
        for (int k = 1; k + 1 < part.n; ++k) cut.insert(cut.end(), {ids[0], ids[k], ids[k + 1]});
      }
    }
    tris = std::move(cut);
  }

  // The bevel: two rings, each a little wider and further back, the last one in the crevice.
  struct Ring {
    float offset, z, shade;
  };
  const Ring rings[] = {{0.0f, kFrontZ, 1.0f}, {0.07f, kFrontZ + 0.18f, 0.8f}, {0.17f, kBackZ, 0.0f}};
  std::uint32_t ringStart[3];
  for (int r = 0; r < 3; ++r) {
    ringStart[r] = static_cast<std::uint32_t>(m.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) {
      Vec2 o = miter[i];
      float wobble = 1 + 0.35f * (Noise(p[i].x * 3, p[i].y * 3, seed + 17) - 0.5f);
      float x = p[i].x + o.x * rings[r].offset * wobble, y = p[i].y + o.y * rings[r].offset * wobble;
      m.vertices.push_back({x, y, rings[r].z});
      // The bevel turns from facing the camera toward facing out.
      float out = r == 0 ? 0.55f : (r == 1 ? 0.85f : 1.0f);
      m.normals.push_back(Normalized(Vec3{o.x * out, o.y * out, -(1 - out) - 0.15f}));
      m.uv.push_back({x * grain + static_cast<float>(r) * 0.13f, y * grain});
      // Upward edges catch the sky; the rest darkens into the crevice.
      const RockPalette pal = stoneAt(p[i].y);
      Color edge = Mix(pal.rockDark, pal.rock, 0.4f + 0.5f * std::max(0.0f, o.y));
      if (look.chalk > 0 && o.y > 0.3f) edge = Mix(edge, {0.95f, 0.95f, 0.93f, 1}, look.chalk * 0.8f);
      m.colors.push_back(lit(r == 2 ? pal.crevice : Mix(pal.crevice, edge, rings[r].shade), p[i].y));
    }
  }
  for (int r = 0; r < 2; ++r)
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint32_t j = (i + 1) % n;
      Quad(tris, ringStart[r] + i, ringStart[r] + j, ringStart[r + 1] + j, ringStart[r + 1] + i);
    }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

Mesh Shadow(const RockPiece& piece, const std::function<float(float, float)>& inside) {
  Mesh m;
  const std::vector<OutlinePoint>& p = piece.points;
  const auto n = static_cast<std::uint32_t>(p.size());
  const std::vector<Vec2> miter = Miters(p);
  std::vector<std::uint32_t> tris;
  // Cast away from the sun: the piece's outline moved down and right, soft at its edge.
  const Color core{0, 0, 0, 0.5f}, clear{0, 0, 0, 0};
  const float dx = 0.2f, dy = -0.28f;
  for (std::uint32_t i = 0; i < n; ++i) {
    m.vertices.push_back({p[i].x + dx, p[i].y + dy, kShadowZ});
    m.colors.push_back(core);
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    m.vertices.push_back({p[i].x + dx + miter[i].x * 0.3f, p[i].y + dy + miter[i].y * 0.3f, kShadowZ});
    m.colors.push_back(clear);
  }
  for (int t : Triangulate(p)) tris.push_back(static_cast<std::uint32_t>(t));
  for (std::uint32_t i = 0; i < n; ++i) Quad(tris, i, (i + 1) % n, n + (i + 1) % n, n + i);
  // All round it, where the piece grows out of the wall, the wall darkens into the crevice.
  const Color contact{0, 0, 0, 0.38f};
  for (int ring = 0; ring < 2; ++ring)
    for (std::uint32_t i = 0; i < n; ++i) {
      const float out = ring == 0 ? 0.1f : 0.4f;
      m.vertices.push_back({p[i].x + miter[i].x * out, p[i].y + miter[i].y * out, kShadowZ});
      m.colors.push_back(ring == 0 ? contact : clear);
    }
  for (std::uint32_t i = 0; i < n; ++i) Quad(tris, 2 * n + i, 2 * n + (i + 1) % n, 3 * n + (i + 1) % n, 3 * n + i);
  if (inside)
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
      m.colors[i].a *= std::clamp(inside(m.vertices[i].x, m.vertices[i].y) / 0.3f, 0.0f, 1.0f);
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

Mesh TopCover(const RockPiece& piece, Color color, float thickness) {
  Mesh m;
  const std::vector<OutlinePoint>& p = piece.points;
  const std::size_t n = p.size();
  std::vector<std::uint32_t> tris;
  for (std::size_t i = 0; i < n; ++i) {
    OutlinePoint a = p[i], b = p[(i + 1) % n];
    float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
    if (len < 1e-3f) continue;
    // Counter-clockwise, an edge that runs leftward faces up.
    float ny = -ex / len;
    if (ny < 0.6f) continue;
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Over the bevel's top, which stands proud of the outline, and a little down the face.
    const float lift = 0.16f + thickness * 0.3f, reach = 0.06f;
    Color under = Scaled(color, 0.72f);
    // The top drawn in toward the middle, so a thick cover sits as a rounded pillow, not a slab;
    // never in past the edge's own middle.
    const float inset = std::min(thickness * 0.8f, len * 0.4f) - reach * 0.5f;
    m.vertices.insert(m.vertices.end(), {{a.x + reach, a.y - thickness, kFrontZ - 0.02f},
                                         {b.x - reach, b.y - thickness, kFrontZ - 0.02f},
                                         {b.x + inset, b.y + lift, kFrontZ - 0.02f},
                                         {a.x - inset, a.y + lift, kFrontZ - 0.02f}});
    m.colors.insert(m.colors.end(), {under, under, color, color});
    // Rounded over: the lower edge faces the camera, the upper the sky.
    for (int k = 0; k < 4; ++k) m.normals.push_back(Normalized(k < 2 ? Vec3{0, 0.25f, -1} : Vec3{0, 1, -0.6f}));
    // Clockwise as the camera sees it (b lies left of a), so the front faces the camera and
    // takes the light.
    Quad(tris, base, base + 1, base + 2, base + 3);
  }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

namespace {

void Triangle(Mesh& m, std::vector<std::uint32_t>& tris, Vec3 a, Vec3 b, Vec3 c, Color ca, Color cb, Color cc) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c});
  m.colors.insert(m.colors.end(), {ca, cb, cc});
  for (int k = 0; k < 3; ++k) m.normals.push_back({0, 0, -1});
  tris.insert(tris.end(), {base, base + 1, base + 2});
}

void Box(Mesh& m, std::vector<std::uint32_t>& tris, float x0, float y0, float x1, float y1, float z, Color c) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
  m.colors.insert(m.colors.end(), {c, c, c, c});
  for (int k = 0; k < 4; ++k) m.normals.push_back({0, 0, -1});
  Quad(tris, base, base + 3, base + 2, base + 1);
}

}  // namespace

Mesh Decoration(const struct Decoration& d, const RockPalette& pal, std::uint32_t seed) {
  Mesh m;
  std::vector<std::uint32_t> tris;
  const float s = d.scale, z = kFrontZ - 0.05f;
  switch (d.kind) {
    case DecorationKind::Tuft: {
      // Blades fanning out of one root, each its own shade of the moss colour.
      const int blades = 7;
      for (int i = 0; i < blades; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / blades * 2 - 1;
        float h = (0.22f + 0.16f * Hash(i, 3, seed)) * s * (1 - 0.35f * t * t);
        float lean = t * 0.16f * s + (Hash(i, 7, seed) - 0.5f) * 0.06f;
        Color c = Mix(Scaled(pal.moss, 0.65f), Mix(pal.moss, {0.85f, 0.9f, 0.5f, 1}, 0.25f), Hash(i, 11, seed));
        float w = 0.035f * s;
        float x = t * 0.1f * s;
        Triangle(m, tris, {x - w, -0.02f, z}, {x + lean, h, z}, {x + w, -0.02f, z}, Scaled(c, 0.7f), c,
                 Scaled(c, 0.7f));
      }
      break;
    }
    case DecorationKind::Pine: {
      Color trunk{0.30f, 0.20f, 0.14f, 1};
      Color needle = Mix(Scaled(pal.moss, 0.55f), {0.08f, 0.22f, 0.14f, 1}, 0.5f);
      Box(m, tris, -0.05f * s, 0, 0.05f * s, 0.35f * s, z + 0.01f, trunk);
      for (int tier = 0; tier < 3; ++tier) {
        float y0 = (0.25f + tier * 0.3f) * s, half = (0.42f - tier * 0.1f) * s, h = 0.55f * s;
        Color c = Scaled(needle, 0.85f + 0.12f * tier);
        Triangle(m, tris, {-half, y0, z - 0.01f * tier}, {0, y0 + h, z - 0.01f * tier}, {half, y0, z - 0.01f * tier},
                 Scaled(c, 0.75f), c, Scaled(c, 0.75f));
      }
      break;
    }
    case DecorationKind::Stone: {
      const int k = 9;
      auto base = static_cast<std::uint32_t>(m.vertices.size());
      Color c = Mix(pal.rockDark, pal.rock, 0.5f);
      m.vertices.push_back({0, 0.07f * s, z});
      m.colors.push_back(Mix(c, {1, 1, 1, 1}, 0.15f));
      m.normals.push_back({0, 0, -1});
      for (int i = 0; i < k; ++i) {
        float a = kPi * static_cast<float>(i) / (k - 1);
        m.vertices.push_back({std::cos(a) * 0.16f * s, std::sin(a) * 0.13f * s - 0.01f, z});
        m.colors.push_back(Scaled(c, 0.7f + 0.3f * std::sin(a)));
        m.normals.push_back(Normalized(Vec3{std::cos(a), std::sin(a), -1}));
      }
      for (int i = 0; i + 1 < k; ++i)
        tris.insert(tris.end(), {base, base + 2 + static_cast<std::uint32_t>(i), base + 1 + static_cast<std::uint32_t>(i)});
      break;
    }
    case DecorationKind::Bolt: {
      // A bolt's hanger plate in the rock, its ring, and a short chain hanging from the ring:
      // where climbers before have stopped to rest.
      const Color steel{0.74f, 0.76f, 0.80f, 1}, dark = Scaled(steel, 0.55f);
      Box(m, tris, -0.035f * s, -0.03f * s, 0.035f * s, 0.05f * s, z + 0.01f, dark);
      Box(m, tris, -0.012f * s, -0.012f * s, 0.012f * s, 0.012f * s, z - 0.01f, steel);
      auto ring = [&](float cx, float cy, float rx, float ry, float w, float dz) {
        const int k = 12;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (int i = 0; i < k; ++i) {
          const float a = 2 * kPi * static_cast<float>(i) / k;
          // Lit from above: the ring's upper half the brighter.
          const Color c = Mix(dark, steel, 0.5f + 0.5f * std::sin(a));
          m.vertices.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry, z + dz});
          m.vertices.push_back({cx + std::cos(a) * (rx - w), cy + std::sin(a) * (ry - w), z + dz});
          m.colors.insert(m.colors.end(), {c, Scaled(c, 0.85f)});
          m.normals.insert(m.normals.end(), {{0, 0, -1}, {0, 0, -1}});
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(k); ++i) {
          const std::uint32_t j = (i + 1) % k;
          Quad(tris, base + 2 * i, base + 2 * i + 1, base + 2 * j + 1, base + 2 * j);
        }
      };
      ring(0, -0.085f * s, 0.05f * s, 0.055f * s, 0.014f * s, -0.02f);
      // Links turn alternately face on and edge on as a chain hangs.
      for (int link = 0; link < 5; ++link) {
        const float cy = (-0.16f - 0.055f * static_cast<float>(link)) * s;
        if (link % 2 == 0)
          ring(0, cy, 0.022f * s, 0.036f * s, 0.01f * s, -0.03f);
        else
          Box(m, tris, -0.006f * s, cy - 0.036f * s, 0.006f * s, cy + 0.036f * s, z - 0.035f, steel);
      }
      break;
    }
    case DecorationKind::Flag: {
      Box(m, tris, -0.025f * s, 0, 0.025f * s, 1.2f * s, z, {0.85f, 0.85f, 0.8f, 1});
      Color red{0.90f, 0.18f, 0.14f, 1};
      Triangle(m, tris, {0.025f * s, 1.18f * s, z - 0.01f}, {0.55f * s, 1.02f * s, z - 0.01f},
               {0.025f * s, 0.86f * s, z - 0.01f}, red, Scaled(red, 0.8f), Scaled(red, 0.9f));
      break;
    }
  }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

Mesh Cup() {
  // A lathe of the profile (radius, height): foot, stem, bowl, lip.
  const Vec2 profile[] = {{0.0f, 0.0f},   {0.17f, 0.0f},  {0.17f, 0.04f}, {0.06f, 0.08f},
                          {0.04f, 0.2f},  {0.05f, 0.27f}, {0.14f, 0.33f}, {0.2f, 0.45f},
                          {0.22f, 0.58f}, {0.2f, 0.6f},   {0.17f, 0.5f},  {0.0f, 0.42f}};
  const int rows = static_cast<int>(std::size(profile)), segments = 20;
  Mesh m;
  Color gold{1.0f, 0.80f, 0.28f, 1}, deep{0.78f, 0.52f, 0.12f, 1};
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / segments;
      m.vertices.push_back({std::cos(a) * profile[r].x, profile[r].y, std::sin(a) * profile[r].x});
      m.colors.push_back(Mix(deep, gold, 0.5f + 0.5f * std::cos(a * 2)));
    }
  std::vector<std::uint32_t> tris;
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
      auto b = a + static_cast<std::uint32_t>(segments + 1);
      Quad(tris, a, a + 1, b + 1, b);
    }
  // Two handles: half rings of tube out at the sides, so the cup's turn shows.
  const int arc = 10, around = 6;
  for (float side : {-1.0f, 1.0f}) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int k = 0; k <= arc; ++k) {
      const float a = kPi * (-0.5f + static_cast<float>(k) / arc);
      const Vec3 centre{side * (0.2f + 0.09f * std::cos(a)), 0.44f + 0.09f * std::sin(a), 0};
      const Vec3 out{side * std::cos(a), std::sin(a), 0};
      for (int t = 0; t < around; ++t) {
        const float b = 2 * kPi * static_cast<float>(t) / around;
        const float r = 0.022f;
        m.vertices.push_back({centre.x + out.x * std::cos(b) * r, centre.y + out.y * std::cos(b) * r, std::sin(b) * r});
        m.colors.push_back(gold);
      }
    }
    for (int k = 0; k < arc; ++k)
      for (int t = 0; t < around; ++t) {
        const auto i = base + static_cast<std::uint32_t>(k * around + t);
        const auto j = base + static_cast<std::uint32_t>(k * around + (t + 1) % around);
        Quad(tris, i, j, j + around, i + around);
      }
  }
  m.SetTriangles(std::move(tris));
  m.RecalculateNormals();
  m.RecalculateBounds();
  return m;
}

Mesh Glow(float radius, Color color) {
  Mesh m;
  const int k = 24;
  m.vertices.push_back({0, 0, 0});
  m.colors.push_back(color);
  for (int i = 0; i < k; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / k;
    m.vertices.push_back({std::cos(a) * radius, std::sin(a) * radius, 0});
    m.colors.push_back({color.r, color.g, color.b, 0});
  }
  std::vector<std::uint32_t> tris;
  for (std::uint32_t i = 0; i < k; ++i) tris.insert(tris.end(), {0, 1 + (i + 1) % k, 1 + i});
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

Mesh Rays(int count, float radius, Color color) {
  Mesh m;
  std::vector<std::uint32_t> tris;
  const Color clear{color.r, color.g, color.b, 0};
  for (int i = 0; i < count; ++i) {
    // Over the upper half only, as from a top against the sky; alternately long and short, each
    // a narrow wedge.
    const float a = kPi * (0.08f + 0.84f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count));
    const float half = kPi / static_cast<float>(count) * 0.3f, r = radius * (i % 2 ? 0.72f : 1.0f);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{0, 0, 0},
                                         {std::cos(a - half) * r, std::sin(a - half) * r, 0},
                                         {std::cos(a + half) * r, std::sin(a + half) * r, 0}});
    m.colors.insert(m.colors.end(), {color, clear, clear});
    tris.insert(tris.end(), {base, base + 2, base + 1});
  }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

Mesh Gradient(float x0, float y0, float x1, float y1, Color bottom, Color top) {
  Mesh m;
  m.vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  m.colors = {bottom, bottom, top, top};
  m.SetTriangles({0, 2, 1, 0, 3, 2});
  m.RecalculateBounds();
  return m;
}

Mesh Skyline(const BackgroundLayer& layer, float width, Color haze) {
  Mesh m;
  // A vertex every half metre or closer, however wide; a wood's tips closer still.
  const float spacing = layer.kind == BackgroundKind::Forest ? 0.14f : 0.5f;
  const int n = std::max(96, static_cast<int>(std::ceil(width / spacing)));
  const float step = width / static_cast<float>(n);
  const float amp = layer.amplitude;
  const std::uint32_t seed = layer.seed;
  // Far layers sink into the air: the one at 70 m about half way to the horizon's colour.
  const float air = std::clamp(layer.z / 140.0f, 0.0f, 0.6f);
  const Color body = Mix(layer.color, haze, air);
  const Color crestLight = Mix(body, {1, 1, 1, 1}, 0.16f);
  const Color foot = Mix(body, haze, 0.55f + air * 0.5f);
  const Color snow{0.95f, 0.97f, 1.0f, 1};
  for (int i = 0; i <= n; ++i) {
    float x = -width * 0.5f + step * static_cast<float>(i);
    float top = 0;
    float ridge = -1;  // the skyline's body under any fine tips; below 0: the skyline itself
    switch (layer.kind) {
      case BackgroundKind::Mountains:
      case BackgroundKind::SnowPeaks: {
        // Ridged noise makes peaks rather than bumps.
        float r = 1 - std::abs(Noise(x * 0.18f, 0.5f, seed) * 2 - 1);
        top = amp * (0.35f + 0.65f * r * r) + amp * 0.15f * Noise(x * 0.9f, 1.5f, seed + 3);
        break;
      }
      case BackgroundKind::Hills:
        top = amp * (0.5f + 0.5f * std::sin(x * 0.35f + static_cast<float>(seed))) * Noise(x * 0.2f, 2.5f, seed);
        break;
      case BackgroundKind::Mesas: {
        // Tables with steep sides, but none ruler-straight: each stands at its own height and its
        // cap is worn; between them the land is broken into low buttes.
        const float v = Noise(x * 0.24f, 3.5f, seed);
        const float table = 0.6f + 0.4f * Noise(x * 0.11f, 7.5f, seed + 5) + 0.05f * Noise(x * 1.4f, 8.5f, seed + 6);
        const float floor = 0.06f + 0.3f * std::pow(Noise(x * 0.45f, 5.5f, seed + 7), 2.0f);
        const float rise = std::clamp((v - 0.5f) / 0.1f, 0.0f, 1.0f);
        top = amp * (floor + (table - floor) * rise * rise * (3 - 2 * rise));
        break;
      }
      case BackgroundKind::Forest: {
        // Small tree tips of their own heights and spacing between dips, over the wood's own
        // rise and fall: a far wood, not a saw.
        const bool tip = i % 2 == 1;
        if (i > 0 && i < n) x += (Hash(i, 9, seed) - 0.5f) * 0.6f * step;
        ridge = amp * (0.6f + 0.4f * Noise(x * 0.3f, 4.5f, seed) + 0.2f * Noise(x * 1.1f, 5.5f, seed + 1));
        const float h = Hash(i, 10, seed);
        top = ridge + (tip ? amp * (0.08f + 0.4f * h * h) : amp * 0.04f * Hash(i, 11, seed));
        break;
      }
      case BackgroundKind::Sea:
        top = 0.02f * std::sin(x * 3.0f);
        break;
      case BackgroundKind::Clouds:
        break;
    }
    // Four rows: far below, the foot lost in the haze, the body a little under the skyline, the
    // crest. The foot follows the skyline down, so the haze has no edge of its own: a straight
    // one reads as a horizon ruled across the layer.
    float under = (ridge < 0 ? top : ridge) - std::max(0.4f, amp * 0.3f);
    Color crest = crestLight;
    if (layer.kind == BackgroundKind::SnowPeaks && top > amp * 0.55f) crest = Mix(snow, haze, air * 0.5f);
    if (layer.kind == BackgroundKind::Sea) crest = Mix(body, {1, 1, 1, 1}, 0.35f);
    const float fade = (1.0f + 0.5f * amp) * (0.7f + 0.6f * Noise(x * 0.4f, 6.5f, seed + 8));
    m.vertices.insert(m.vertices.end(), {{x, -30, 0}, {x, under - fade, 0}, {x, under, 0}, {x, top, 0}});
    m.colors.insert(m.colors.end(), {foot, foot, body, crest});
  }
  std::vector<std::uint32_t> tris;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i)
    for (std::uint32_t r = 0; r < 3; ++r) {
      std::uint32_t a = 4 * i + r, b = 4 * (i + 1) + r;
      tris.insert(tris.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

Mesh Clouds(const BackgroundLayer& layer, float tileWidth) {
  Mesh m;
  std::vector<std::uint32_t> tris;
  const int perTile = 4, puffs = 5, k = 16;
  for (int copy = -kCloudCopies / 2; copy <= kCloudCopies / 2; ++copy)
    for (int c = 0; c < perTile; ++c) {
      float cx = (static_cast<float>(c) + Hash(c, 1, layer.seed) * 0.6f) * tileWidth / perTile +
                 static_cast<float>(copy) * tileWidth - tileWidth * 0.5f;
      float cy = (Hash(c, 2, layer.seed) - 0.5f) * 5.0f;
      for (int p = 0; p < puffs; ++p) {
        float px = cx + (static_cast<float>(p) - 2) * 0.45f, py = cy + Hash(c * 7 + p, 3, layer.seed) * 0.25f;
        float r = 0.35f + 0.35f * Hash(c * 7 + p, 4, layer.seed) * (1 - std::abs(static_cast<float>(p) - 2) / 3);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({px, py, 0});
        m.colors.push_back(layer.color);
        for (int i = 0; i < k; ++i) {
          float a = 2 * kPi * static_cast<float>(i) / k;
          m.vertices.push_back({px + std::cos(a) * r * 1.3f, py + std::sin(a) * r * (a > kPi ? 0.45f : 1.0f), 0});
          m.colors.push_back({layer.color.r, layer.color.g, layer.color.b, layer.color.a * 0.0f});
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(k); ++i)
          tris.insert(tris.end(), {base, base + 1 + (i + 1) % k, base + 1 + i});
      }
    }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

Mesh WaterBody(const WaterVolume& water, int columns) {
  Mesh m;
  const Color deep{0.10f, 0.32f, 0.52f, 0.78f}, shallow{0.30f, 0.62f, 0.85f, 0.55f}, foam{0.85f, 0.95f, 1.0f, 0.85f};
  const float x0 = water.x - water.width * 0.5f;
  // Rows: the bottom, just under the top, and the top (which waves).
  for (int c = 0; c <= columns; ++c) {
    float x = x0 + water.width * static_cast<float>(c) / columns;
    m.vertices.push_back({x, 0, kFrontZ - 0.1f});
    m.vertices.push_back({x, water.height - 0.08f, kFrontZ - 0.1f});
    m.vertices.push_back({x, water.height, kFrontZ - 0.1f});
    m.colors.insert(m.colors.end(), {deep, shallow, foam});
    for (int k = 0; k < 3; ++k) m.normals.push_back({0, 0, -1});
  }
  std::vector<std::uint32_t> tris;
  for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c)
    for (std::uint32_t r = 0; r < 2; ++r) {
      std::uint32_t a = c * 3 + r, b = (c + 1) * 3 + r;
      Quad(tris, a, a + 1, b + 1, b);
    }
  m.SetTriangles(std::move(tris));
  m.RecalculateBounds();
  return m;
}

}  // namespace crux::rockmesh
