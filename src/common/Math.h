#pragma once
// More vector arithmetic on top of the plain Vec3: what transforms, cameras and the climber's
// steering need. Vec3 itself stays a plain aggregate shared by every module.

#include <cmath>
#include <numbers>

#include "common/Vec3.h"

namespace crux {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

constexpr Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
constexpr Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
constexpr Vec3& operator*=(Vec3& a, float s) { return a = a * s; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }

constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Component-wise product, as scales combine.
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
// A zero vector stays zero rather than turning into NaNs.
inline Vec3 Normalized(Vec3 a) {
  float len = Length(a);
  return len > 1e-12f ? a / len : Vec3{};
}
// Linear interpolation with t clamped to 0..1, as the camera follow expects.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}

}  // namespace crux
