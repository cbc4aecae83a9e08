/*
 * Builds and inverts 2D affine transforms.
 */
#include <cmath>

#include "common/Math.h"
#include "platform/UIGeometry.h"

namespace crux::ui {

Affine2 Affine2::Inverse() const {
  const float det = Determinant();
  // A collapsed transform has no inverse. This result sends every finite point to (1e30, 1e30),
  // far outside ordinary rectangles, so hit tests on a zero-scaled object miss.
  if (!(std::fabs(det) > 1e-12f)) return {0, 0, 0, 0, 1e30f, 1e30f};
  const float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Affine2::Trs(Vec2 translation, float rotationDegrees, Vec2 scale) {
  float cs = 1.0f, sn = 0.0f;
  if (rotationDegrees != 0.0f) {
    const float radians = rotationDegrees * kPi / 180.0f;
    cs = std::cos(radians);
    sn = std::sin(radians);
  }
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

}  // namespace crux::ui
