/*
 * Measures the screen once, stores its aspect and passes the match value from CanvasMatchFor to
 * the scaler.
 */
#include "effects/MatchCanvas.h"

#include <optional>
#include <string>

#include "effects/ScreenFit.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

namespace crux {

void MatchCanvas::Awake() {
  ui::CanvasScaler* scaler = canvasScaler.Get();
  if (!scaler) {
    log::Warning("MatchCanvas on \"" + name() + "\": no canvas scaler to set");
    return;
  }
  std::optional<ui::Vec2> screen;
  // The canvas size is consulted only when there is no renderer.
  if (const gfx::Graphics* graphics = GetGraphics(engine())) {
    const gfx::TextureSize size = graphics->ScreenSize();
    screen = ui::Vec2{float(size.width), float(size.height)};
  } else if (const ui::Canvas* canvas = scaler->GetComponent<ui::Canvas>()) {
    screen = canvas->screenSize();
  }
  // With neither source, aspect and the scaler's match stay as they were.
  if (!screen) return;
  // 1080 by 2340 gives about 0.46.
  aspect = screen->y > 0.0f ? screen->x / screen->y : 0.0f;
  scaler->SetMatchWidthOrHeight(CanvasMatchFor(screen->x, screen->y));
}

}  // namespace crux
