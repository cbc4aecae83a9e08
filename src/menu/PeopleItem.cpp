/*
 * Runs one climber's card in the menu, with peopleID tying it to an entry in the progress record.
 * Start fills the card from that entry, settles any healing that ended while the card was not
 * running, and picks the buttons to show. Update then counts down the remaining healing, while the
 * button handlers spend coins to heal or unlock. Handlers that change the entry alter it in place,
 * adjust the card's widgets to match and finish with SaveRecord.
 */
#include "menu/PeopleItem.h"

#include "common/DateTime.h"
#include "common/TextCase.h"
#include "locale/Locale.h"
#include "menu/MainMenu.h"
#include "menu/MenuRules.h"
#include "menu/Widgets.h"
#include "platform/Log.h"

namespace crux {

using menu::SetText;
using menu::Show;

namespace {

void Tint(const Ref<ui::Image>& image, ui::Color color) {
  if (ui::Image* i = image.Get()) i->color = color;
}

void Fill(const Ref<ui::Image>& image, float amount) {
  if (ui::Image* i = image.Get()) i->SetFillAmount(amount);
}

}  // namespace

void PeopleItem::VisitRefs(RefVisitor& v) {
  v(peopleName, icon, healthBar, selectButton, unlockButton, videoButton, unlockCost, healTimer, healCost, healButton);
  v(lhBoneButton, rhBoneButton, lfBoneButton, rfBoneButton, lhIcon, rhIcon, lfIcon, rfIcon);
  v(healthRating, handsRating, bonesRating, mm, healTimerObject, lockedBadge);
}

std::string PeopleItem::FormatSeconds(float elapsed) { return FormatCountdownSeconds(elapsed); }

// Points into the record's own list, so writes through the result change the progress itself.
// Returns null when the menu or record is unset or peopleID is out of range.
People* PeopleItem::Record() const {
  if (!mm || !mm->xml) return nullptr;
  auto& people = mm->xml->rocksxml.people;
  if (peopleID < 0 || peopleID >= static_cast<int>(people.size())) return nullptr;
  return &people[static_cast<std::size_t>(peopleID)];
}

// Does not check mm or the record, so callers test Record() first; in the handlers the left side
// of || does this before Coins() runs.
int PeopleItem::Coins() const { return mm->xml->rocksxml.coins.Value(); }

// Checks no balance and does not save: the caller compares the price with Coins() beforehand and
// calls SaveRecord afterwards.
void PeopleItem::Pay(int price) {
  mm->xml->rocksxml.coins = Coins() - price;
  mm->ShowBalance();
}

void PeopleItem::RefreshHealthBar() {
  if (const People* p = Record()) Fill(healthBar, p->health / p->maxhealth);
}

void PeopleItem::Start() {
  People* p = Record();
  if (!p) {
    log::Error("PeopleItem: no climber " + std::to_string(peopleID) + " in the record");
    gameObject().SetActive(false);
    return;
  }
  SetText(peopleName, ToUpper(Locale::GetDescription("peopleName" + std::to_string(peopleID))));
  // Using mm is fine here because Record() returned an entry, which requires mm to be set.
  if (icon && peopleID < static_cast<int>(mm->peopleIcons.size()))
    icon->sprite = mm->peopleIcons[static_cast<std::size_t>(peopleID)];

  const struct {
    bool cracked;
    const Ref<GameObject>& button;
    const Ref<ui::Image>& image;
  } bones[] = {{p->LHandBone, lhBoneButton, lhIcon},
               {p->LFootBone, lfBoneButton, lfIcon},
               {p->RHandBone, rhBoneButton, rhIcon},
               {p->RFootBone, rfBoneButton, rfIcon}};
  for (const auto& bone : bones)
    if (bone.cracked) {
      Show(bone.button, true);
      Tint(bone.image, redColor);
    }

  // Each rating point fills a quarter of its image, so a rating of 3 gives 0.75 and 4 fills it.
  Fill(healthRating, static_cast<float>(p->healthRating) * 0.25f);
  Fill(handsRating, static_cast<float>(p->handsRating) * 0.25f);
  Fill(bonesRating, static_cast<float>(p->bonesRating) * 0.25f);
  RefreshHealthBar();

  // Reads back the fill RefreshHealthBar has just set, so anything below full health leads to the
  // healing check.
  if (healthBar && healthBar->fillAmount() < 1) {
    const DateTime now = Now();
    const HealDeadline deadline = HealthDeadline(*p, now);
    if (deadline.reset) {
      log::Warning("PeopleItem: climber " + std::to_string(peopleID) + "'s last hit " + p->hitTime +
                   " lies in the future; counting from now");
      // Storing the present moment replaces the future hit time, so the next Start does not meet
      // it again.
      p->hitTime = FormatDateTime(now);
      mm->SaveRecord();
    }
    healSeconds = static_cast<float>(SecondsBetween(now, deadline.moment));
    if (healSeconds > 0) {
      needHeal = true;
      SetText(healTimer, FormatSeconds(healSeconds));
      // Priced once from the time left at Start; the cost stays the same while the countdown runs.
      healCoins = HealPrice(healSeconds);
      SetText(healCost, std::to_string(healCoins));
      Show(healButton, true);
      Show(healTimerObject, true);
    } else {
      // The deadline has already passed, so the climber is restored at once and needHeal is left
      // alone.
      p->health = p->maxhealth;
      RefreshHealthBar();
      mm->SaveRecord();
    }
  }

  if (p->unlocked) {
    Show(selectButton, p->health > 0);
    Show(videoButton, false);
    Show(unlockButton, false);
    Show(lockedBadge, false);
  } else {
    // IDs 0 to 3 are unlocked by video, 4 and above with coins.
    const bool video = peopleID <= 3;
    Show(videoButton, video);
    Show(unlockButton, !video);
    SetText(unlockCost, std::to_string(p->unlockCost));
    Show(selectButton, false);
    Show(lockedBadge, true);
  }
}

void PeopleItem::Update() {
  if (!needHeal) return;
  healSeconds -= time().deltaTime();
  SetText(healTimer, FormatSeconds(healSeconds));
  if (healSeconds > 0) return;
  needHeal = false;
  Show(healButton, false);
  Show(healTimerObject, false);
  Healed();
  mm->SaveRecord();
}

// Shared by the countdown and the paid heal. A locked climber regains health too, but the select
// button stays hidden until it is unlocked.
void PeopleItem::Healed() {
  if (People* p = Record()) p->health = p->maxhealth;
  RefreshHealthBar();
  if (selectButton && !selectButton->activeSelf() && Record() && Record()->unlocked) Show(selectButton, true);
}

void PeopleItem::HealPeople() {
  mm->PlayClick();
  if (!Record() || Coins() < healCoins) return;
  if (mm->sound) mm->sound->PlayOneShot(mm->havecoinSound);
  // Stops Update's countdown, which would otherwise go on to heal and save a second time.
  needHeal = false;
  Show(healButton, false);
  Show(healTimerObject, false);
  Healed();
  Pay(healCoins);
  mm->SaveRecord();
}

void PeopleItem::HealBone(const std::string& bone) {
  mm->PlayClick();
  People* p = Record();
  if (!p || Coins() < kBoneHealCost) return;
  if (mm->sound) mm->sound->PlayOneShot(mm->havecoinSound);
  if (bone == "LH") {
    Show(lhBoneButton, false);
    Tint(lhIcon, greenColor);
    p->LHandBone = false;
  } else if (bone == "RH") {
    Show(rhBoneButton, false);
    Tint(rhIcon, greenColor);
    p->RHandBone = false;
  } else if (bone == "LF") {
    Show(lfBoneButton, false);
    Tint(lfIcon, greenColor);
    p->LFootBone = false;
  } else if (bone == "RF") {
    Show(rfBoneButton, false);
    Tint(rfIcon, greenColor);
    p->RFootBone = false;
  }
  Pay(kBoneHealCost);
  mm->SaveRecord();
}

void PeopleItem::SelectPeople() {
  if (mm->loader) mm->loader->peopleID = peopleID;
  mm->OpenRocks();
}

void PeopleItem::UnlockPeople() {
  mm->PlayClick();
  People* p = Record();
  if (!p || Coins() < p->unlockCost) return;
  if (mm->sound) mm->sound->PlayOneShot(mm->havecoinSound);
  Show(unlockButton, false);
  Show(lockedBadge, false);
  Show(selectButton, true);
  p->unlocked = true;
  Pay(p->unlockCost);
  mm->SaveRecord();
}

// Only hands this card to the adverts; the unlocking itself is in UnlockPeopleByAdsComplete, which
// takes no coins.
void PeopleItem::UnlockPeopleByAds() {
  mm->PlayClick();
  if (mm->ads && mm->ads->adsEnabled) mm->ads->ShowRewardToUnlock(*this);
}

void PeopleItem::UnlockPeopleByAdsComplete() {
  People* p = Record();
  if (!p) return;
  if (mm->sound) mm->sound->PlayOneShot(mm->havecoinSound);
  Show(videoButton, false);
  Show(lockedBadge, false);
  Show(selectButton, true);
  p->unlocked = true;
  mm->SaveRecord();
}

}  // namespace crux
