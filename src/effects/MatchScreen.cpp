/*
 * Asks OrthographicSizeFor for a size that suits the current screen and writes it to the camera
 * once.
 */
#include "effects/MatchScreen.h"

#include <string>

#include "effects/ScreenFit.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

namespace crux {

void MatchScreen::Awake() {
  Camera* camera = cam.Get();
  if (!camera) {
    log::Warning("MatchScreen on \"" + name() + "\": no camera to fit");
    return;
  }
  // Checked after the camera, so a missing camera is logged even in a run without a renderer.
  const gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics) return;
  const gfx::TextureSize screen = graphics->ScreenSize();
  // An empty result means no usable size, and the camera is not touched.
  if (const auto size = OrthographicSizeFor(sceneWidth, screen.width, screen.height)) {
    camera->orthographicSize = *size;
  } else {
    log::Warning("MatchScreen on \"" + name() + "\": the screen is " + std::to_string(screen.width) + "x" +
                 std::to_string(screen.height) + " pixels; the camera keeps its size");
  }
}

}  // namespace crux
