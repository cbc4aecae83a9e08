#include "menu/RockStudio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "menu/MainMenu.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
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
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t byte : rockFile) h = (h ^ byte) * 1099511628211ull;
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(h));
  return files::DataPath() + "/rockpicture-" + key + ".png";
}

int PruneRockPictures(std::span<const std::string> current) {
  const std::string dir = files::DataPath();
  if (dir.empty()) return 0;
  namespace fs = std::filesystem;
  auto ours = [](const std::string& name) {
    constexpr std::string_view head = "rockpicture-", tail = ".png";
    if (name.size() != head.size() + 16 + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()),
                       name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  };
  std::vector<std::string> stale;
  std::error_code failed;
  for (fs::directory_iterator it(dir, failed), end; !failed && it != end; it.increment(failed)) {
    const std::string name = it->path().filename().string();
    const std::string path = dir + "/" + name;
    // A link or a folder of that name is not one of ours, whatever it is called.
    std::error_code unread;
    if (!ours(name) || it->symlink_status(unread).type() != fs::file_type::regular) continue;
    if (std::find(current.begin(), current.end(), path) == current.end()) stale.push_back(path);
  }
  int gone = 0;
  for (const std::string& path : stale) gone += files::Delete(path) ? 1 : 0;
  return gone;
}

std::optional<gfx::Image> LoadRockPicture(const std::string& path) {
  const files::FileRead read = files::ReadFile(path, 4u << 20);
  if (!read.bytes) return std::nullopt;
  std::optional<gfx::Image> picture = gfx::DecodePng(*read.bytes, path);
  if (picture && (picture->width != kRockPictureWidth || picture->height != kRockPictureHeight)) {
    log::Warning(path + ": a kept rock picture of the wrong size; filming it again");
    return std::nullopt;
  }
  return picture;
}

void RockStudio::Start() {
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics || !mm || !owner || shots.empty()) return;
  const gfx::RenderTextureId target =
      graphics->CreateRenderTexture({.width = kRockPictureWidth, .height = kRockPictureHeight});
  if (!target) return;
  Scene& scene = gameObject().scene();
  bool kept = false;
  for (std::size_t n = 0; n < shots.size(); ++n) {
    const Shot& shot = shots[n];
    if (shot.rockID < 0 || shot.rockID >= static_cast<int>(mm->rocksIcons.size())) continue;
    const RockLoad load = LoadRock(shot.rockID);
    if (!load) continue;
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
    camera.targetTexture = target;
    std::optional<gfx::Image> picture;
    if (camera.Render()) picture = graphics->ReadPixels({target});
    camera.targetTexture = {};
    set.SetActive(false);
    engine().Destroy(set);
    engine().Destroy(o);
    if (!picture || picture->width != kRockPictureWidth || picture->height != kRockPictureHeight) continue;
    picture->MakeOpaque();
    const ui::Sprite sprite = MakePicture(graphics, *owner, [&] { return *picture; });
    if (!sprite) continue;
    mm->rocksIcons[static_cast<std::size_t>(shot.rockID)] = sprite;
    ++taken_;
    // A picture that cannot be kept is filmed again next time; the menu has it either way.
    if (shot.path.empty()) continue;
    if (std::optional<std::vector<std::uint8_t>> png = gfx::EncodePng(*picture))
      kept = files::WriteAtomic(shot.path, *png, {.sync = false}) || kept;
  }
  graphics->DestroyRenderTexture(target);
  if (kept && !current.empty()) PruneRockPictures(current);
}

}  // namespace crux
