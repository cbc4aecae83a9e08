#pragma once
// Unit quaternions for rotations. Euler angles are in degrees and apply about z, then x, then y
// (so a yaw about y is outermost), which is the order the scene data's angles were authored in.

#include <cmath>

#include "common/Math.h"
#include "common/Vec3.h"

namespace crux {

struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static constexpr Quat Identity() { return {}; }
  // Rotation by angleDegrees about axis (any length but zero).
  static Quat AngleAxis(float angleDegrees, Vec3 axis);
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float xDeg, float yDeg, float zDeg) { return Euler(Vec3{xDeg, yDeg, zDeg}); }

  friend constexpr bool operator==(const Quat& a, const Quat& b) = default;
};

constexpr Quat operator*(const Quat& a, const Quat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates a vector.
constexpr Vec3 operator*(const Quat& q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = 2.0f * Cross(u, v);
  return v + q.w * t + Cross(u, t);
}
constexpr Quat Conjugate(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }
// For unit quaternions the inverse is the conjugate; normalise first when in doubt.
constexpr Quat Inverse(const Quat& q) { return Conjugate(q); }
constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quat Normalized(const Quat& q) {
  float len = std::sqrt(Dot(q, q));
  return len > 1e-12f ? Quat{q.x / len, q.y / len, q.z / len, q.w / len} : Quat{};
}
// Euler angles in degrees, each in 0..360, such that Quat::Euler(EulerAngles(q)) gives q back.
Vec3 EulerAngles(const Quat& q);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace crux
