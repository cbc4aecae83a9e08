#include "common/Quat.h"

#include <algorithm>
#include <cmath>

#include "common/Math.h"

namespace crux {

namespace {

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a value just under 0 can round back up to exactly 360.
  return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Quat Quat::AngleAxis(float angleDegrees, Vec3 axis) {
  Vec3 n = Normalized(axis);
  float half = angleDegrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
  // z first, then x, then y.
  Quat qx = AngleAxis(degrees.x, {1, 0, 0});
  Quat qy = AngleAxis(degrees.y, {0, 1, 0});
  Quat qz = AngleAxis(degrees.z, {0, 0, 1});
  return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& q0) {
  Quat q = Normalized(q0);
  // Rotation matrix entries needed for R = Ry * Rx * Rz.
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r20 = 2 * (q.x * q.z - q.w * q.y);
  float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(r02, r22);
    z = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    y = std::atan2(-r20, r00);
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::abs(Dot(Normalized(a), Normalized(b))), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

Quat Slerp(const Quat& a, const Quat& b0, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Quat b = b0;
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Normalized(Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace crux
