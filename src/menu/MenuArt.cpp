/*
 * Paints the menu's pictures on the CPU, so they need no image files. A picture function makes its
 * own Canvas, lays shapes on it from back to front and returns the result of Bytes, so the order
 * of the calls is the order of the layers. Most shapes are signed distance functions handed to
 * Canvas::Fill with a second function that gives the colour; the rock's wall and pieces go through
 * Polygon instead. Both routes end in Canvas::Over, which does the blending and the clipping.
 * Nothing is shared between two pictures.
 */
#include "menu/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "look/ClimberLook.h"
#include "rock/RockFile.h"

namespace crux::menuart {
namespace {

// Straight alpha: r, g and b are not multiplied by a. The default is fully transparent, which is
// what a new Canvas is filled with.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Coverage of a signed distance (pixels, negative inside) with a one-pixel soft edge.
float Cover(float d) { return Clamp01(0.5f - d); }

Rgba From(const gfx::Color& c, float a = 1) { return {c.r, c.g, c.b, c.a * a}; }
// t is not clamped here. Callers either clamp it or pass a pixel centre divided by the picture's
// size, which stays between 0 and 1.
Rgba Mix(Rgba p, Rgba q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
// k above 1 brightens and may push a channel past 1; that is kept through the blending and cut
// only in Canvas::Bytes. Alpha is left alone.
Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A float canvas, y down, painted "over" and turned into bytes at the end.
class Canvas {
 public:
  // The cast comes before the product, so the pixel count is worked out in size_t and not in int.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
  int w() const { return w_; }
  int h() const { return h_; }
  void Over(int x, int y, Rgba c, float coverage) {
    // Pixels off the canvas are dropped, so shapes may hang over the picture's edge.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
    // Straight-alpha "over", divided by the new alpha to keep the colour unmultiplied. White at a
    // = 0.5 over opaque black gives alpha 1 and grey 0.5; over an empty pixel it gives alpha 0.5
    // and still full white, so soft edges do not darken.
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
  }
  // Paints every pixel whose centre's distance (from `sdf`) is inside, with a soft edge.
  template <class Sdf, class Paint>
  void Fill(Sdf sdf, Paint paint) {
    // Visits the whole canvas for each shape, however small. The distance must be in pixels or the
    // edge gets too soft or too hard. Callers combine distances: max(a, b) keeps what is inside
    // both shapes, min(a, b) joins them, and fabs(d) - t turns an outline into a band 2t wide.
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float c = Cover(sdf(px, py));
        if (c > 0) Over(x, y, paint(px, py), c);
      }
  }
  gfx::Image Bytes() const {
    gfx::Image image{.width = w_, .height = h_, .rgba = std::vector<std::uint8_t>(px_.size() * 4)};
    // Clamping comes first because Shade can leave channels above 1, which would wrap in a byte.
    // 0.5 becomes 127.5 and rounds to 128. Rows run from the top down, with straight alpha.
    for (std::size_t i = 0; i < px_.size(); ++i) {
      const Rgba& c = px_[i];
      image.rgba[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
      image.rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
      image.rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
      image.rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
    }
    return image;
  }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// An approximation, exact only when rx equals ry. Along the longer axis it reads short: with rx 20
// and ry 10, a point 2 pixels outside on x gives (22 / 20 - 1) * 10 = 1, so the edge is softer
// there. Neither radius may be zero.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float k = std::min(rx, ry);
  return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * k;
}
// hx and hy are half sizes that already include the corner radius r. With hx = hy = 10 and r = 2,
// a point 10 to the right of the centre has qx = 2 and qy = -8, giving 2 + 0 - 2 = 0, right on the
// edge. The first term measures outside the inner box, the second inside it.
float Box(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Fills a polygon (picture coordinates) row by row, with the even-odd rule.
void Polygon(Canvas& canvas, const std::vector<float>& xs, const std::vector<float>& ys, Rgba color) {
  // xs and ys are parallel, one entry per corner. The outline closes itself, since j starts at the
  // last corner; fewer than three corners draw nothing.
  const std::size_t n = xs.size();
  if (n < 3) return;
  float top = ys[0], bottom = ys[0];
  for (float y : ys) top = std::min(top, y), bottom = std::max(bottom, y);
  std::vector<float> hits;
  for (int row = std::max(0, int(top)); row < std::min(canvas.h(), int(bottom) + 1); ++row) {
    // Four samples a row soften the horizontal edges.
    for (int s = 0; s < 4; ++s) {
      const float y = float(row) + (float(s) + 0.5f) / 4;
      hits.clear();
      // One side of the test is strict and the other is not, so a corner lying exactly on the
      // sample line is not counted twice for an outline passing through it. Level edges never pass
      // the test, which also keeps the division away from zero.
      for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if ((ys[i] > y) != (ys[j] > y)) hits.push_back(xs[j] + (y - ys[j]) * (xs[i] - xs[j]) / (ys[i] - ys[j]));
      // A closed outline is crossed an even number of times, so once sorted the crossings pair up
      // into inside spans.
      std::sort(hits.begin(), hits.end());
      for (std::size_t k = 0; k + 1 < hits.size(); k += 2) {
        const float a = hits[k], b = hits[k + 1];
        for (int x = std::max(0, int(std::floor(a))); x < std::min(canvas.w(), int(std::ceil(b))); ++x) {
          // The share of the pixel's width inside the span: a span from 2.25 to 4 covers 0.75 of
          // pixel 2 and the whole of pixel 3.
          const float cover = Clamp01(std::min(b, float(x + 1)) - std::max(a, float(x)));
          canvas.Over(x, row, color, cover / 4);
        }
      }
    }
  }
}

}  // namespace

gfx::Image Coin(int size) {
  Canvas c(size, size);
  // The two-pixel margin leaves room for the soft edge. At size 64, r is 30.
  const float m = float(size) / 2, r = m - 2;
  const Rgba rim{0.72f, 0.48f, 0.08f, 1}, face{1.0f, 0.82f, 0.26f, 1}, light{1.0f, 0.95f, 0.65f, 1};
  c.Fill([&](float x, float y) { return Circle(x, y, m, m, r); }, [&](float, float) { return rim; });
  // The smaller face leaves the rim showing as a band 0.16 r wide, 4.8 pixels at size 64. The 1.4
  // makes the gradient reach the full face colour before the bottom right corner; the coin's
  // centre is at 0.7.
  c.Fill([&](float x, float y) { return Circle(x, y, m, m, r * 0.84f); },
         [&](float x, float y) { return Mix(light, face, Clamp01((x + y) / (2 * float(size)) * 1.4f)); });
  // A raised ring and a star-like stamp in the middle.
  c.Fill([&](float x, float y) { return std::fabs(Circle(x, y, m, m, r * 0.62f)) - r * 0.05f; },
         [&](float, float) { return Rgba{0.85f, 0.58f, 0.12f, 0.9f}; });
  // The stamp is one upright bar reaching 0.36 r from the centre, clear of the ring, whose inner
  // edge is at 0.57 r.
  c.Fill([&](float x, float y) { return Box(x, y, m, m, r * 0.10f, r * 0.36f, r * 0.05f); },
         [&](float, float) { return Rgba{0.85f, 0.58f, 0.12f, 0.9f}; });
  return c.Bytes();
}

gfx::Image Cup(int size) {
  Canvas c(size, size);
  const float s = float(size);
  // The shade depends on x alone, so overlapping parts have the same colour and no seam shows
  // where they join.
  auto shade = [&](float x, float) { return Mix({1, 1, 1, 1}, {0.72f, 0.72f, 0.72f, 1}, Clamp01(x / s)); };
  // Bowl, handles, stem and foot.
  c.Fill([&](float x, float y) { return std::fabs(Circle(x, y, s * 0.22f, s * 0.36f, s * 0.12f)) - s * 0.03f; }, shade);
  c.Fill([&](float x, float y) { return std::fabs(Circle(x, y, s * 0.78f, s * 0.36f, s * 0.12f)) - s * 0.03f; }, shade);
  // The ellipse spans 0 to 0.60 s in height; the max cuts it flat at 0.16 s to make the cup's rim.
  // It is painted after the handles to hide their inner sides, and its bottom overlaps the stem,
  // which starts at 0.58 s.
  c.Fill([&](float x, float y) {
    const float bowl = Ellipse(x, y, s * 0.5f, s * 0.30f, s * 0.27f, s * 0.30f);
    return std::max(bowl, s * 0.16f - y);
  }, shade);
  c.Fill([&](float x, float y) { return Box(x, y, s * 0.5f, s * 0.68f, s * 0.05f, s * 0.10f, 2); }, shade);
  c.Fill([&](float x, float y) { return Box(x, y, s * 0.5f, s * 0.84f, s * 0.20f, s * 0.06f, s * 0.03f); }, shade);
  return c.Bytes();
}

gfx::Image Arrow(int width, int height) {
  Canvas c(width, height);
  const float w = float(width), h = float(height);
  auto chevron = [&](float x, float y, float grow) {
    // Two thick strokes meeting at the right.
    auto seg = [](float px, float py, float ax, float ay, float bx, float by) {
      const float dx = bx - ax, dy = by - ay;
      // Clamping t to the segment gives the strokes round ends.
      const float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
      return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    // The nearer stroke wins, which joins the two. Half the thickness is 0.11 w, and grow adds
    // pixels to it all round.
    const float d = std::min(seg(x, y, w * 0.28f, h * 0.18f, w * 0.72f, h * 0.5f),
                             seg(x, y, w * 0.72f, h * 0.5f, w * 0.28f, h * 0.82f));
    return d - w * 0.11f - grow;
  };
  c.Fill([&](float x, float y) { return chevron(x, y + 4, 3); }, [](float, float) { return Rgba{0, 0, 0, 0.45f}; });
  c.Fill([&](float x, float y) { return chevron(x, y, 0); },
         [&](float, float y) { return Mix({1, 1, 1, 1}, {0.86f, 0.88f, 0.92f, 1}, y / h); });
  return c.Bytes();
}

gfx::Image VideoSign(int size) {
  Canvas c(size, size);
  const float s = float(size), m = s / 2;
  auto disc = [&](float x, float y) { return std::hypot(x - m, y - m) - s * 0.44f; };
  // Sampling at y - 3 moves the shadow 3 pixels down. It fits the picture from size 50 up, where
  // the 0.06 s margin below the disc reaches 3 pixels.
  c.Fill([&](float x, float y) { return disc(x, y - 3); }, [](float, float) { return Rgba{0, 0, 0, 0.35f}; });
  c.Fill(disc, [&](float, float y) { return Mix({1, 1, 1, 1}, {0.88f, 0.86f, 0.94f, 1}, y / s); });
  // A play triangle, its weight a little right of the middle as the eye expects.
  const float left = s * 0.38f, right = s * 0.70f, half = s * 0.19f;
  auto triangle = [&](float x, float y) {
    // Dividing by norm turns the vertical gap to a slanted side into the distance square to it, so
    // those sides are as soft as the upright one. Here slope is 0.19 / 0.32, about 0.59, and norm
    // about 1.16.
    const float slope = half / (right - left), norm = std::hypot(1.0f, slope);
    const float edge = (std::fabs(y - m) - (right - x) * slope) / norm;
    return std::max(left - x, edge);
  };
  c.Fill(triangle, [](float, float) { return Rgba{0.50f, 0.26f, 0.74f, 1}; });
  return c.Bytes();
}

gfx::Image Portrait(int size, const ClimberLook& look) {
  Canvas c(size, size);
  const float s = float(size);
  const Rgba skyTop{0.55f, 0.75f, 0.95f, 1}, skyLow{0.92f, 0.95f, 0.98f, 1};
  // A box the size of the picture still fully covers its border pixels: their centres lie 0.5
  // inside, and Cover(-0.5) is 1.
  c.Fill([&](float x, float y) { return Box(x, y, s / 2, s / 2, s / 2, s / 2, 0); },
         [&](float, float y) { return Mix(skyTop, skyLow, y / s); });
  const Rgba skin = From(look.skin), hair = From(look.hair), shirt = From(look.shirt);
  // The clamp keeps unusual proportions inside the frame: the head's radius stays between 0.136 s
  // and 0.204 s. Nearly everything on the face and head is measured in headR, so it scales along.
  const float headR = s * 0.17f * std::clamp(look.head, 0.8f, 1.2f);
  const float cx = s * 0.5f, cy = s * 0.40f;
  // Shoulders and chest in the shirt, with the harness straps.
  const float shoulders = s * 0.34f * std::clamp(look.shoulders, 0.8f, 1.25f);
  // The ellipse's centre lies below the picture, so only its upper part shows, from 0.66 s down.
  c.Fill([&](float x, float y) { return Ellipse(x, y, cx, s * 1.02f, shoulders, s * 0.36f); },
         [&](float x, float) { return Shade(shirt, 1.05f - 0.25f * std::fabs(x - cx) / shoulders); });
  const Rgba harness = From(look.harness);
  c.Fill([&](float x, float y) { return std::max(std::fabs(x - (cx - s * 0.12f)) - s * 0.025f, s * 0.70f - y); },
         [&](float, float) { return harness; });
  c.Fill([&](float x, float y) { return std::max(std::fabs(x - (cx + s * 0.12f)) - s * 0.025f, s * 0.70f - y); },
         [&](float, float) { return harness; });
  // Neck, head, ears.
  c.Fill([&](float x, float y) { return Box(x, y, cx, cy + headR * 1.1f, headR * 0.42f, headR * 0.5f, 4); },
         [&](float, float) { return Shade(skin, 0.85f); });
  const bool longHair = look.hairStyle == HairStyle::Long || look.hairStyle == HairStyle::Braids ||
                        look.hairStyle == HairStyle::Ponytail || look.hairStyle == HairStyle::Pigtails;
  // Painted before the ears and face, which then cover its middle and leave hair at the sides. cy
  // - y keeps it below the head's centre; the crown comes later. These four styles look the same
  // in a portrait.
  if (longHair)
    c.Fill([&](float x, float y) { return std::max(Ellipse(x, y, cx, cy + headR * 0.5f, headR * 1.15f, headR * 1.5f),
                                                  cy - y); },
           [&](float, float) { return Shade(hair, 0.85f); });
  c.Fill([&](float x, float y) { return Circle(x, y, cx - headR, cy + headR * 0.1f, headR * 0.2f); },
         [&](float, float) { return Shade(skin, 0.9f); });
  c.Fill([&](float x, float y) { return Circle(x, y, cx + headR, cy + headR * 0.1f, headR * 0.2f); },
         [&](float, float) { return Shade(skin, 0.9f); });
  c.Fill([&](float x, float y) { return Ellipse(x, y, cx, cy, headR * 0.95f, headR * 1.08f); },
         [&](float x, float y) { return Shade(skin, 1.08f - 0.18f * Clamp01((x - cx + y - cy) / (2 * headR) + 0.5f)); });
  // Cut off above cy + 0.25 headR, and painted before the mouth so the smile stays visible.
  if (look.beard)
    c.Fill([&](float x, float y) { return std::max(Ellipse(x, y, cx, cy + headR * 0.35f, headR * 0.9f, headR * 0.75f),
                                                  cy + headR * 0.25f - y); },
           [&](float, float) { return hair; });
  // Hair on top, unless bald.
  if (look.hairStyle != HairStyle::Bald) {
    // How far above the head's centre the hair stops, so a larger depth means less hair. With cy
    // 100 and headR 40, a buzz cut ends at y = 78 and the other styles at 86.
    const float depth = look.hairStyle == HairStyle::Buzz ? 0.55f : 0.35f;
    c.Fill([&](float x, float y) { return std::max(Ellipse(x, y, cx, cy - headR * 0.1f, headR * 1.02f, headR * 1.05f),
                                                  y - (cy - headR * depth)); },
           [&](float, float) { return hair; });
    // The strip, like the bun below, is added to the crown and does not replace it.
    if (look.hairStyle == HairStyle::Mohawk)
      c.Fill([&](float x, float y) { return Box(x, y, cx, cy - headR * 1.05f, headR * 0.16f, headR * 0.35f, 4); },
             [&](float, float) { return hair; });
    if (look.hairStyle == HairStyle::Bun)
      c.Fill([&](float x, float y) { return Circle(x, y, cx, cy - headR * 1.15f, headR * 0.32f); },
             [&](float, float) { return hair; });
  }
  // Eyes and a smile.
  const Rgba ink{0.12f, 0.09f, 0.08f, 1};
  c.Fill([&](float x, float y) { return Circle(x, y, cx - headR * 0.36f, cy + headR * 0.05f, headR * 0.09f); },
         [&](float, float) { return ink; });
  c.Fill([&](float x, float y) { return Circle(x, y, cx + headR * 0.36f, cy + headR * 0.05f, headR * 0.09f); },
         [&](float, float) { return ink; });
  // A thin ring cut to its lowest part, below cy + 0.45 headR, leaves the arc of the smile.
  c.Fill([&](float x, float y) {
    return std::max(std::fabs(Circle(x, y, cx, cy + headR * 0.25f, headR * 0.35f)) - headR * 0.05f,
                    cy + headR * 0.45f - y);
  }, [&](float, float) { return Rgba{0.55f, 0.20f, 0.18f, 1}; });
  // Headwear.
  const Rgba wear = From(look.headwearColor);
  // Painted last, over the hair. A mohawk reaches 1.40 headR above the centre and a helmet 1.20,
  // so the tip still shows above it.
  switch (look.headwear) {
    case Headwear::Helmet:
      c.Fill([&](float x, float y) { return std::max(Ellipse(x, y, cx, cy - headR * 0.15f, headR * 1.12f, headR * 1.05f),
                                                    y - (cy - headR * 0.3f)); },
             [&](float x, float) { return Shade(wear, 1.1f - 0.2f * Clamp01((x - cx) / headR + 0.5f)); });
      break;
    case Headwear::Cap:
    case Headwear::BackwardsCap:
      c.Fill([&](float x, float y) { return std::max(Ellipse(x, y, cx, cy - headR * 0.3f, headR * 1.0f, headR * 0.9f),
                                                    y - (cy - headR * 0.45f)); },
             [&](float, float) { return wear; });
      c.Fill([&](float x, float y) {
        // The peak's side tells the two caps apart: right for Cap, left for BackwardsCap. It runs
        // from 0.20 to 1.30 headR off the centre.
        const float peak = look.headwear == Headwear::Cap ? headR * 0.75f : -headR * 0.75f;
        return Box(x, y, cx + peak, cy - headR * 0.48f, headR * 0.55f, headR * 0.08f, 3);
      }, [&](float, float) { return Shade(wear, 0.8f); });
      break;
    case Headwear::Headband:
      c.Fill([&](float x, float y) { return std::max(Ellipse(x, y, cx, cy, headR * 0.97f, headR * 1.1f),
                                                    std::fabs(y - (cy - headR * 0.45f)) - headR * 0.1f); },
             [&](float, float) { return wear; });
      break;
    case Headwear::Beanie:
      c.Fill([&](float x, float y) { return std::max(Ellipse(x, y, cx, cy - headR * 0.2f, headR * 1.05f, headR * 1.0f),
                                                    y - (cy - headR * 0.35f)); },
             [&](float, float) { return wear; });
      c.Fill([&](float x, float y) { return Circle(x, y, cx, cy - headR * 1.2f, headR * 0.2f); },
             [&](float, float) { return Shade(wear, 1.15f); });
      break;
    case Headwear::None:
      break;
  }
  return c.Bytes();
}

gfx::Image RockPicture(int width, int height, const RockDef& rock) {
  Canvas c(width, height);
  const float w = float(width), h = float(height);
  const Rgba top = From(rock.sky.top), horizon = From(rock.sky.horizon);
  c.Fill([&](float x, float y) { return Box(x, y, w / 2, h / 2, w / 2, h / 2, 0); },
         [&](float, float y) { return Mix(top, horizon, y / h); });
  // From a little under the start to a little over the cup, scaled to fit the picture's height;
  // the route is much taller than wide, so it shows as a spire with its face around it.
  const float low = rock.start.y - 1.5f, high = std::max(rock.cup.y, rock.start.y + 1) + 1.5f;
  // high is at least 4 above low, even when the cup is level with the start or below it, so the
  // scale stays finite and positive. With the start at 0 and the cup at 17, 20 units fill the
  // height: 10 pixels a unit at h = 200.
  const float scale = h / (high - low);
  const float mid = (rock.start.x + rock.cup.x) / 2;
  // Widths are stretched 2.2 times against heights, around the midpoint of start and cup. At 10
  // pixels a unit, one unit sideways takes 22.
  auto px = [&](float x) { return w / 2 + (x - mid) * scale * 2.2f; };
  // World y goes up and picture y down, hence the flip: at that scale, with low at -1.5, y = 0
  // lands on row 185.
  auto py = [&](float y) { return h - (y - low) * scale; };
  // The wall behind the line.
  const float half = rock.palette.faceWidth / 2;
  // A trapezoid narrowing to 60% at the top, where it stops 1.2 units short of the picture's edge
  // to leave sky above.
  std::vector<float> xs{px(mid - half), px(mid + half), px(mid + half * 0.6f), px(mid - half * 0.6f)};
  std::vector<float> ys{py(low), py(low), py(high - 1.2f), py(high - 1.2f)};
  Polygon(c, xs, ys, From(rock.palette.faceDark));
  // Pieces are painted in list order, so later ones lie over earlier ones. The parts outside the
  // picture are clipped.
  for (const RockPiece& piece : rock.pieces) {
    // The two lists are reused and still hold the wall's or the last piece's corners, so they must
    // be emptied first.
    xs.clear();
    ys.clear();
    for (const auto& p : piece.points) {
      xs.push_back(px(p.x));
      ys.push_back(py(p.y));
    }
    const bool ground = piece.kind == PieceKind::Ground;
    const Rgba colour = ground ? From(rock.palette.moss) : From(rock.palette.rock);
    Polygon(c, xs, ys, colour);
  }
  return c.Bytes();
}

}  // namespace crux::menuart
