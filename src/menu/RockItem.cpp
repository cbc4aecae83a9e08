/*
 * Fills one rock's card from the menu's record and acts on its two buttons. Start reads the record
 * once, so UnlockRock switches the buttons and badge itself. Both click handlers work through the
 * menu, which holds the coins, the loader and the saving.
 */
#include "menu/RockItem.h"

#include "common/NumberText.h"
#include "common/TextCase.h"
#include "locale/Locale.h"
#include "menu/MainMenu.h"
#include "menu/MenuRules.h"
#include "menu/Widgets.h"
#include "platform/Log.h"

namespace crux {

using menu::SetText;
using menu::Show;

void RockItem::VisitRefs(RefVisitor& v) {
  v(rockName, icon, cup, rockHeight, selectButton, unlockButton, unlockCost, recordHeight, recordTime, mm);
  v(lockedBadge);
}

std::string RockItem::FormatSeconds(float elapsed) { return FormatRecordTime(elapsed); }

// Points into the menu's own list, not at a copy, so UnlockRock can write through it; null without
// a menu or record, or for an id outside the list.
Rocks* RockItem::Record() const {
  if (!mm || !mm->xml) return nullptr;
  auto& rocks = mm->xml->rocksxml.rocks;
  if (rockID < 0 || rockID >= static_cast<int>(rocks.size())) return nullptr;
  return &rocks[static_cast<std::size_t>(rockID)];
}

void RockItem::Start() {
  const Rocks* r = Record();
  if (!r) {
    log::Error("RockItem: no rock " + std::to_string(rockID) + " in the record");
    gameObject().SetActive(false);
    return;
  }
  SetText(rockName, ToUpper(Locale::GetDescription("rockName" + std::to_string(rockID))));
  if (icon && rockID < static_cast<int>(mm->rocksIcons.size()))
    icon->sprite = mm->rocksIcons[static_cast<std::size_t>(rockID)];
  SetText(rockHeight, FormatHeight(r->rockHeight));
  // Equal heights count as the top: 50 of 50 lights the cup and shows the time, while 49 of 50
  // shows the height but dashes for the time.
  const bool top = r->recordHeight >= r->rockHeight;
  if (cup) cup->color = top ? enabledColor : disabledColor;
  if (r->unlocked) {
    Show(selectButton, true);
    Show(unlockButton, false);
    Show(lockedBadge, false);
  } else {
    Show(unlockButton, true);
    SetText(unlockCost, std::to_string(r->unlockCost));
    Show(selectButton, false);
    Show(lockedBadge, true);
  }
  SetText(recordHeight, r->recordHeight > 0 ? FormatHeight(r->recordHeight) : std::string("---"));
  SetText(recordTime, top ? FormatSeconds(r->recordTime) : std::string("--:--:--"));
}

void RockItem::SelectRock() {
  mm->PlayClick();
  if (mm->loader) mm->loader->rockID = rockID;
  mm->StartGame();
}

void RockItem::UnlockRock() {
  mm->PlayClick();
  Rocks* r = Record();
  if (!r) return;
  const int coins = mm->xml->rocksxml.coins.Value();
  // A balance equal to the price is enough: 100 coins for a 100-coin rock leave 0.
  if (coins < r->unlockCost) return;
  if (mm->sound) mm->sound->PlayOneShot(mm->havecoinSound);
  Show(unlockButton, false);
  Show(lockedBadge, false);
  Show(selectButton, true);
  // The flag and the new balance are both set before SaveRecord, so one save covers them.
  r->unlocked = true;
  mm->xml->rocksxml.coins = coins - r->unlockCost;
  mm->ShowBalance();
  mm->SaveRecord();
}

}  // namespace crux
