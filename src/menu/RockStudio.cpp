#include "menu/RockStudio.h"

#include <algorithm>

#include "look/KeptPictures.h"
#include "menu/MainMenu.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "rock/RockFile.h"
#include "rock/RockScene.h"

namespace crux {

namespace {

// Far from the menu's rock and from the portrait studio, on a layer only this camera sees; each
// rock on its own spot, since a filmed one is only cleared away at the end of the frame.
constexpr int kRockStudioLayer = 22;
constexpr float kRockStudioX = -400;
constexpr float kRockSpacing = 60;
// Metres of rock from the picture's top to its bottom: the summit and the last moves below it.
constexpr float kViewHeight = 4.6f;

void SetLayerAll(Transform& t, int layer) {
  t.gameObject().SetLayer(layer);
  for (Transform* child : t.children()) SetLayerAll(*child, layer);
}

}  // namespace

std::string RockPicturePath(std::span<const std::uint8_t> rockFile) {
  return KeptPicturePath("rockpicture", PictureKey().Add(rockFile));
}

std::optional<gfx::Image> LoadRockPicture(const std::string& path) {
  return LoadKeptPicture(path, kRockPictureWidth, kRockPictureHeight);
}

void RockStudio::Update() {
  if (++frames_ > kMenuFramesFirst && !done()) FilmNext();
}

void RockStudio::FilmAll() {
  while (!done()) FilmNext();
}

void RockStudio::OnDestroy() {
  if (gfx::Graphics* graphics = GetGraphics(engine()); graphics && target_) graphics->DestroyRenderTexture(target_);
  target_ = {};
}

void RockStudio::FilmNext() {
  const std::size_t n = next_++;
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics || !mm || !owner) return;
  if (!target_) target_ = graphics->CreateRenderTexture({.width = kRockPictureWidth, .height = kRockPictureHeight});
  if (!target_) return;
  Scene& scene = gameObject().scene();
  const Shot& shot = shots[n];
  if (shot.rockID < 0 || shot.rockID >= static_cast<int>(mm->rocksIcons.size())) return;
  const RockLoad load = LoadRock(shot.rockID);
  if (!load) return;
  const RockDef& rock = *load.rock;
  const Vec3 at{kRockStudioX - kRockSpacing * static_cast<float>(n), 0, 0};
  const float summit = std::max(rock.cup.y, rock.start.y + rock.height);
  GameObject& o = scene.CreateObject(
      ObjectDef{.name = "RockStudioCamera",
                .layer = kRockStudioLayer,
                .position = {at.x + rock.cup.x * 0.5f, summit + 0.9f - kViewHeight * 0.5f, kCameraZ}});
  // The rock under its own sky and before its own backdrop, as the climb shows it at the top.
  GameObject& set = scene.CreateObject(ObjectDef{.name = "RockStudioSet", .position = at});
  BuildRockSet(scene, rock, set.transform(), *owner, &o);
  SetLayerAll(set.transform(), kRockStudioLayer);
  SetLayerAll(o.transform(), kRockStudioLayer);
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kViewHeight * 0.5f;
  camera.farClipPlane = 120;
  camera.cullingMask = 1u << kRockStudioLayer;
  camera.backgroundColor = rock.sky.top;
  camera.SetEnabled(false);
  camera.targetTexture = target_;
  std::optional<gfx::Image> picture;
  if (camera.Render()) picture = graphics->ReadPixels({target_});
  camera.targetTexture = {};
  set.SetActive(false);
  engine().Destroy(set);
  engine().Destroy(o);
  if (!picture || picture->width != kRockPictureWidth || picture->height != kRockPictureHeight) return;
  picture->MakeOpaque();
  const ui::Sprite sprite = MakePicture(graphics, *owner, [&] { return *picture; });
  if (!sprite) return;
  mm->rocksIcons[static_cast<std::size_t>(shot.rockID)] = sprite;
  ++taken_;
  // A picture that cannot be kept is filmed again next time; the menu has it either way.
  if (!shot.path.empty()) kept_ = KeepPicture(shot.path, *picture) || kept_;
  // Once the last new picture is kept, the pictures of rock files as they were before go.
  if (done() && kept_ && !current.empty()) PruneKeptPictures("rockpicture", current);
}

}  // namespace crux
