#pragma once
// The textures a scene builder made for its scene, destroyed with it.

#include <vector>

#include "platform/Component.h"
#include "platform/Texture.h"

namespace crux {

class SceneTextures : public Behaviour<SceneTextures> {
 public:
  std::vector<gfx::TextureId> textures;

 protected:
  void OnDestroy() override;
};

}  // namespace crux
