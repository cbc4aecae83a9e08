#pragma once
// Lattice noise from an integer hash, shared by the rock's meshes and its wall: the same rock for
// the same seed on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/GfxMath.h"

namespace crux::rockmesh {

inline float Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise in 0..1. With `periodY` above 0 the lattice repeats every that many cells in y, so
// a texture made from it tiles upward; `periodX` likewise across.
inline float Noise(float x, float y, std::uint32_t seed, int periodY = 0, int periodX = 0) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  float fx = s(x - static_cast<float>(xi)), fy = s(y - static_cast<float>(yi));
  auto wrap = [](int v, int period) { return period > 0 ? ((v % period) + period) % period : v; };
  int y0 = wrap(yi, periodY), y1 = wrap(yi + 1, periodY), x0 = wrap(xi, periodX), x1 = wrap(xi + 1, periodX);
  float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed), c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

inline gfx::Color Mix(gfx::Color a, gfx::Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// 0 below a, 1 above b, a smooth rise between.
inline float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

inline gfx::Color Scaled(gfx::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace crux::rockmesh
