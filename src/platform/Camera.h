#pragma once
// A camera: sees the renderers of its layers and draws them into the screen or its target
// texture, through its image effects. Every enabled camera renders once a frame, lower depth
// first; Render() draws one extra frame at once (the share picture). The camera's object hears
// OnPostRender after each of its frames.
//
// The main camera is the active object tagged "MainCamera" (Engine::mainCamera).

#include <memory>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Graphics.h"

namespace crux {

class Engine;

// A component on a camera's object that draws the camera's picture into the destination: the
// screen filters. Effects run in the order of their components, then the camera's materials.
class PostEffect {
 public:
  virtual ~PostEffect() = default;
  virtual void OnRenderImage(gfx::Graphics& graphics, gfx::TextureId source, gfx::RenderTarget destination) = 0;
};

class Camera : public Behaviour<Camera> {
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the visible height, world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  gfx::ClearFlags clearFlags = gfx::ClearFlags::ColorAndDepth;
  gfx::Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;                     // draw order among cameras
  unsigned cullingMask = ~0u;          // bit n: objects on layer n are seen
  gfx::RenderTextureId targetTexture;  // none: the screen
  // Full-screen passes after the picture, in order: each draws the previous image through it.
  std::vector<gfx::MaterialRef> postEffects;

  // Renders one frame now into the target (the screen when none). False when nothing can render
  // (no graphics in this run).
  bool Render();
  // The view this camera has now.
  gfx::CameraView View() const;
  // Pixel size of what the camera draws into.
  std::optional<gfx::TextureSize> TargetSize() const;

  // The camera on the main camera object, or nullptr.
  static Camera* main(Engine& engine);
};

}  // namespace crux
