/*
 * Builds camera matrices and runs the chain of image effects. RenderWithEffects draws the scene
 * into a temporary target, then hands the picture from effect to effect, holding at most two
 * temporaries at a time, until the last effect writes to the real target.
 */
#include <cmath>
#include <numbers>

#include "platform/Graphics.h"
#include "platform/Log.h"

namespace crux::gfx {

Mat4 CameraView::Projection(float aspect) const {
  if (orthographic) {
    // The size is half the height: 5 at an aspect of 2 spans -10..10 across and -5..5 up.
    float h = orthographicSize, w = orthographicSize * aspect;
    return Mat4::Ortho(-w, w, -h, h, nearClip, farClip);
  }
  return Mat4::Perspective(fieldOfView * std::numbers::pi_v<float> / 180.0f, aspect, nearClip, farClip);
}

Mat4 CameraView::FromTransform(Vec3 position, Quat rotation) {
  // The inverse takes world space to the camera's; the scale then negates z, so the camera's own
  // +z becomes -z in view space.
  return Mat4::Scale({1, 1, -1}) * Mat4::TRS(position, rotation, {1, 1, 1}).RigidInverse();
}

CameraView CameraView::ScreenSpace(int width, int height) {
  CameraView v;
  // Camera at the origin looking down -z; the ortho box is placed so x 0..w, y 0..h map to the
  // whole target, with z in -1..1 kept from clipping flat widgets.
  v.orthographic = true;
  // For 540 x 960 the half height is 480 around a centre of (270, 480), so y spans 0..960. At the
  // matching aspect of 0.5625, x spans 0..540.
  v.orthographicSize = static_cast<float>(height) * 0.5f;
  v.worldToCamera = FromTransform({static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0}, {});
  v.nearClip = -100;
  v.farClip = 100;
  v.clear = ClearFlags::Nothing;
  return v;
}

void RenderWithEffects(Graphics& graphics, const CameraView& view, const DrawList& list, RenderTarget target,
                       std::span<const ImageEffect> effects) {
  if (effects.empty()) {
    graphics.Render(view, list, target);
    return;
  }
  auto size = graphics.TargetSize(target);
  if (!size || size->width <= 0 || size->height <= 0) return;
  RenderTextureId scene = graphics.AcquireTemporary(size->width, size->height, true);
  if (!scene) {
    log::Warning("no target for image effects; rendering without them");
    graphics.Render(view, list, target);
    return;
  }
  graphics.Render(view, list, {scene});
  RenderTextureId source = scene;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    bool last = i + 1 == effects.size();
    RenderTextureId next = last ? RenderTextureId{} : graphics.AcquireTemporary(size->width, size->height, false);
    RenderTarget destination = last ? target : RenderTarget{next};
    // With no target for the picture in between, this effect writes the final one and the rest are
    // skipped.
    if (!last && !next) destination = target, last = true;
    effects[i](graphics, graphics.ColorTexture(source), destination);
    // Released only after the effect has read it.
    graphics.ReleaseTemporary(source);
    if (last) return;
    source = next;
  }
}

}  // namespace crux::gfx
