#pragma once
// The renderer in the frame loop: every frame it draws each enabled camera (lower depth first)
// with the renderers its culling mask sees, through the camera's effects, then the overlays.
// The host presents the frame; this only draws it.

#include <vector>

#include "platform/Camera.h"
#include "platform/EngineSystem.h"
#include "platform/Graphics.h"
#include "platform/Rendering.h"
#include "platform/Text.h"

namespace crux::engine::gfx {

class RenderSystem final : public EngineSystem {
 public:
  // Both outlive the system; `text` may be null (no labels).
  RenderSystem(crux::gfx::Graphics& graphics, crux::gfx::TextSystem* text) : graphics_(graphics), text_(text) {}

  crux::gfx::Graphics& graphics() { return graphics_; }
  crux::gfx::TextSystem* text() { return text_; }

  // Where "the screen" is: the real one by default, or an off-screen target of any size
  // (screenshots at a size the window does not have).
  void SetScreen(crux::gfx::RenderTarget screen) { screen_ = screen; }
  crux::gfx::RenderTarget Screen() const { return screen_; }

  // The share of the screen's resolution cameras drawing to the screen get (at most 1); the
  // overlays (HUD, text) always draw at the screen's own.
  void SetSceneScale(float scale) { sceneScale_ = scale > 0 && scale < 1 ? scale : 1; }
  float sceneScale() const { return sceneScale_; }

  void Render() override;
  bool SendsPostRender() const override { return true; }

  // One camera, now: its picture into its target, then its OnPostRender.
  void RenderCamera(Camera& camera);
  void AddOverlay(Overlay& overlay);
  void RemoveOverlay(Overlay& overlay);

  // The camera whose draws are being gathered, while they are (renderers that face or sort
  // towards the camera ask); nullptr otherwise.
  Camera* renderingCamera() const { return renderingCamera_; }

  // The material a renderer without one draws with.
  const crux::gfx::Material& Fallback();
  const crux::gfx::Material& SpriteFallback();

 private:
  crux::gfx::Graphics& graphics_;
  crux::gfx::TextSystem* text_;
  crux::gfx::RenderTarget screen_;
  std::vector<Overlay*> overlays_;
  Camera* renderingCamera_ = nullptr;
  float sceneScale_ = 1;
  crux::gfx::DrawList list_;
  std::unique_ptr<crux::gfx::Material> fallback_, spriteFallback_;
};

}  // namespace crux::engine::gfx
