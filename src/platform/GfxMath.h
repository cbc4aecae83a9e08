/*
 * Supplies the transforms that carry points from object space through world and view space to clip
 * space. The builders start from the identity a default Mat4 holds and overwrite only the entries
 * they need, so changing that default would break them. Products read right to left: projection *
 * view * model applies the model first. Everything is a plain value with no shared state, and
 * arguments such as a zero-width range are not checked.
 */
#pragma once
// The small vector and matrix kit the renderer speaks: column vectors, column-major 4x4
// matrices (the layout GL uniforms take), right-handed view space looking down -z.

#include <cmath>

#include "common/Math.h"
#include "common/Quat.h"
#include "common/Vec3.h"

namespace crux::gfx {

struct Vec2 {
  float x = 0, y = 0;
};

// The game's own vector and rotation; the renderer adds matrices on top.
using Vec3 = crux::Vec3;
using Quat = crux::Quat;
using crux::Cross;
using crux::Dot;
using crux::Length;
using crux::Normalized;

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Linear RGBA, 0..1 each.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

  // Index is col * 4 + row, so At(0, 3), the x translation, is m[12]. Neither index is
  // range-checked.
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        // Sums go into a separate r, so a product can be assigned back to one of its own operands.
        for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, c);
        r.At(row, c) = s;
      }
    return r;
  }
  Vec3 TransformPoint(Vec3 p) const {
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    Vec3 r{At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
           At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
           At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    // Only a projection makes w differ from 1. At w == 0 there is no finite point, so the
    // undivided coordinates come back.
    return w != 0 && w != 1 ? r * (1.0f / w) : r;
  }
  // For directions and offsets: translation and the w row are ignored.
  Vec3 TransformVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
  }

  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x, r.At(1, 3) = t.y, r.At(2, 3) = t.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x, r.At(1, 1) = s.y, r.At(2, 2) = s.z;
    return r;
  }
  // Expects a unit quaternion; another length adds scale or skew.
  static Mat4 Rotation(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z,
          wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.At(0, 0) = 1 - 2 * (yy + zz), r.At(0, 1) = 2 * (xy - wz), r.At(0, 2) = 2 * (xz + wy);
    r.At(1, 0) = 2 * (xy + wz), r.At(1, 1) = 1 - 2 * (xx + zz), r.At(1, 2) = 2 * (yz - wx);
    r.At(2, 0) = 2 * (xz - wy), r.At(2, 1) = 2 * (yz + wx), r.At(2, 2) = 1 - 2 * (xx + yy);
    return r;
  }
  // Scale acts first and translation last: with no rotation, x = 1 under scale 2 and translation 5
  // gives 7, not 12.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) { return Translation(t) * Rotation(q) * Scale(s); }

  // GL clip space (-1..1 depth). Half-height `size`, as an orthographic camera's size.
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    r.At(0, 0) = 2 / (right - left), r.At(1, 1) = 2 / (top - bottom), r.At(2, 2) = -2 / (farZ - nearZ);
    r.At(0, 3) = -(right + left) / (right - left), r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
  }
  static Mat4 Perspective(float fovYRadians, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYRadians * 0.5f);
    r.At(0, 0) = f / aspect, r.At(1, 1) = f, r.At(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    // The bottom row makes w = -z, which needs the identity's 1 at (3, 3) cleared. With near 1 and
    // far 3, z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    r.At(2, 3) = 2 * farZ * nearZ / (nearZ - farZ), r.At(3, 2) = -1, r.At(3, 3) = 0;
    return r;
  }
  // World to view for an eye at `eye` looking at `target`.
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // up must not be parallel to the view direction, or the cross product is zero and no side axis
    // exists.
    Vec3 f = Normalized(target - eye), s = Normalized(Cross(f, up)), u = Cross(s, f);
    Mat4 r;
    r.At(0, 0) = s.x, r.At(0, 1) = s.y, r.At(0, 2) = s.z, r.At(0, 3) = -Dot(s, eye);
    r.At(1, 0) = u.x, r.At(1, 1) = u.y, r.At(1, 2) = u.z, r.At(1, 3) = -Dot(u, eye);
    r.At(2, 0) = -f.x, r.At(2, 1) = -f.y, r.At(2, 2) = -f.z, r.At(2, 3) = Dot(f, eye);
    return r;
  }
  // Inverse of a rotation-translation(-uniform scale) matrix, the kind cameras and bones have.
  Mat4 RigidInverse() const {
    Mat4 r;
    float s2 = At(0, 0) * At(0, 0) + At(1, 0) * At(1, 0) + At(2, 0) * At(2, 0);
    // The transpose carries the scale once, so dividing by its square leaves the reciprocal: scale
    // 2 gives 2 / 4 = 0.5. Only the first column is measured, hence the uniform scale.
    float inv = s2 > 0 ? 1.0f / s2 : 1.0f;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.At(i, j) = At(j, i) * inv;
    Vec3 t{At(0, 3), At(1, 3), At(2, 3)};
    Vec3 rt = r.TransformVector(t);
    r.At(0, 3) = -rt.x, r.At(1, 3) = -rt.y, r.At(2, 3) = -rt.z;
    return r;
  }
};

}  // namespace crux::gfx
