#include "look/SceneTextures.h"

#include "platform/Rendering.h"

namespace crux {

void SceneTextures::OnDestroy() {
  if (gfx::Graphics* graphics = GetGraphics(engine()))
    for (gfx::TextureId t : textures) graphics->DestroyTexture(t);
}

}  // namespace crux
