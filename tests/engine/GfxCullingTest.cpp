/*
 * Places a cube by translation for each case and checks that OutsideView reports true just for
 * those lying wholly beyond a side of a perspective view.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Culling.h"
#include "platform/Graphics.h"

namespace crux::engine::gfx {
namespace {

using crux::gfx::CameraView;
using crux::gfx::Mat4;

TEST(GfxCullingTest, BoxesBeyondAnySideOfTheViewAreLeftOutAndAllOthersKept) {
  // A perspective camera at the origin looking along +z, as the climb's camera does.
  CameraView view;
  view.orthographic = false;
  view.fieldOfView = 60;
  view.worldToCamera = CameraView::FromTransform({0, 0, 0}, {});
  const Mat4 viewProjection = view.Projection(0.5625f) * view.worldToCamera;
  struct Case {
    const char* what;
    Vec3 at;
    float half;
    bool outside;
  };
  // At depth 10 the view reaches 10 * tan(30°) = 5.77 up and, times 0.5625, 3.25 sideways. The
  // straddling cube has its centre outside at -3.3 but spans -4.3 to -2.3, so it must be kept.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 1, false},
      {"behind the eye", {0, 0, -10}, 1, true},
      {"far to the left", {-30, 0, 10}, 1, true},
      {"far above", {0, 30, 10}, 1, true},
      {"beyond the far plane", {0, 0, 2000}, 1, true},
      {"straddling the left edge", {-3.3f, 0, 10}, 1, false},
      {"around the eye", {0, 0, 0}, 1, false},
      {"huge, corners all outside", {0, 0, 10}, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mat4 place = Mat4::Translation(c.at);
    EXPECT_EQ(OutsideView(viewProjection * place, {-c.half, -c.half, -c.half}, {c.half, c.half, c.half}), c.outside);
  }
}

}  // namespace
}  // namespace crux::engine::gfx
