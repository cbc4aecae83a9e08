/*
 * Turns pictures painted in memory into textures that live as long as a scene's object.
 * MakePicture uploads a picture and notes its id with the owner, and the owner's OnDestroy gives
 * each noted id back to the graphics.
 */
#include "look/SceneTextures.h"

#include "platform/Rendering.h"
#include "platform/UICanvas.h"

namespace crux {

void SceneTextures::OnDestroy() {
  if (gfx::Graphics* graphics = GetGraphics(engine()))
    for (gfx::TextureId t : textures) graphics->DestroyTexture(t);
}

ui::Sprite MakePicture(gfx::Graphics* graphics, SceneTextures& owner, const std::function<gfx::Image()>& draw,
                       float drawnAtMost) {
  // Returns before `draw` is called, so a run without graphics skips the painting too.
  if (!graphics) return {};
  const gfx::Image image = draw();
  const gfx::TextureId id = graphics->CreateTexture({.width = image.width,
                                                     .height = image.height,
                                                     .filter = gfx::TextureFilter::Mipmapped,
                                                     .drawnAtMost = drawnAtMost},
                                                    image.rgba);
  if (!id) return {};
  owner.textures.push_back(id);
  return {.texture = id, .pixelSize = {float(image.width), float(image.height)}};
}

float CanvasPictureScale(gfx::Graphics* graphics) {
  if (!graphics) return 1;
  const gfx::TextureSize screen = graphics->ScreenSize();
  // A scaler with its default settings: the result fits only canvases that leave those settings
  // alone.
  const ui::CanvasScaler scaler;
  return scaler.ScaleFor({float(screen.width), float(screen.height)});
}

}  // namespace crux
