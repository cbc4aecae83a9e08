#pragma once
// The textures a scene builder made for its scene, destroyed with it.

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Texture.h"
#include "platform/UIGraphic.h"

namespace crux {

class SceneTextures : public Behaviour<SceneTextures> {
 public:
  std::vector<gfx::TextureId> textures;

 protected:
  void OnDestroy() override;
};

// A picture for a widget, drawn by `draw` into a mipmapped texture that `owner` destroys with the
// scene; none (the widget shows its plain colour) in runs without graphics. `drawnAtMost`: the
// largest size the picture shows at on this screen, as a share of its own (see TextureDef).
ui::Sprite MakePicture(gfx::Graphics* graphics, SceneTextures& owner, const std::function<gfx::Image()>& draw,
                       float drawnAtMost = 1);
// How large a picture painted in the interface's canvas units shows on this screen, as a share of
// its own size, on a canvas scaled as the game's are.
float CanvasPictureScale(gfx::Graphics* graphics);

}  // namespace crux
