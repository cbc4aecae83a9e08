/*
 * Queues decoded pictures and turns them into menu sprites one roster at a time. Add fills the
 * queue; HandOut takes one roster out of it, called from outside or by Update after the first
 * frames.
 */
#include "menu/RosterPictures.h"

#include <algorithm>
#include <utility>

#include "look/SceneTextures.h"
#include "menu/MainMenu.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"

namespace crux {

void RosterPictures::Add(Roster roster, int id, gfx::Image picture) {
  waiting_.push_back({roster, id, std::move(picture)});
}

bool RosterPictures::Waiting(Roster roster) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [roster](const Picture& p) { return p.roster == roster; });
}

void RosterPictures::HandOut(Roster roster) {
  gfx::Graphics* graphics = GetGraphics(engine());
  std::vector<Picture> later;
  for (Picture& p : waiting_) {
    if (p.roster != roster) {
      later.push_back(std::move(p));
      continue;
    }
    // From here the picture leaves the queue either way: without a menu or owner, or with an id
    // outside the icons, it is dropped.
    if (!mm || !owner) continue;
    std::vector<ui::Sprite>& icons = roster == Roster::People ? mm->peopleIcons : mm->rocksIcons;
    if (p.id < 0 || static_cast<std::size_t>(p.id) >= icons.size()) continue;
    icons[static_cast<std::size_t>(p.id)] = MakePicture(graphics, *owner, [&p] { return std::move(p.image); });
  }
  waiting_ = std::move(later);
}

void RosterPictures::Update() {
  // The front picture picks the roster, so two queued rosters take two frames.
  if (++frames_ <= kMenuFramesFirst || waiting_.empty()) return;
  HandOut(waiting_.front().roster);
}

}  // namespace crux
