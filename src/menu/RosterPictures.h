#pragma once
// The rosters' kept pictures (the climbers' portraits, the rocks' pictures), read back by the
// start but sent to the GPU only after the menu's first usable frames, a roster a frame: nothing
// shows them before a roster opens, and a roster that opens sooner takes its own at once.

#include <vector>

#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Ref.h"

namespace crux {

class MainMenu;
class SceneTextures;

class RosterPictures : public Behaviour<RosterPictures> {
 public:
  enum class Roster { People, Rocks };
  Ref<MainMenu> mm;
  Ref<SceneTextures> owner;

  void VisitRefs(RefVisitor& v) override { v(mm, owner); }

  // Card `id` of `roster` shows `picture` once it is handed out.
  void Add(Roster roster, int id, gfx::Image picture);
  // Hands `roster`'s waiting pictures to the menu now: its cards are being made.
  void HandOut(Roster roster);
  bool Waiting(Roster roster) const;

 protected:
  void Update() override;

 private:
  struct Picture {
    Roster roster;
    int id;
    gfx::Image image;
  };
  std::vector<Picture> waiting_;
  int frames_ = 0;
};

}  // namespace crux
