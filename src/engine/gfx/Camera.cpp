/*
 * Connects the platform's Camera to the RenderSystem: View turns the component's transform and
 * settings into a CameraView, while TargetSize and Render look the system up on each call and
 * answer nullopt or false when the engine has none.
 */
#include "platform/Camera.h"

#include "engine/gfx/RenderSystem.h"
#include "platform/Engine.h"

namespace crux {

using namespace crux::gfx;

CameraView Camera::View() const {
  CameraView v;
  v.worldToCamera = CameraView::FromTransform(transform().position(), transform().rotation());
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.clear = clearFlags;
  v.clearColor = backgroundColor;
  return v;
}

std::optional<TextureSize> Camera::TargetSize() const {
  auto* system = engine().GetSystem<engine::gfx::RenderSystem>();
  if (!system) return std::nullopt;
  // A target texture takes precedence; without one the size is that of the system's Screen().
  return system->graphics().TargetSize(targetTexture ? RenderTarget{targetTexture} : system->Screen());
}

bool Camera::Render() {
  auto* system = engine().GetSystem<engine::gfx::RenderSystem>();
  if (!system) return false;
  system->RenderCamera(*this);
  return true;
}

Camera* Camera::main(Engine& engine) {
  GameObject* o = engine.mainCamera();
  return o ? o->GetComponent<Camera>() : nullptr;
}

}  // namespace crux
