#include "scenes/Scenes.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "climb/ClimbScene.h"
#include "rock/RockScene.h"

namespace crux {

namespace {

using namespace crux::gfx;

// The game's name over the menu's backdrop, until the menu's own panels take the screen.
class TitleOverlay : public Behaviour<TitleOverlay>, public Overlay {
 public:
  void AddOverlayDraws(DrawList& list, TextureSize screen) override {
    Graphics* graphics = GetGraphics(engine());
    TextSystem* text = GetText(engine());
    if (!graphics || !text) return;
    const float s = static_cast<float>(screen.height) / 960.0f, w = static_cast<float>(screen.width),
                h = static_cast<float>(screen.height);
    auto label = [&](std::size_t i, const char* str, TextRect rect, TextStyle style) {
      if (!labels_[i].material) {
        labels_[i].material = std::make_shared<Material>(graphics->FindShader("unlit"));
        labels_[i].material->MakeTransparent();
        labels_[i].material->cull = CullMode::None;
        labels_[i].material->depthTest = false;
      }
      labels_[i].label.Set(str, style, rect);
      labels_[i].material->set_mainTexture(labels_[i].label.Update(*text));
      list.Add({.mesh = &labels_[i].label.mesh(), .material = labels_[i].material.get(), .sortingOrder = 10});
    };
    TextStyle shadow{.fontSize = static_cast<int>(120 * s), .anchor = TextAnchor::MiddleCenter,
                     .color = {0.1f, 0.08f, 0.06f, 0.6f}};
    TextStyle title = shadow;
    title.color = {1.0f, 0.86f, 0.35f, 1};
    label(0, "CRUX", {4 * s, h - 300 * s - 5 * s, w, 160 * s}, shadow);
    label(1, "CRUX", {0, h - 300 * s, w, 160 * s}, title);
  }

 protected:
  void OnEnable() override { AddOverlay(engine(), *this); }
  void OnDisable() override { RemoveOverlay(engine(), *this); }

 private:
  struct Label {
    TextLabel label;
    MaterialRef material;
  };
  Label labels_[2];
};

void BuildMainMenuBackdrop(Scene& scene) {
  // The first rock, seen from part way up, without its cup; the menu's panels come over it.
  BuildRockSceneFromFile(scene, 0, {.cup = false, .canvas = true, .cameraY = 6});
  scene.CreateObject("Title").AddComponent<TitleOverlay>();
}

}  // namespace

std::string RockSceneName(int rockId) { return "Rock" + std::to_string(rockId + 1); }

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register(kMainMenuScene, BuildMainMenuBackdrop);
  for (int id = 0; id < kRockFileCount; ++id)
    scenes.Register(RockSceneName(id), [id](Scene& scene) { BuildClimbScene(scene, id); });
}

void RegisterRockScenes(SceneManager& scenes) {
  for (int id = 0; id < kRockFileCount; ++id)
    scenes.Register(RockSceneName(id), [id](Scene& scene) { BuildRockSceneFromFile(scene, id); });
}

}  // namespace crux
