#include "climb_screens/RunProfile.h"

#include <algorithm>
#include <cmath>

#include "climber/HandCollision.h"
#include "climber/PlayerController.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/UIGraphic.h"
#include "look/HudArt.h"

namespace crux {
namespace {

struct Rgba {
  float r, g, b, a;
};

void Blend(gfx::Image& image, int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  std::uint8_t* p = image.Pixel(x, y);
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  const float under = p[3] / 255.0f;
  const float out = a + under * (1 - a);
  auto mix = [&](std::uint8_t& ch, float v) {
    const float was = ch / 255.0f;
    const float mixed = out > 0 ? (v * a + was * under * (1 - a)) / out : 0;
    ch = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
  };
  mix(p[0], c.r);
  mix(p[1], c.g);
  mix(p[2], c.b);
  p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
}

// A soft round dot: antialiased by its distance to the edge.
void Dot(gfx::Image& image, float cx, float cy, float radius, Rgba c) {
  for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
    for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      if (cover > 0) Blend(image, x, y, {c.r, c.g, c.b, c.a * cover});
    }
}

// A thick line as dots along it: plenty for a chart of a few hundred pixels.
void Line(gfx::Image& image, float x0, float y0, float x1, float y1, float width, Rgba c) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  const int steps = std::max(1, int(length * 2));
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    Dot(image, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 0.5f, c);
  }
}

}  // namespace

constexpr float kLeastTop = 2.0f;  // metres

gfx::Image DrawProfile(const ProfileData& data, float recordHeight, float rockHeight, int width, int height) {
  width = std::max(width, 8);
  height = std::max(height, 8);
  gfx::Image image{.width = width, .height = height,
                   .rgba = std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, 0)};
  const float pad = 14;
  const float lastTime = data.times.empty() ? 1 : std::max(data.times.back(), 1.0f);
  // The height axis goes a little above what the run and the record reached, not to the rock's
  // top: a metre of a 26 m rock would be a flat line along the bottom. Never above the rock, and
  // never under a couple of metres, so a hop off the ground does not look like a mountain.
  float reached = std::max(recordHeight, 0.0f);
  for (float h : data.heights) reached = std::max(reached, h);
  float top = std::max(reached, kLeastTop) * 1.15f;
  if (rockHeight > 0) top = std::min(top, std::max(rockHeight, reached));
  top = std::max(top, 0.5f);
  // Rows count from the top of the picture; the chart's heights from its bottom.
  auto px = [&](float t) { return pad + (float(width) - 2 * pad) * std::clamp(t / lastTime, 0.0f, 1.0f); };
  auto py = [&](float h) { return float(height) - pad - (float(height) - 2 * pad) * std::clamp(h / top, 0.0f, 1.0f); };

  // Faint guides at quarters of the axis.
  for (int q = 1; q <= 4; ++q) {
    const float y = py(top * float(q) / 4);
    Line(image, pad, y, float(width) - pad, y, 1.5f, {1, 1, 1, 0.10f});
  }
  // The record to beat: a dashed gold line.
  if (recordHeight > 0) {
    const float y = py(recordHeight);
    for (float x = pad; x < float(width) - pad; x += 18) Line(image, x, y, std::min(x + 10, float(width) - pad), y, 3, {1, 0.80f, 0.25f, 0.9f});
  }
  // The climb, under-filled so it reads as a mountain of its own.
  const std::size_t n = std::min(data.times.size(), data.heights.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = int(px(data.times[i]));
    for (int y = int(py(data.heights[i])); y < int(float(height) - pad); ++y) Blend(image, x, y, {0.45f, 0.65f, 1, 0.18f});
  }
  for (std::size_t i = 1; i < n; ++i)
    Line(image, px(data.times[i - 1]), py(data.heights[i - 1]), px(data.times[i]), py(data.heights[i]), 4,
         {0.80f, 0.90f, 1, 1});
  for (const ProfileMark& m : data.marks) {
    const Rgba colour = m.kind == ProfileMark::Kind::Grab   ? Rgba{0.45f, 0.95f, 0.55f, 1}
                        : m.kind == ProfileMark::Kind::Fall ? Rgba{1, 0.65f, 0.20f, 1}
                                                            : Rgba{1, 0.30f, 0.30f, 1};
    Dot(image, px(m.time), py(m.height), m.kind == ProfileMark::Kind::Grab ? 4.5f : 6, colour);
  }
  return image;
}

void RunProfile::Update() {
  PlayerController* p = player.Get();
  // A frozen climb (a panel up) adds nothing: the profile is of the climbing.
  if (!p || time().deltaTime() <= 0) return;
  const float t = p->GetPlayTime(), h = p->GetCurrentHeight();
  data_.times.push_back(t);
  data_.heights.push_back(h);
  auto mark = [&](ProfileMark::Kind kind) { data_.marks.push_back({.kind = kind, .time = t, .height = h}); };
  if (p->isFalling && !wasFalling_) mark(ProfileMark::Kind::Fall);
  wasFalling_ = p->isFalling;
  const bool left = p->leftHand && p->leftHand->taked, right = p->rightHand && p->rightHand->taked;
  if ((left && !leftHeld_) || (right && !rightHeld_)) mark(ProfileMark::Kind::Grab);
  leftHeld_ = left;
  rightHeld_ = right;
  if (lastHealth_ >= 0 && p->health < lastHealth_) mark(ProfileMark::Kind::Hit);
  lastHealth_ = p->health;
}

void RunProfile::Imagine(float top, float seconds) {
  data_ = {};
  const int frames = std::max(2, int(seconds * 30));
  float dropped = 0;
  for (int i = 0; i <= frames; ++i) {
    const float t = seconds * float(i) / float(frames), u = t / std::max(seconds, 1.0f);
    // Jumps in steps, a slip at three fifths that costs a few metres, won back by the end.
    const float steps = u + 0.025f * std::sin(u * 40);
    if (u > 0.6f && u < 0.64f) dropped = std::min(dropped + 0.012f, 0.12f);
    const float h = std::max(0.0f, top * std::clamp(steps - dropped * (1 - u) / 0.4f, 0.0f, 1.0f));
    data_.times.push_back(t);
    data_.heights.push_back(h);
    if (i % 120 == 60) data_.marks.push_back({.kind = ProfileMark::Kind::Grab, .time = t, .height = h});
    if (i == frames * 6 / 10) data_.marks.push_back({.kind = ProfileMark::Kind::Fall, .time = t, .height = h});
    if (i == frames * 64 / 100) data_.marks.push_back({.kind = ProfileMark::Kind::Hit, .time = t, .height = h});
  }
}

void RunProfile::Draw(float recordHeight, float rockHeight) {
  ui::Image* shown = chart.Get();
  if (!shown) return;
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics) return;
  if (texture_) graphics->DestroyTexture(texture_);
  const gfx::Image image = DrawProfile(data_, recordHeight, rockHeight, width, height);
  texture_ = graphics->CreateTexture({.width = image.width, .height = image.height}, image.rgba);
  shown->sprite = {.texture = texture_, .pixelSize = {float(image.width), float(image.height)}};
  shown->color = {1, 1, 1, 1};
}

void RunProfile::OnDestroy() {
  if (texture_)
    if (gfx::Graphics* g = GetGraphics(engine())) g->DestroyTexture(texture_);
  texture_ = {};
}

}  // namespace crux
