#pragma once
// The climbers' portraits taken from their real looks: on the menu's first frame a camera of its
// own films a spare ragdoll, far off to the side, dressed as each climber in turn, and the
// pictures become the menu's portraits and are kept in the data directory (named by the looks,
// the ragdoll and the build), so a later start reads them and films nothing. Then the spare
// climber and the camera are cleared away. A climber that cannot be filmed (no ragdoll, no
// render target) gets a portrait painted from the same look instead.

#include <string>
#include <vector>

#include "look/ClimberLook.h"
#include "look/ClimberLookMesh.h"
#include "look/SceneTextures.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SkinnedMeshRenderer.h"

namespace crux {

class MainMenu;

class PortraitStudio : public Behaviour<PortraitStudio> {
 public:
  Ref<SkinnedMeshRenderer> skin;
  Ref<Camera> camera;
  Ref<MainMenu> mm;
  Ref<SceneTextures> owner;
  // The looks to dress in; shared meshes and materials, cheap to copy.
  ClimberSkins skins;
  // The same looks as data, for the painted portraits.
  std::vector<ClimberLook> looks;
  int size = 256;
  struct Shot {
    int id = 0;
    std::string path;  // where the portrait is kept once filmed; empty: not kept
  };
  std::vector<Shot> shots;  // the climbers with no kept portrait

  void VisitRefs(RefVisitor& v) override { v(skin, camera, mm, owner); }

  // Portraits taken so far (tests).
  int taken() const { return taken_; }

 protected:
  void Start() override;

 private:
  int taken_ = 0;
};

}  // namespace crux
