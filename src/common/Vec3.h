/*
 * Passes small float triples by value through componentwise operators; Length builds on Dot, and
 * the scalar-first product on the vector-first one.
 */
#pragma once
// A plain 3D vector for game logic (positions, velocities, impulses, random offsets).

#include <cmath>

namespace crux {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
  // Exact float comparison: a NaN component makes a vector unequal to itself, and 0 equals -0.
  friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }

}  // namespace crux
