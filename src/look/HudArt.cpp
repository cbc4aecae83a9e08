#include "look/HudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace crux::hudart {
namespace {

using ui::Vec2;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Signed distances in pixels, negative inside. Coordinates are the picture's, y down.
float RoundBox(Vec2 p, Vec2 centre, Vec2 half, float r) {
  r = std::min({r, half.x, half.y});
  const float qx = std::fabs(p.x - centre.x) - half.x + r;
  const float qy = std::fabs(p.y - centre.y) - half.y + r;
  // hypot only where both stick out (a corner): along a side it is exactly the one that does.
  const float outside = qx > 0 && qy > 0 ? std::hypot(qx, qy) : std::max(qx, 0.0f) + std::max(qy, 0.0f);
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}
float Circle(Vec2 p, Vec2 centre, float r) { return Length(p - centre) - r; }
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f));
  return Length(pa - ba * h) - r;
}
// A convex or concave polygon, any winding.
float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
  const std::vector<Vec2> v(points);
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Antialiased coverage of a shape from its distance, one pixel wide.
float Cover(float d) { return Clamp01(0.5f - d); }

// A picture being painted: premultiplied floats, composited "over".
class Paint {
 public:
  Paint(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

  // Paints every pixel with the colour `shade` gives at its centre, weighted by `cover`.
  void Fill(const std::function<float(Vec2)>& distance, const std::function<Color(Vec2)>& shade) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        const float c = Cover(distance(p));
        if (c <= 0) continue;
        Over(x, y, shade(p), c);
      }
  }
  void Fill(const std::function<float(Vec2)>& distance, Color color) {
    Fill(distance, [color](Vec2) { return color; });
  }
  // Any per-pixel coverage (shadows, glows).
  void Coverage(const std::function<float(Vec2)>& coverage, Color color) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float c = coverage({x + 0.5f, y + 0.5f});
        if (c > 0) Over(x, y, color, c);
      }
  }

  // Straight alpha, 8 bits; clear pixels take `bleed`, so filtering at edges blends towards the
  // shape's own colour rather than black.
  gfx::Image Finish(Color bleed) const {
    gfx::Image out{.width = w_, .height = h_, .rgba = std::vector<std::uint8_t>(px_.size())};
    for (std::size_t i = 0; i < px_.size(); i += 4) {
      const float a = px_[i + 3];
      float r = bleed.r, g = bleed.g, b = bleed.b;
      if (a > 1e-4f) {
        r = px_[i] / a;
        g = px_[i + 1] / a;
        b = px_[i + 2] / a;
      }
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
      out.rgba[i] = byte(r);
      out.rgba[i + 1] = byte(g);
      out.rgba[i + 2] = byte(b);
      out.rgba[i + 3] = byte(a);
    }
    return out;
  }

  int width() const { return w_; }
  int height() const { return h_; }

  void Over(int x, int y, Color c, float cover) {
    float* d = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    const float a = c.a * cover;
    d[0] = c.r * a + d[0] * (1 - a);
    d[1] = c.g * a + d[1] * (1 - a);
    d[2] = c.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
  }

 private:
  int w_, h_;
  std::vector<float> px_;
};

Color Mix(Color a, Color b, float t) { return ui::Lerp(a, b, Clamp01(t)); }
Color Grey(float v) { return {v, v, v, 1}; }

// Icons are drawn on a unit square: points as fractions of the picture's side.
struct Unit {
  float side;
  Vec2 operator()(float x, float y) const { return {x * side, y * side}; }
};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kOutline{0.08f, 0.06f, 0.05f, 0.95f};

}  // namespace

gfx::Image Panel(int width, int height, const PanelStyle& s) {
  Paint p(width, height);
  const Vec2 c{width * 0.5f, height * 0.5f}, half{width * 0.5f - 0.5f, height * 0.5f - 0.5f};
  // The face, the sheen (light from above: a soft band just inside the top edge) and the rim,
  // each laid over the one before, pixel by pixel: the box's distance is worked out once.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Vec2 q{x + 0.5f, y + 0.5f};
      const float d = RoundBox(q, c, half, s.radius);
      if (const float face = Cover(d); face > 0) p.Over(x, y, Mix(s.top, s.bottom, q.y / static_cast<float>(height)), face);
      if (s.sheen > 0) {
        const float inside = -d;
        const float sheen = inside > 0 ? s.sheen * (1 - Smooth(0, height * 0.45f, q.y)) * Smooth(0, 2, inside) : 0.0f;
        if (sheen > 0) p.Over(x, y, kWhite, sheen);
      }
      if (s.border > 0)
        if (const float rim = Cover(std::fabs(d + s.border * 0.5f) - s.border * 0.5f); rim > 0)
          p.Over(x, y, s.borderColor, rim);
    }
  return p.Finish(s.borderColor);
}

gfx::Image Shadow(int width, int height, float radius, float blur, float opacity) {
  const int w = width + static_cast<int>(2 * blur), h = height + static_cast<int>(2 * blur);
  Paint p(w, h);
  const Vec2 c{w * 0.5f, h * 0.5f}, half{width * 0.5f, height * 0.5f};
  p.Coverage(
      [&](Vec2 q) {
        // A smoothstep falloff across the blur approximates a gaussian closely enough at this size.
        const float d = RoundBox(q, c, half, radius);
        return opacity * (1 - Smooth(-blur * 0.5f, blur, d));
      },
      {0, 0, 0, 1});
  return p.Finish({0, 0, 0, 0});
}

gfx::Image GlossyBar(int width, int height, Color light, Color dark) {
  Paint p(width, height);
  const float r = height * 0.5f - 0.5f;
  const Vec2 c{width * 0.5f, height * 0.5f}, half{width * 0.5f - 0.5f, height * 0.5f - 0.5f};
  p.Fill([&](Vec2 q) { return RoundBox(q, c, half, r); },
         [&](Vec2 q) { return Mix(light, dark, q.y / static_cast<float>(height)); });
  // The gloss: a paler rounded band over the upper third.
  p.Fill(
      [&](Vec2 q) {
        return RoundBox(q, {c.x, height * 0.28f}, {half.x - r * 0.6f, height * 0.14f}, height * 0.14f);
      },
      [&](Vec2 q) {
        return Color{1, 1, 1, 0.45f * (1 - Smooth(height * 0.1f, height * 0.45f, q.y))};
      });
  // A darker line along the bottom gives it thickness.
  p.Fill([&](Vec2 q) { return std::max(RoundBox(q, c, half, r), -(q.y - height * 0.86f)); }, {0, 0, 0, 0.18f});
  return p.Finish(Mix(light, dark, 0.5f));
}

gfx::Image Ring(int size, float thickness) {
  Paint p(size, size);
  const Vec2 c{size * 0.5f, size * 0.5f};
  const float outer = size * 0.5f - 1, mid = outer - thickness * 0.5f;
  p.Fill([&](Vec2 q) { return std::fabs(Circle(q, c, mid)) - thickness * 0.5f; },
         [&](Vec2 q) {
           // Brighter at the outer rim, a little shaded inside: reads as a raised band.
           return Grey(1.0f - 0.22f * Clamp01((outer - Length(q - c)) / thickness));
         });
  return p.Finish(kWhite);
}

gfx::Image Disc(int size, Color centre, Color edge, float border, Color borderColor, bool dome) {
  Paint p(size, size);
  const Vec2 c{size * 0.5f, size * 0.5f};
  const float r = size * 0.5f - 1;
  p.Fill([&](Vec2 q) { return Circle(q, c, r); },
         [&](Vec2 q) {
           return Mix(centre, edge, Length(q - Vec2{c.x, c.y - r * 0.3f}) / (r * 1.3f));
         });
  // A highlight on the upper half, like light on a dome.
  if (dome)
    p.Fill(
        [&](Vec2 q) {
          return Circle(q, {c.x, c.y - r * 0.42f}, r * 0.5f);
        },
        [&](Vec2 q) {
          return Color{1, 1, 1, 0.16f * (1 - Smooth(c.y - r * 0.9f, c.y, q.y))};
        });
  if (border > 0)
    p.Fill([&](Vec2 q) { return std::fabs(Circle(q, c, r - border * 0.5f)) - border * 0.5f; }, borderColor);
  return p.Finish(borderColor);
}

gfx::Image Hand(int size) {
  Paint p(size, size);
  const float s = static_cast<float>(size);
  const Unit at{s};
  auto shape = [&](Vec2 q) {
    float d = RoundBox(q, at(0.5f, 0.66f), at(0.19f, 0.19f), s * 0.1f);
    // Fingers fan out a little from the palm, so gaps open between their tips at any size.
    const float bases[4] = {0.36f, 0.455f, 0.55f, 0.645f};
    const float tipsX[4] = {0.31f, 0.435f, 0.565f, 0.69f};
    const float tipsY[4] = {0.25f, 0.15f, 0.16f, 0.27f};
    for (int i = 0; i < 4; ++i) d = std::min(d, Capsule(q, at(bases[i], 0.56f), at(tipsX[i], tipsY[i]), s * 0.047f));
    d = std::min(d, Capsule(q, at(0.34f, 0.74f), at(0.16f, 0.53f), s * 0.058f));  // thumb
    return d;
  };
  p.Fill(shape, [&](Vec2 q) { return Grey(1.0f - 0.14f * Clamp01((q.y / s - 0.3f) / 0.6f)); });
  // The palm's crease, faint, so it reads as a hand and not a glove.
  p.Fill([&](Vec2 q) { return Capsule(q, at(0.40f, 0.70f), at(0.60f, 0.64f), s * 0.01f); },
         Color{0.70f, 0.70f, 0.70f, 1});
  return p.Finish(kWhite);
}

gfx::Image Boot(int size) {
  Paint p(size, size);
  const float s = static_cast<float>(size);
  const Unit at{s};
  auto upper = [&](Vec2 q) {
    // Ankle shaft, then the foot, rounded toe to the right.
    float d = RoundBox(q, at(0.36f, 0.40f), at(0.15f, 0.26f), s * 0.06f);
    d = std::min(d, RoundBox(q, at(0.52f, 0.66f), at(0.33f, 0.13f), s * 0.13f));
    d = std::min(d, Polygon(q, {at(0.25f, 0.55f), at(0.55f, 0.45f), at(0.70f, 0.53f), at(0.25f, 0.70f)}));
    return d;
  };
  p.Fill(upper, [&](Vec2 q) { return Grey(1.0f - 0.15f * Clamp01((q.x / s - 0.2f) / 0.7f)); });
  // The collar at the top of the shaft.
  p.Fill([&](Vec2 q) { return RoundBox(q, at(0.36f, 0.155f), at(0.17f, 0.045f), s * 0.04f); },
         Color{0.85f, 0.85f, 0.85f, 1});
  // Sole: the bottom of the foot in darker rubber, a little proud of the upper.
  p.Fill([&](Vec2 q) { return std::max(upper(q) - s * 0.012f, s * 0.745f - q.y); }, Color{0.40f, 0.40f, 0.40f, 1});
  // Laces across the instep.
  for (int i = 0; i < 3; ++i) {
    const float y = 0.30f + 0.09f * static_cast<float>(i);
    p.Fill([&](Vec2 q) { return Capsule(q, at(0.44f + 0.03f * i, y), at(0.56f + 0.03f * i, y + 0.05f), s * 0.016f); },
           Color{0.55f, 0.55f, 0.55f, 1});
  }
  return p.Finish(kWhite);
}

gfx::Image PauseGlyph(int size) {
  Paint p(size, size);
  const float s = static_cast<float>(size);
  p.Fill(
      [&](Vec2 q) {
        return std::min(RoundBox(q, {s * 0.36f, s * 0.5f}, {s * 0.085f, s * 0.27f}, s * 0.04f),
                        RoundBox(q, {s * 0.64f, s * 0.5f}, {s * 0.085f, s * 0.27f}, s * 0.04f));
      },
      kWhite);
  return p.Finish(kWhite);
}

gfx::Image FlagGlyph(int size) {
  Paint p(size, size);
  const float s = static_cast<float>(size);
  const Unit at{s};
  p.Fill([&](Vec2 q) { return Capsule(q, at(0.27f, 0.16f), at(0.27f, 0.86f), s * 0.04f); }, kWhite);
  // A cloth with a wave in its lower edge.
  p.Fill(
      [&](Vec2 q) {
        return Polygon(q, {at(0.31f, 0.17f), at(0.50f, 0.22f), at(0.78f, 0.17f), at(0.78f, 0.52f), at(0.55f, 0.57f),
                           at(0.31f, 0.52f)});
      },
      kWhite);
  return p.Finish(kWhite);
}

gfx::Image ArrowShaft(int width, int height) {
  Paint p(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float edge = std::max(2.0f, w * 0.14f);
  auto body = [&](Vec2 q) { return RoundBox(q, {w * 0.5f, h * 0.5f}, {w * 0.5f - 0.5f, h * 0.5f + 4}, 0); };
  // Picture rows run top down: the tip (top) is bright and solid, the base fades out, so the
  // arrow seems to come out of the climber rather than lie on it. Its dark edge stays nearly
  // whole down to the base, so where the shaft crosses the climber it reads as outlined over the
  // body, not as a smear of colour on it.
  p.Fill(body, [&](Vec2 q) { return Color{kOutline.r, kOutline.g, kOutline.b, kOutline.a * (1 - 0.2f * q.y / h)}; });
  p.Fill([&](Vec2 q) { return body(q) + edge; },
         [&](Vec2 q) {
           const float t = q.y / h;
           Color c = Mix(Color{1.0f, 0.93f, 0.35f, 1}, Color{1.0f, 0.62f, 0.18f, 0.5f}, t);
           // A light stripe down the middle gives the shaft roundness.
           const float mid = 1 - std::fabs(q.x / w - 0.45f) * 4;
           return Mix(c, Color{1, 1, 0.9f, c.a}, 0.35f * Clamp01(mid));
         });
  return p.Finish({1.0f, 0.7f, 0.2f, 0});
}

gfx::Image ArrowHead(int width, int height) {
  Paint p(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float edge = std::max(2.0f, w * 0.05f);
  auto head = [&](Vec2 q) {
    return Polygon(q, {Vec2{w * 0.5f, 1.5f}, Vec2{w - 1.5f, h - 1.5f}, Vec2{1.5f, h - 1.5f}});
  };
  p.Fill(head, kOutline);
  p.Fill([&](Vec2 q) { return head(q) + edge; },
         [&](Vec2 q) {
           const Color c = Mix(Color{1.0f, 0.97f, 0.55f, 1}, Color{1.0f, 0.80f, 0.22f, 1}, q.y / h);
           // The left facet lit, the right one in shade.
           return q.x < w * 0.5f ? c : Mix(c, Color{0.95f, 0.55f, 0.10f, 1}, 0.45f);
         });
  return p.Finish({1.0f, 0.8f, 0.3f, 0});
}

float Coverage(const gfx::Image& image) {
  if (image.Empty()) return 0;
  std::size_t inked = 0;
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) inked += image.rgba[i] > 0;
  return static_cast<float>(inked) / static_cast<float>(image.width * image.height);
}

}  // namespace crux::hudart
