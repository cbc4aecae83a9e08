/*
 * Runs the main menu, from the first look at the saved record to the loading of the chosen rock.
 * Awake settles the language and finds the carrier, then Start loads the record and works out the
 * free-coins countdown, which Update runs down while it also settles the card rows. The button
 * handlers switch panels, and whatever changes the coins saves the record before showing the new
 * balance. Coroutines drop the ragdoll, wait for adverts and hold back the loaded scene. Once
 * `loading_` is set, Back and further starts are ignored.
 */
#include "menu/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "climber/Emitter.h"
#include "common/DateTime.h"
#include "common/NumberText.h"
#include "common/Random.h"
#include "locale/DescriptionsJson.h"
#include "locale/Lang.h"
#include "locale/Locale.h"
#include "menu/MenuRules.h"
#include "menu/RockStudio.h"
#include "menu/PeopleItem.h"
#include "menu/RockItem.h"
#include "menu/RosterPictures.h"
#include "menu/Widgets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace crux {

using menu::Show;
using menu::Shown;

namespace {

constexpr float kGroundY = -4.05f;

// Walks a copy of the child list, so the loop does not depend on what Destroy does to the parent's
// own list.
void DestroyChildren(Engine& engine, Transform* parent) {
  if (!parent) return;
  const std::vector<Transform*> children = parent->children();
  for (Transform* child : children) engine.Destroy(child->gameObject());
}

}  // namespace

void MainMenu::VisitRefs(RefVisitor& v) {
  v(sound, loadingPanel, loadingBar, anim, loader, ads, xml, settingsPanel, sfxSlider, natureSlider, langDrop, hitsound);
  v(dustEmitter, stoneEmitter, spine, pelvisRB, force, coinTimer, coinCounter, coinButton, awardButton, awardAsk);
  v(peoplePanel, peopleItem, peopleContent, peopleLeft, peopleRight, peopleScroll);
  v(rocksPanel, rocksItem, rocksContent, rocksLeft, rocksRight, rocksScroll, rockStudio, rosterPictures);
  v(coinAnim, recordsPanel, exitAsk, coinTimerObject, menuButtons);
  v(recordsRows);
}

void MainMenu::Awake() {
  time().SetScreenNeverSleeps(true);
  time().SetTargetFrameRate(30);
  Locale::Init();
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  // Set without notifying: the dropdown is only catching up with the language already loaded, and
  // no choice has been made.
  if (langDrop) langDrop->SetValueWithoutNotify(DropdownIndexFromLang(Locale::currentLanguage));

  // The search comes before our own carrier is woken, so on a return to the menu the one kept
  // across loads is found and keeps its state. It replaces whatever `loader` pointed to in this
  // scene.
  if (GameObject* carrier = engine().FindWithTag(kLoaderTag); carrier && carrier->GetComponent<Loader>()) {
    loader = carrier->GetComponent<Loader>();
  } else if (loader) {
    // First visit since the program started: our own carrier becomes the one every scene finds.
    loader->gameObject().SetActive(true);
    engine().DontDestroyOnLoad(loader->gameObject());
  } else {
    log::Error("MainMenu: the scene has no carrier; the climb will make its own");
  }
  if (loader) ads = loader->GetComponent<Ads>();
}

void MainMenu::Start() {
  // This one key stands for both volumes: without it both sliders start at full and the values are
  // stored at once.
  if (Preferences::HasKey("NatureVol")) {
    if (natureSlider) natureSlider->SetValue(Preferences::GetFloat("NatureVol"));
    if (sfxSlider) sfxSlider->SetValue(Preferences::GetFloat("SFXVol", 0.0f));
  } else {
    if (natureSlider) natureSlider->SetValue(1);
    if (sfxSlider) sfxSlider->SetValue(1);
    Preferences::SetFloat("NatureVol", 1);
    Preferences::SetFloat("SFXVol", 1);
    Preferences::Save();
  }
  // A slider already at the stored value hears no change: the mixers are set either way.
  VolumeNature();
  VolumeSFX();

  // The balance and the free-coins time below are read from the record, so it must be loaded by
  // now.
  if (!xml->isLoaded) xml->Load();
  ShowBalance();

  const DateTime now = Now();
  const CoinDeadline deadline = FreeCoinsDeadline(xml->rocksxml.newCoinTime, now);
  if (deadline.reset) {
    log::Warning("MainMenu: the free-coins time " + xml->rocksxml.newCoinTime +
                 " lies beyond one wait; counting from now");
    // The corrected moment is saved straight away, so the next start reads it instead of
    // correcting the old one again.
    xml->rocksxml.newCoinTime = FormatDateTime(deadline.moment);
    SaveRecord();
  }
  // Measured from a saved moment, not a saved remainder, so the wait goes on while the game is
  // closed. A deadline ten minutes past gives -600, and the coins are ready at once.
  coinSeconds = static_cast<float>(SecondsBetween(now, deadline.moment));
  if (coinSeconds <= 0) {
    CoinsReady();
  } else {
    if (coinTimer) coinTimer->text = FormatSeconds(coinSeconds);
    if (ads && ads->adsEnabled)
      Show(awardButton, true);
    else
      adsWait_ = StartCoroutine(AdsWait());
  }
  drop_ = StartCoroutine(BodyDrop());
}

void MainMenu::Update() {
  if (Input::GetActionDown("Back")) Back();
  SettleRow(peopleScroll.Get(), peopleLeft, peopleRight, kPeopleStep, static_cast<int>(kPeopleCount), peopleDragged_);
  SettleRow(rocksScroll.Get(), rocksLeft, rocksRight, kRocksStep, static_cast<int>(kRocksCount), rocksDragged_);
  if (loading_ && loadingBar) loadingBar->SetFillAmount(loadingShown());
  // Nothing below runs while coins wait to be collected, so work needed each frame belongs above
  // this line.
  if (haveCoins) return;
  // Counted down by frame time between the two places that measure it against the clock, Start and
  // GetCoins.
  coinSeconds -= time().deltaTime();
  if (coinTimer) coinTimer->text = FormatSeconds(coinSeconds);
  if (coinSeconds <= 0) CoinsReady();
}

// Setting `haveCoins` does two things: it stops the countdown in Update, so this runs once a wait,
// and it lets GetCoins pay out.
void MainMenu::CoinsReady() {
  haveCoins = true;
  SetTrigger("HaveCoins");
  if (sound) sound->PlayOneShot(havecoinSound);
  Show(coinButton, true);
  Show(coinTimerObject, false);
}

// Looks every five seconds until adverts are enabled, then shows the award button and ends. The
// handle is cleared on the way out, so StartGame knows there is nothing left to stop.
Task MainMenu::AdsWait() {
  for (;;) {
    if (ads && ads->adsEnabled) {
      Show(awardButton, true);
      adsWait_ = {};
      co_return;
    }
    co_await WaitForSeconds(5);
  }
}

void MainMenu::ShowBalance() {
  if (coinCounter && xml) coinCounter->text = std::to_string(xml->rocksxml.coins.Value());
}

void MainMenu::SaveRecord() { xml->Save(); }

// The two coin triggers go to the coin animator when there is one; other names, and coin triggers
// without it, go to the menu's animator.
void MainMenu::SetTrigger(const std::string& name) {
  const bool coins = name == "HaveCoins" || name == "GetCoins";
  if (coins && coinAnim) {
    coinAnim->SetTrigger(name);
    return;
  }
  if (anim) anim->SetTrigger(name);
}

std::string MainMenu::FormatSeconds(float elapsed) { return FormatCountdownSeconds(elapsed); }

void MainMenu::PlayClick() {
  if (sound) sound->PlayOneShot(click);
}

void MainMenu::GetAward() {
  PlayClick();
  Show(awardAsk, true);
}

void MainMenu::GetAwardYes() {
  PlayClick();
  Show(awardAsk, false);
  if (ads) ads->ShowReward(true);
}

void MainMenu::GetAwardNo() {
  PlayClick();
  Show(awardAsk, false);
}

// AdsWait ends when it shows the button, so once the button is hidden here nothing in this class
// brings it back before the next Start.
void MainMenu::AwardPlus() {
  xml->rocksxml.coins = xml->rocksxml.coins.Value() + Random::Range(10, 29);
  SaveRecord();
  ShowBalance();
  SetTrigger("GetCoins");
  if (sound) sound->PlayOneShot(getcoinSound);
  Show(awardButton, false);
}

void MainMenu::GetCoins() {
  // The flag is cleared below, so a second press on the same coins pays nothing.
  if (!haveCoins) return;
  xml->rocksxml.coins = xml->rocksxml.coins.Value() + kFreeCoins;
  const DateTime now = Now();
  // Set before the save, so the new balance and the next wait are written together.
  xml->rocksxml.newCoinTime = FormatDateTime(AddSeconds(now, kFreeCoinsSeconds));
  SaveRecord();
  ShowBalance();
  // Read back from the text just saved, so this countdown runs to the same moment a later Start
  // will read.
  const DateTime next = ReadDateTimeText(xml->rocksxml.newCoinTime, now);
  coinSeconds = static_cast<float>(SecondsBetween(Now(), next));
  haveCoins = false;
  SetTrigger("GetCoins");
  if (sound) sound->PlayOneShot(getcoinSound);
  Show(coinButton, false);
  if (coinTimer) coinTimer->text = FormatSeconds(coinSeconds);
  Show(coinTimerObject, true);
}

void MainMenu::VolumeNature() {
  // The slider is linear and the mixer takes decibels, hence the conversion.
  if (natureSlider) natureMixer.SetFloat("Vol", LinearToDecibels(natureSlider->value()));
}

void MainMenu::VolumeSFX() {
  if (sfxSlider) sfxMixer.SetFloat("Vol", LinearToDecibels(sfxSlider->value()));
}

void MainMenu::OpenSettings() {
  PlayClick();
  Show(settingsPanel, true);
}

// Sliders and ChangeLang take effect without storing anything; closing the panel is what stores
// the language and both volumes, with one Save after them all. A dropdown index that matches no
// language leaves the stored one as it was.
void MainMenu::CloseSettings() {
  PlayClick();
  if (langDrop) langDrop->Hide();
  Show(settingsPanel, false);
  if (langDrop)
    if (std::optional<Lang> lang = LangFromDropdownIndex(langDrop->value())) {
      Preferences::SetString("Lang", std::string(LangCode(*lang)));
      Locale::ReloadLang(*lang);
    }
  if (natureSlider) Preferences::SetFloat("NatureVol", natureSlider->value());
  if (sfxSlider) Preferences::SetFloat("SFXVol", sfxSlider->value());
  Preferences::Save();
}

void MainMenu::ChangeLang() {
  if (!langDrop) return;
  if (std::optional<Lang> lang = LangFromDropdownIndex(langDrop->value())) Locale::ReloadLang(*lang);
}

void MainMenu::OpenMenu() {
  PlayClick();
  if (anim) {
    // A Close the animator has not yet acted on is withdrawn first, or it could shut the menu just
    // after it opens.
    anim->ResetTrigger("Close");
    anim->SetTrigger("Open");
  }
}

void MainMenu::OpenPeople() {
  PlayClick();
  // Asked for before the row is filled, so the request is in before the first card wakes.
  if (rosterPictures) rosterPictures->HandOut(RosterPictures::Roster::People);
  SetTrigger("Close");
  FillRow(peopleItem, peopleContent, peopleScroll, peopleLeft, peopleRight, "People", kPeopleCount,
          [this](GameObject& card, int i) {
            if (PeopleItem* item = card.GetComponent<PeopleItem>()) {
              item->peopleID = i;
              item->mm = this;
            }
          });
  Show(peopleLeft, false);
  Show(peoplePanel, true);
}

// Rebuilds a row from nothing each time its panel opens: the old cards go, the scroll returns to
// its left end with only the right arrow showing, and the template is copied `count` times. The
// template must be inactive, or a copy could wake before `setUp` has given it its id. Without a
// template or content the row stays empty.
void MainMenu::FillRow(const Ref<GameObject>& templ, const Ref<Transform>& content, const Ref<ui::ScrollRect>& scroll,
                       const Ref<GameObject>& left, const Ref<GameObject>& right, const std::string& name,
                       std::size_t count, const std::function<void(GameObject&, int)>& setUp) {
  DestroyChildren(engine(), content.Get());
  if (scroll) scroll->SetHorizontalNormalizedPosition(0);
  Show(left, false);
  Show(right, true);
  if (!templ || !content) return;
  for (int i = 0; i < static_cast<int>(count); ++i) {
    GameObject& copy = engine().Instantiate(*templ, content.Get());
    copy.SetName(name + std::to_string(i));
    setUp(copy, i);
    // Woken with its id and menu set, so its first frame builds the right card.
    copy.SetActive(true);
  }
}

void MainMenu::ClosePeople() {
  PlayClick();
  Show(peoplePanel, false);
}

void MainMenu::Swipe(ui::ScrollRect* scroll, const Ref<GameObject>& left, const Ref<GameObject>& right,
                     float step) {
  PlayClick();
  if (sound) sound->PlayOneShot(swipe);
  if (!scroll) return;
  scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition() + step);
  // Read back rather than computed, so the arrows follow the position the scroll view really took,
  // for instance at either end of the row.
  const float now = scroll->horizontalNormalizedPosition();
  const Arrows shown{Shown(left), Shown(right)};
  const Arrows a = step < 0 ? AfterSwipeLeft(now, shown) : AfterSwipeRight(now, shown);
  Show(left, a.left);
  Show(right, a.right);
}

// Brings a row to rest on a card after the player has dragged it; Update calls it each frame.
// `dragged` carries the state between frames: set while the finger holds the row, cleared when the
// row has come to rest. Until a drag happens the row is left alone, so the arrow buttons' swipes
// are not pulled about.
void MainMenu::SettleRow(ui::ScrollRect* scroll, const Ref<GameObject>& left, const Ref<GameObject>& right, float step,
                         int count, bool& dragged) {
  if (!scroll || !scroll->isActiveAndEnabled()) return;
  if (scroll->dragging()) {
    dragged = true;
    return;
  }
  // Still gliding fast: the card it comes to is not known yet.
  constexpr float kSettleSpeed = 120;  // viewport units a second
  if (!dragged || std::fabs(scroll->velocity()) > kSettleSpeed) return;
  // Ends what is left of the glide, which would otherwise go on moving the row against the easing
  // below.
  scroll->StopMovement();
  const RowRest rest = RestAfterDrag(scroll->horizontalNormalizedPosition(), step, count);
  const float now = scroll->horizontalNormalizedPosition();
  // Eased in over a few frames of the wall clock, which runs while the menu is paused too.
  const float next = now + (rest.position - now) * std::min(1.0f, time().unscaledDeltaTime() * 12);
  // Easing alone only nears the target. At 30 frames a second each frame covers 12/30 = 0.4 of
  // what is left, so a gap of 0.1 shrinks to 0.06, then 0.036. Under 0.001 the row is put exactly
  // on the target, and only then are the arrows changed.
  const bool there = std::fabs(rest.position - next) < 1e-3f;
  scroll->SetHorizontalNormalizedPosition(there ? rest.position : next);
  if (!there) return;
  dragged = false;
  Show(left, rest.arrows.left);
  Show(right, rest.arrows.right);
}

// The sign of the step gives Swipe both the direction and the arrow rule to use.
void MainMenu::SwipePeopleLeft() { Swipe(peopleScroll.Get(), peopleLeft, peopleRight, -kPeopleStep); }
void MainMenu::SwipePeopleRight() { Swipe(peopleScroll.Get(), peopleLeft, peopleRight, kPeopleStep); }
void MainMenu::SwipeRocksLeft() { Swipe(rocksScroll.Get(), rocksLeft, rocksRight, -kRocksStep); }
void MainMenu::SwipeRocksRight() { Swipe(rocksScroll.Get(), rocksLeft, rocksRight, kRocksStep); }

void MainMenu::OpenRocks() {
  PlayClick();
  if (rosterPictures) rosterPictures->HandOut(RosterPictures::Roster::Rocks);
  if (rockStudio) rockStudio->FilmAll();
  FillRow(rocksItem, rocksContent, rocksScroll, rocksLeft, rocksRight, "Rock", kRocksCount,
          [this](GameObject& card, int i) {
            if (RockItem* item = card.GetComponent<RockItem>()) {
              item->rockID = i;
              item->mm = this;
            }
          });
  Show(rocksLeft, false);
  Show(peoplePanel, false);
  Show(rocksPanel, true);
}

// Goes back one step to the people, whose row is built again. There is no click here because
// OpenPeople plays it.
void MainMenu::CloseRocks() {
  Show(rocksPanel, false);
  OpenPeople();
}

void MainMenu::StartGame() {
  if (loading_) return;  // a second press while the climb loads starts nothing more
  Show(rocksPanel, false);
  Show(loadingPanel, true);
  SetTrigger("Loading");
  // Stopped so that the award button cannot appear once loading has begun.
  if (adsWait_) {
    StopCoroutine(adsWait_);
    adsWait_ = {};
  }
  // Rock ids count from 0 and scene names from 1: id 0 loads "Rock1", which is also the choice
  // when there is no carrier.
  const int rockID = loader ? loader->rockID : 0;
  loading_ = engine().scenes().LoadSceneAsync("Rock" + std::to_string(rockID + 1));
  // The scene may build but not take over until HoldLoading allows it, so the loading panel stays
  // up for its set number of frames.
  loading_->allowSceneActivation = false;
  StartCoroutine(HoldLoading(loading_));
}

// The frames are counted from the start of the load, not from the end of the building, so
// whichever takes longer decides when the scene starts. The count is a member because loadingShown
// reads it for the bar, and `op` is held by value so the operation lives across the waits.
Task MainMenu::HoldLoading(std::shared_ptr<AsyncOperation> op) {
  for (loadingWaited_ = 0; loadingWaited_ < loadingFrames; ++loadingWaited_) co_await WaitForEndOfFrame();
  op->allowSceneActivation = true;
}

float MainMenu::loadingShown() const {
  if (!loading_) return 0;
  // The building is the work a player waits for; the hold after it is the smaller part.
  constexpr float kBuilding = 0.9f;
  // Scaled so that a fully built scene counts as 1. With the building half done and 15 of 30
  // frames waited, the bar shows 0.9 * 0.5 + 0.1 * 0.5 = 0.5; with the building done and the same
  // wait, 0.95.
  const float built = std::clamp(loading_->progress() / kSceneBuiltProgress, 0.0f, 1.0f);
  // With no frames to hold, this part counts as done, which also avoids dividing by zero.
  const float held = loadingFrames > 0 ? std::clamp(float(loadingWaited_) / float(loadingFrames), 0.0f, 1.0f) : 1.0f;
  return kBuilding * built + (1 - kBuilding) * held;
}

void MainMenu::OpenRecords() {
  PlayClick();
  FillRecords();
  Show(recordsPanel, true);
}

void MainMenu::CloseRecords() {
  PlayClick();
  Show(recordsPanel, false);
}

// The rows are one flat list with three cells a rock: height, time, score. The rock at index 2
// fills cells 6, 7 and 8. Cells the list lacks are passed over.
void MainMenu::FillRecords() {
  if (!xml) return;
  const auto& rocks = xml->rocksxml.rocks;
  auto set = [this](std::size_t i, std::string text) {
    if (i < recordsRows.size())
      if (ui::Text* t = recordsRows[i].Get()) t->text = std::move(text);
  };
  for (std::size_t i = 0; i < rocks.size(); ++i) {
    const Rocks& r = rocks[i];
    // A time is shown only for a climb that reached the top; a lower best height leaves dashes
    // there.
    const bool top = r.recordHeight >= r.rockHeight;
    set(3 * i, r.recordHeight > 0 ? FormatHeight(r.recordHeight) : std::string("---"));
    set(3 * i + 1, top ? FormatRecordTime(r.recordTime) : std::string("--:--:--"));
    set(3 * i + 2, std::to_string(CalculateScore(static_cast<int>(i))));
  }
}

void MainMenu::Exit() {
  PlayClick();
  if (ads) ads->KelvoraExit();
  else engine().Quit();
}

// No click of its own: Exit plays it.
void MainMenu::ExitAskYes() {
  Show(exitAsk, false);
  Exit();
}

void MainMenu::ExitAskNo() {
  PlayClick();
  Show(exitAsk, false);
}

void MainMenu::MoreGames() {
  PlayClick();
  if (ads) ads->ShowMoreGames();
}

// Closes one layer a press, looking first at what can lie over the rest: an open language list
// before its settings panel, the rocks before the people. With nothing open it asks whether to
// quit.
void MainMenu::Back() {
  if (loading_) return;
  if (langDrop && langDrop->isExpanded()) {
    langDrop->Hide();
  } else if (Shown(exitAsk)) {
    ExitAskNo();
  } else if (Shown(awardAsk)) {
    GetAwardNo();
  } else if (Shown(settingsPanel)) {
    CloseSettings();
  } else if (Shown(recordsPanel)) {
    CloseRecords();
  } else if (Shown(rocksPanel)) {
    CloseRocks();
  } else if (Shown(peoplePanel)) {
    ClosePeople();
    // OpenPeople closed the menu with its trigger, so leaving the people has to open it again.
    OpenMenu();
  } else {
    PlayClick();
    Show(exitAsk, true);
  }
}

std::string MainMenu::GetLeaderboardID(int rockID) { return LeaderboardID(rockID); }

int MainMenu::CalculateScore(int rockID) const {
  // A missing record or an id outside the list scores 0 instead of reading past the end.
  if (!xml || rockID < 0 || rockID >= static_cast<int>(xml->rocksxml.rocks.size())) return 0;
  return RockScore(xml->rocksxml.rocks[static_cast<std::size_t>(rockID)]);
}

void MainMenu::ClearAllSettings() {
  Preferences::DeleteAll();
  Preferences::Save();
}

// The ragdoll behind the menu: pebbles trickle, the climber lets go, more pebbles follow.
Task MainMenu::BodyDrop() {
  co_await WaitForSeconds(2);
  const int bursts = Random::Range(3, 8);
  // Each burst is awaited, so they follow one another and the body is let go only after the last
  // of this set.
  for (int i = 0; i < bursts; ++i) co_await PebbleBurst();
  // Until now physics did not move the pelvis; from here it falls, and its parts' collisions reach
  // TakeHit.
  if (pelvisRB) pelvisRB->SetIsKinematic(false);
  co_await WaitForSeconds(Random::Range(0.51f, 1.51f));
  const int more = Random::Range(2, 5);
  for (int i = 0; i < more; ++i) co_await PebbleBurst();
  drop_ = {};
}

Task MainMenu::PebbleBurst() {
  const int count = Random::Range(1, 5);
  if (stoneEmitter) stoneEmitter->Emit(count);
  if (!stonedrops.empty()) {
    const AudioClip& clip = stonedrops[Random::Index(stonedrops.size())];
    const float volume = Random::Range(0.51f, 0.81f);
    if (sound) sound->PlayOneShot(clip, volume);
  }
  // The pause is part of the burst, so the loops in BodyDrop need no timing of their own.
  co_await WaitForSeconds(Random::Range(0.51f, 1.51f));
}

// Answers a blow to the ragdoll. Several parts may report in one fall, but the first to touch the
// ground sets `isDead`, and later hits are ignored. A rock hit gives one puff of dust and perhaps
// a sound.
void MainMenu::TakeHit(bool isFinal) {
  if (isDead) return;
  if (isFinal) {
    isDead = true;
    if (force) force->SetEnabled(false);
    if (!bodydrops.empty() && sound) sound->PlayOneShot(bodydrops[Random::Index(bodydrops.size())]);
    if (dustEmitter) {
      const Vec3 at = spine ? spine->position() : Vec3{};
      // Under the spine but at ground height, since the spine itself may still be above the ground
      // when another part lands.
      dustEmitter->MoveTo({at.x, kGroundY, at.z});
      dustEmitter->Emit(Random::Range(2, 5));
    }
    return;
  }
  // While a voice is still playing a new hit adds no sound, so quick blows do not pile up. Cracks
  // play through `sound`, so they do not hold back the next one.
  if (!(hitsound && hitsound->IsPlaying())) {
    // About one hit in four cracks and the others cry out; if the list chosen is empty, the hit is
    // silent.
    if (Random::Value() <= 0.25f) {
      if (!bonescracks.empty() && sound) sound->PlayOneShot(bonescracks[Random::Index(bonescracks.size())]);
    } else if (!hitvoices.empty() && hitsound) {
      hitsound->PlayOneShot(hitvoices[Random::Index(hitvoices.size())]);
    }
  }
  if (dustEmitter) {
    if (spine) dustEmitter->MoveTo(spine->position());
    dustEmitter->Emit(1);
  }
}

// These names must match the branches of ShowReviewPanel, which returns false for a name it does
// not know.
std::vector<std::string> MainMenu::ReviewPanelNames() const {
  return {"people", "rocks", "settings", "award", "records", "exit", "loading"};
}

bool MainMenu::ShowReviewPanel(std::string_view panel) {
  if (panel == "people") {
    OpenPeople();
  } else if (panel == "rocks") {
    // OpenRocks does not close the menu itself, as it is normally reached through OpenPeople,
    // which does.
    SetTrigger("Close");
    OpenRocks();
  } else if (panel == "settings") {
    OpenSettings();
  } else if (panel == "award") {
    GetAward();
  } else if (panel == "records") {
    OpenRecords();
  } else if (panel == "exit") {
    Show(exitAsk, true);
  } else if (panel == "loading") {
    // This starts the real load, so the menu gives way to the rock's scene when it is done.
    StartGame();
  } else {
    return false;
  }
  return true;
}

}  // namespace crux
