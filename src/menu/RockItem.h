#pragma once
// One rock's card in the rocks roster: name, picture, height, the cup lit once the top was
// reached, the best height and time, and unlock or select. Copied from the card template by
// MainMenu::OpenRocks, which sets `rockID` and `mm`; the card fills itself in on its first frame.

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace crux {

class MainMenu;
struct Rocks;

class RockItem : public Behaviour<RockItem> {
 public:
  int rockID = 0;
  Ref<ui::Text> rockName;
  Ref<ui::Image> icon;
  Ref<ui::Image> cup;
  Ref<ui::Text> rockHeight;
  Ref<GameObject> selectButton;
  Ref<GameObject> unlockButton;
  Ref<ui::Text> unlockCost;
  Ref<ui::Text> recordHeight;
  Ref<ui::Text> recordTime;
  ui::Color disabledColor{0.25f, 0.25f, 0.28f, 0.85f};
  ui::Color enabledColor{1.0f, 0.82f, 0.25f, 1};
  Ref<MainMenu> mm;
  // Shown while the rock is locked.
  Ref<GameObject> lockedBadge;

  void SelectRock();
  void UnlockRock();

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Start() override;

 private:
  static std::string FormatSeconds(float elapsed);
  Rocks* Record() const;
};

}  // namespace crux
