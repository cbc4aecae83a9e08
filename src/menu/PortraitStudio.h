#pragma once
// The climbers' portraits taken from their real looks: on the menu's first frame a camera of its
// own films a spare ragdoll, far off to the side, dressed as each climber in turn, and the
// pictures replace the painted ones in the menu's portraits. Then the spare climber and the camera
// are cleared away.
// Without graphics nothing is filmed and the painted portraits stay.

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
  int size = 256;

  void VisitRefs(RefVisitor& v) override { v(skin, camera, mm, owner); }

  // Portraits taken so far (tests).
  int taken() const { return taken_; }

 protected:
  void Start() override;

 private:
  int taken_ = 0;
};

}  // namespace crux
