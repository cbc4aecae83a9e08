#pragma once
// One climber's card in the climbers roster: name, portrait, ratings, health and bones, and what
// the player can do with the climber (unlock, heal, heal a bone, select). Copied from the card
// template by MainMenu::OpenPeople, which sets `peopleID` and `mm`; the card fills itself in on
// its first frame.

#include <string>

#include "ads/RewardTargets.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace crux {

class MainMenu;
struct People;

class PeopleItem : public Behaviour<PeopleItem>, public VideoUnlock {
 public:
  int peopleID = 0;
  Ref<ui::Text> peopleName;
  Ref<ui::Image> icon;
  Ref<ui::Image> healthBar;
  Ref<GameObject> selectButton;
  Ref<GameObject> unlockButton;
  Ref<GameObject> videoButton;
  Ref<ui::Text> unlockCost;
  Ref<ui::Text> healTimer;
  Ref<ui::Text> healCost;
  Ref<GameObject> healButton;
  Ref<GameObject> lhBoneButton, rhBoneButton, lfBoneButton, rfBoneButton;
  Ref<ui::Image> lhIcon, rhIcon, lfIcon, rfIcon;
  Ref<ui::Image> healthRating, handsRating, bonesRating;
  ui::Color greenColor{0.35f, 0.80f, 0.40f, 1};
  ui::Color redColor{0.90f, 0.25f, 0.20f, 1};
  Ref<MainMenu> mm;
  // The heal timer's own object (its label may sit inside it with a caption).
  Ref<GameObject> healTimerObject;
  // Shown while the card is locked, with the price.
  Ref<GameObject> lockedBadge;

  void HealPeople();
  void HealBone(const std::string& bone);
  void SelectPeople();
  void UnlockPeople();
  void UnlockPeopleByAds();
  void UnlockPeopleByAdsComplete() override;

  bool needHealNow() const { return needHeal; }
  float healSecondsNow() const { return healSeconds; }
  int healCoinsNow() const { return healCoins; }

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  static std::string FormatSeconds(float elapsed);
  People* Record() const;
  int Coins() const;
  void Pay(int price);
  void Healed();
  void RefreshHealthBar();

  float healSeconds = 0;
  int healCoins = 0;
  bool needHeal = false;
};

}  // namespace crux
