#include "menu/PortraitStudio.h"

#include "look/ClimberLookShade.h"
#include "look/KeptPictures.h"
#include "look/SceneTextures.h"
#include "menu/MainMenu.h"
#include "menu/MenuArt.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"

namespace crux {

void PortraitStudio::Start() {
  gfx::Graphics* graphics = GetGraphics(engine());
  if (graphics && skin && camera && mm && owner) {
    const gfx::RenderTextureId target = graphics->CreateRenderTexture({.width = size, .height = size});
    if (target) {
      camera->targetTexture = target;
      // The climber's shade and outline belong on a wall: on the portrait's bare sky the shade is
      // a ghost of the raised arms behind the shoulders.
      if (auto* shade = skin->GetComponent<ClimberShade>()) shade->SetEnabled(false);
      if (auto* outline = skin->GetComponent<ClimberOutline>()) outline->SetEnabled(false);
      for (const Shot& shot : shots) {
        const std::size_t id = static_cast<std::size_t>(shot.id);
        if (shot.id < 0 || id >= mm->peopleIcons.size() || id >= skins.skinMeshs.size()) continue;
        DressClimber(*skin, skins, shot.id);
        if (!camera->Render()) break;
        std::optional<gfx::Image> picture = graphics->ReadPixels({target});
        if (!picture) break;
        // A portrait is opaque: the mesh's own alpha would let the menu behind show through it.
        picture->MakeOpaque();
        const ui::Sprite sprite = MakePicture(graphics, *owner, [&] { return *picture; });
        if (!sprite) break;
        mm->peopleIcons[id] = sprite;
        ++taken_;
        if (!shot.path.empty()) KeepPicture(shot.path, *picture);
      }
      camera->targetTexture = {};
      graphics->DestroyRenderTexture(target);
    }
  }
  // The kept portraits are on their way (RosterPictures); only the ones to film are painted.
  if (graphics && mm && owner)
    for (const Shot& shot : shots) {
      const auto id = static_cast<std::size_t>(shot.id);
      if (shot.id >= 0 && id < mm->peopleIcons.size() && id < looks.size() && !mm->peopleIcons[id])
        mm->peopleIcons[id] = MakePicture(graphics, *owner, [&] { return menuart::Portrait(size, looks[id]); });
    }
  // The spare climber and the camera have done their work.
  if (skin) engine().Destroy(skin->gameObject());
  if (camera) engine().Destroy(camera->gameObject());
}

}  // namespace crux
