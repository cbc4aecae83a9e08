#include "look/SceneTextures.h"

#include "platform/Rendering.h"

namespace crux {

void SceneTextures::OnDestroy() {
  if (gfx::Graphics* graphics = GetGraphics(engine()))
    for (gfx::TextureId t : textures) graphics->DestroyTexture(t);
}

ui::Sprite MakePicture(gfx::Graphics* graphics, SceneTextures& owner, const std::function<gfx::Image()>& draw) {
  if (!graphics) return {};
  const gfx::Image image = draw();
  const gfx::TextureId id = graphics->CreateTexture(
      {.width = image.width, .height = image.height, .filter = gfx::TextureFilter::Mipmapped}, image.rgba);
  if (!id) return {};
  owner.textures.push_back(id);
  return {.texture = id, .pixelSize = {float(image.width), float(image.height)}};
}

}  // namespace crux
