#pragma once
// How game code reaches the engine's graphics and text from a component. Both are null in runs
// that render nothing.

#include "platform/Graphics.h"

namespace crux {

class Engine;
namespace gfx {
class TextSystem;
}  // namespace gfx

gfx::Graphics* GetGraphics(Engine& engine);
gfx::TextSystem* GetText(Engine& engine);

// Draws over the finished frame, after every camera and its effects, in screen pixels (x right,
// y up, origin at the lower left), with nothing cleared: the user interface. Overlays with a
// lower order draw first.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void AddOverlayDraws(gfx::DrawList& list, gfx::TextureSize screen) = 0;
  int overlayOrder = 0;
};
// An overlay registers while it should draw (a component: from OnEnable to OnDisable). Both do
// nothing in runs that render nothing.
void AddOverlay(Engine& engine, Overlay& overlay);
void RemoveOverlay(Engine& engine, Overlay& overlay);

}  // namespace crux
