#include "effects/MatchScreen.h"

#include <string>

#include "effects/ScreenFit.h"
#include "platform/Log.h"

namespace crux {

void MatchScreen::Awake() {
  auto* camera = dynamic_cast<OrthographicCameraFit*>(cam.Get());
  if (!camera) {
    log::Warning("MatchScreen on \"" + name() + "\": no orthographic camera to fit; it keeps its size");
    return;
  }
  const int width = camera->targetPixelWidth();
  const int height = camera->targetPixelHeight();
  if (const auto size = OrthographicSizeFor(sceneWidth, width, height)) {
    camera->SetOrthographicSize(*size);
  } else {
    log::Warning("MatchScreen on \"" + name() + "\": the screen is " + std::to_string(width) + "x" +
                 std::to_string(height) + " pixels; the camera keeps its size");
  }
}

}  // namespace crux
