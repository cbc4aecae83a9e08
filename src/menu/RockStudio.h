#pragma once
// The rocks' pictures taken from their real scenes: the face below the summit and the cup on it,
// filmed once by a camera of its own far off to the side, and kept as PNG files in the data
// directory named by a hash of the rock file's bytes and the build, so a later start reads them instead and a
// changed rock is filmed afresh. A rock a frame is filmed after the menu's first frames, or what
// is left all at once when the rocks roster opens, so the first frame does not wait for them. Where
// nothing renders the painted pictures stay.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "look/SceneTextures.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"

namespace crux {

class MainMenu;

inline constexpr int kRockPictureWidth = 320;
inline constexpr int kRockPictureHeight = 260;

// Where the picture of a rock file with these bytes is kept.
std::string RockPicturePath(std::span<const std::uint8_t> rockFile);
// A kept picture, when the file decodes to a picture of the card's size; anything else is none
// (and is filmed again).
std::optional<gfx::Image> LoadRockPicture(const std::string& path);

class RockStudio : public Behaviour<RockStudio> {
 public:
  struct Shot {
    int rockID = 0;
    std::string path;  // where the picture is kept once filmed; empty: not kept
  };
  Ref<MainMenu> mm;
  Ref<SceneTextures> owner;
  std::vector<Shot> shots;  // the rocks with no kept picture
  // Every rock's picture path, kept or to be filmed: once a new one is kept, the others go.
  std::vector<std::string> current;

  void VisitRefs(RefVisitor& v) override { v(mm, owner); }

  int taken() const { return taken_; }
  bool done() const { return next_ >= shots.size(); }
  // Films every rock still waiting, now: the roster that shows them is opening.
  void FilmAll();

 protected:
  // A rock a frame, once the menu's first frames (the ones a player waits for) are drawn.
  void Update() override;
  void OnDestroy() override;

 private:
  void FilmNext();

  gfx::RenderTextureId target_;
  std::size_t next_ = 0;
  int frames_ = 0;
  int taken_ = 0;
  bool kept_ = false;
};

}  // namespace crux
