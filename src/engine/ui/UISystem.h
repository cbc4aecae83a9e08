#pragma once
// The interface in the frame loop: it keeps every canvas fitted to the screen, arranges rows and
// syncs rectangles into Transforms, and delivers pointer input at the start of each frame. The
// renderer asks it for the frame's draw list in its screen-space pass (BuildDrawList), so a
// headless run builds none.
//
// The windowed host turns its touch and mouse events into PointerInput (screen pixels, origin
// lower left, y up; one id per finger, kMousePointerId for the mouse; SdlPointer.h does it for
// SDL's events) and queues them here.

#include <cstdint>
#include <vector>

#include "platform/Ref.h"
#include "platform/Scene.h"

#include "engine/ui/CanvasDraws.h"
#include "engine/ui/FocusNavigator.h"
#include "platform/EngineSystem.h"
#include "platform/Rendering.h"
#include "platform/UICanvas.h"
#include "platform/UIDrawList.h"
#include "platform/UIPointer.h"

namespace crux::ui {

class UISystem : public EngineSystem {
 public:
  explicit UISystem(Vec2 screenSize = {1080.0f, 1920.0f}) : screenSize_(screenSize) {}

  Vec2 screenSize() const { return screenSize_; }
  // Every canvas follows at once (a resized window, a rotated phone).
  void SetScreenSize(Vec2 pixels);

  // Delivered at the start of the next frame, in order.
  void QueuePointer(const PointerInput& input) { queue_.push_back(input); }
  // Delivered now.
  void Feed(const PointerInput& input);

  // Root canvases that are enabled on active objects, bottom first.
  std::vector<Canvas*> Canvases() const;
  void Refresh();
  // Appends the screen canvases' draws, bottom canvas first, each back to front (world-space
  // canvases draw in the scene as renderers).
  void BuildDrawList(UIDrawList& list);
  // The renderer's pass over the finished frame: the screen canvases as renderer draws. A
  // screen of another size than before refits every canvas first.
  void AddScreenDraws(gfx::DrawList& list, gfx::TextureSize screen);
  PointerRouter& router() { return router_; }
  // Keyboard and gamepad focus, run after each frame's pointers.
  FocusNavigator& focus() { return focus_; }

  // Also joins the renderer's overlays, when there is a renderer.
  void OnFrameBegin() override;
  void OnSceneUnload(Scene& scene) override;

 private:
  struct ScreenPass final : Overlay {
    UISystem* system = nullptr;
    void AddOverlayDraws(gfx::DrawList& list, gfx::TextureSize screen) override {
      system->AddScreenDraws(list, screen);
    }
  };

  Vec2 screenSize_;
  std::vector<PointerInput> queue_;
  PointerRouter router_;
  FocusNavigator focus_;
  ScreenPass pass_;
  UIDrawList commands_;
  mutable std::vector<Ref<Canvas>> allCanvases_;
  mutable std::uint64_t allCanvasesVersion_ = 0;
  CanvasDraws draws_;
};

}  // namespace crux::ui
