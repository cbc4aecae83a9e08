#include "engine/gfx/Culling.h"

namespace crux::engine::gfx {

bool OutsideView(const crux::gfx::Mat4& m, crux::Vec3 lo, crux::Vec3 hi) {
  // Per side of the clip volume (x < -w, x > w, y..., z...), how many corners lie beyond it; the
  // tests are linear in homogeneous space, so corners behind the eye need no special case.
  int beyond[6] = {};
  for (int i = 0; i < 8; ++i) {
    const crux::Vec3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    float c[4];
    for (int row = 0; row < 4; ++row)
      c[row] = m.At(row, 0) * p.x + m.At(row, 1) * p.y + m.At(row, 2) * p.z + m.At(row, 3);
    for (int axis = 0; axis < 3; ++axis) {
      if (c[axis] < -c[3]) ++beyond[2 * axis];
      if (c[axis] > c[3]) ++beyond[2 * axis + 1];
    }
  }
  for (int side : beyond)
    if (side == 8) return true;
  return false;
}

}  // namespace crux::engine::gfx
