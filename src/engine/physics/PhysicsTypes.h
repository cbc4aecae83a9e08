#pragma once
// Small value types of the physics world: vectors, rotations, checkable handles. No Bullet types,
// so the scene layer can hold them without pulling Bullet's headers in.

#include <cmath>
#include <compare>
#include <cstdint>

namespace crux::physics {

struct Vec3 {
  float x = 0, y = 0, z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend bool operator==(Vec3, Vec3) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(Vec2, Vec2) = default;
};

// Unit quaternion; identity by default.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(Quat, Quat) = default;

  static Quat AxisAngle(Vec3 axis, float radians) {
    const float len = axis.Length();
    if (len == 0) return {};
    const float s = std::sin(radians * 0.5f) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
  }
};

// A slot index and a generation: a handle to something that was destroyed reads as gone, and a
// reused slot never answers to an old handle. Zero generation means none.
template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend auto operator<=>(Handle, Handle) = default;
  std::uint64_t Key() const { return (std::uint64_t{index} << 32) | generation; }
};

using BodyId = Handle<struct BodyTag>;
using JointId = Handle<struct JointTag>;

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace crux::physics
