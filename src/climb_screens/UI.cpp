/*
 * Runs the panels around a climb: tutorial, pause, settings, the question before giving up, the
 * end screen with its score and picture, and the way back to the menu. SetUp finds the carrier
 * object and sets the volumes before the rest is used. Panels that interrupt the climb stop the
 * engine's time scale, and closing them starts it again. OpenEnd scores the run, films the share
 * picture and saves; CloseEnd then hands over to LeaveForMenu, whose coroutine loads the menu. Two
 * flags keep the order: endUp_ lets one end through at a time, and leaving_ turns away new panels
 * and payments once the way out has begun.
 */
#include "climb_screens/UI.h"

#include <algorithm>
#include <cmath>

#include "ads/Ads.h"
#include "climb_screens/RunProfile.h"
#include "climber/ClimbEvents.h"
#include "climber/Loader.h"
#include "climber/PlayerController.h"
#include "common/NumberText.h"
#include "locale/Locale.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"
#include "platform/Share.h"
#include "platform/SkinnedMeshRenderer.h"
#include "progress/XML.h"

namespace crux {
namespace {

// A panel that is not wired is skipped, so a scene can do without some of them.
void Show(const Ref<GameObject>& panel, bool shown) {
  if (GameObject* o = panel.Get()) o->SetActive(shown);
}

bool Up(const Ref<GameObject>& panel) {
  const GameObject* o = panel.Get();
  return o && o->activeSelf();
}

void SetText(const Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.Get()) t->text = text;
}

std::string Text(const Ref<ui::Text>& label) {
  const ui::Text* t = label.Get();
  return t ? t->text : std::string();
}

// A slider's value from the store. One that a damaged file left out of range or not a number
// is taken within the slider's range for the slider only: the stored value stays as it is.
float StoredVolume(const char* key) {
  const float v = Preferences::GetFloat(key, 1);
  // A NaN fails both comparisons in clamp and would come out unchanged, so it is caught first. A
  // stored 1.7 gives 1 and a stored -0.2 gives 0.
  if (std::isnan(v)) return 1;
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Marks the tutorial as read for as long as this object lives, so a SetUp run meanwhile skips the
// panel. A key that was already there is the player's own: lent_ stays false and the destructor
// leaves it alone.
TutorialRead::TutorialRead() : lent_(!Preferences::HasKey(kTutorialKey)) {
  if (lent_) Preferences::SetInt(kTutorialKey, 1);
}

TutorialRead::~TutorialRead() {
  if (!lent_) return;
  Preferences::DeleteKey(kTutorialKey);
  // A save made while the key was lent would have stored it, so the removal is written out too.
  // With no file there is nothing to take back, and none is created.
  if (files::Exists(Preferences::FilePath())) Preferences::Save();
}

// Members are copied by hand, so one that is not listed here keeps its default in the copy.
// loader_ and ads_ are left out because SetUp looks them up.
UI::UI(const UI& other) : ClimbUI(other) {
  // A copy (of a template) takes the scene's wiring, not the run's state.
  pausePanel = other.pausePanel;
  settingsPanel = other.settingsPanel;
  endPanel = other.endPanel;
  loseAskPanel = other.loseAskPanel;
  loadingPanel = other.loadingPanel;
  tutorialPanel = other.tutorialPanel;
  endHeader = other.endHeader;
  endHeight = other.endHeight;
  endTimer = other.endTimer;
  endCoins = other.endCoins;
  tutorial = other.tutorial;
  endNewRecord = other.endNewRecord;
  natureSlider = other.natureSlider;
  sfxSlider = other.sfxSlider;
  sound = other.sound;
  nature = other.nature;
  click = other.click;
  natureMixer = other.natureMixer;
  sfxMixer = other.sfxMixer;
  loseClip = other.loseClip;
  winClip = other.winClip;
  dieClip = other.dieClip;
  makePhoto = other.makePhoto;
  shareCamera = other.shareCamera;
  shareRock = other.shareRock;
  shareHeight = other.shareHeight;
  shareTime = other.shareTime;
  sharedPic = other.sharedPic;
  anim = other.anim;
  xml = other.xml;
  player = other.player;
  loadingBar = other.loadingBar;
  shareSaved = other.shareSaved;
  profile = other.profile;
  shareSheet = other.shareSheet;
  shareSavedSeconds = other.shareSavedSeconds;
}

UI::~UI() = default;

void UI::VisitRefs(RefVisitor& v) {
  v(pausePanel, settingsPanel, endPanel, loseAskPanel, loadingPanel, tutorialPanel, endHeader, endHeight, endTimer,
    endCoins, tutorial, endNewRecord, natureSlider, sfxSlider, sound, nature, shareCamera, shareRock, shareHeight,
    shareTime, sharedPic, anim, xml, player, loadingBar, shareSaved, profile, loader_, ads_);
}

Loader* UI::loader() const { return loader_.Get(); }

// Without a carrier the climb counts as rock 0, so a climb scene opened on its own can show the
// tutorial.
bool UI::OnTutorialRock() const { return (loader_ ? loader_->rockID : 0) == 0; }
Ads* UI::ads() const { return ads_.Get(); }

void UI::Awake() { SetUp(); }

void UI::Start() {}

void UI::SetUp() {
  // Runs once per object; ShowReviewPanel clears the flag to bring the tutorial up again.
  if (setUp_) return;
  setUp_ = true;
  if (GameObject* carrier = engine().FindWithTag(kLoaderTag)) {
    loader_ = carrier->GetComponent<Loader>();
    ads_ = carrier->GetComponent<Ads>();
  }
  if (!loader_) log::Warning("Climb screens: no carrier tagged \"Loader\"; the climb counts as rock 0");

  // The nature key alone tells whether volumes were stored before. If only the SFX key is missing,
  // StoredVolume falls back to 1 for it.
  if (Preferences::HasKey(kNatureVolKey)) {
    if (ui::Slider* s = natureSlider.Get()) s->SetValue(StoredVolume(kNatureVolKey));
    if (ui::Slider* s = sfxSlider.Get()) s->SetValue(StoredVolume(kSFXVolKey));
  } else {
    if (ui::Slider* s = natureSlider.Get()) s->SetValue(1);
    if (ui::Slider* s = sfxSlider.Get()) s->SetValue(1);
    Preferences::SetFloat(kNatureVolKey, 1);
    Preferences::SetFloat(kSFXVolKey, 1);
    Preferences::Save();
  }
  // A slider set to the value it already had sends no change: the mixers still take it.
  VolumeNature();
  VolumeSFX();

  // The tutorial needs both rock 0 and a missing key. The time scale belongs to the engine and not
  // to this screen, so it is set to 1 here rather than taken to be so.
  if (!OnTutorialRock() || Preferences::HasKey(kTutorialKey)) {
    SetTimeScale(1);
    return;
  }
  static constexpr const char* kSeparators[] = {"\r\n\r\n", "\r\n\r\n", "\r\n", "\r\n", "\r\n",
                                                "\r\n\r\n", "\r\n\r\n", "\r\n\r\n"};
  std::string text;
  for (int i = 1; i <= 9; ++i) {
    text += Locale::GetDescription("tutorial" + std::to_string(i));
    // Entry i - 1 is the gap after piece i. Nine pieces have eight gaps, so the test keeps the
    // index within 0 to 7 and leaves no blank lines at the end.
    if (i < 9) text += kSeparators[i - 1];
  }
  if (ui::Text* t = tutorial.Get()) {
    t->text = text;
    if (Locale::currentLanguage == Lang::CN) {
      // Best fit would choose its own size, so it is switched off for the fixed one to count.
      t->resizeTextForBestFit = false;
      t->fontSize = 35;
    }
  }
  // The climb stands still until CloseTutorial, which is also where the key is stored: a player
  // who leaves with the panel up gets it again next time.
  Show(tutorialPanel, true);
  SetTimeScale(0);
}

void UI::Update() {
  if (shareSavedLeft_ > 0) {
    // The end screen holds the time scale at 0, so the note counts down on unscaled time; on
    // scaled time it would stay up.
    shareSavedLeft_ -= time().unscaledDeltaTime();
    if (shareSavedLeft_ <= 0)
      if (ui::Text* t = shareSaved.Get()) t->gameObject().SetActive(false);
  }
  if (loadingOp_) {
    if (ui::Image* bar = loadingBar.Get()) {
      // Half for the menu being built, half for the frames it is held back.
      const float built = std::clamp(loadingOp_->progress() / 0.9f, 0.0f, 1.0f);
      // With a progress of 0.45, built is 0.5 and adds 0.25; with half of the held frames gone the
      // second part adds another 0.25, so the bar stands at 0.5. The cast makes the division a
      // fractional one.
      bar->SetFillAmount(0.5f * built + 0.5f * static_cast<float>(loadingCounter_) / kLoadingFrames);
    }
  }
  // Stands below the bar and the note, which still have to move on the way out; only the keys stop
  // working.
  if (leaving_) return;
  if (Input::GetActionDown("Back")) {
    Back();
  } else if (Input::GetActionDown("Pause") && !AnyPanelUp()) {
    // The window went away (focus lost, the phone's app in the background): the climb must not
    // run on behind the player's back.
    OpenPause();
  }
}

// The shown sprite draws from picture_ for as long as the screen is up, so its texture is released
// here. The handles are cleared even where there are no graphics.
void UI::OnDestroy() {
  if (gfx::Graphics* g = GetGraphics(engine())) {
    if (picture_) g->DestroyTexture(picture_);
    if (shareTarget) g->DestroyRenderTexture(shareTarget);
  }
  picture_ = {};
  shareTarget = {};
}

bool UI::AnyPanelUp() const {
  // endUp_ is asked besides the panel because OpenEnd sets it well before the panel shows, and an
  // unwired end panel reads as down.
  return endUp_ || Up(endPanel) || Up(pausePanel) || Up(settingsPanel) || Up(loseAskPanel) || Up(tutorialPanel) ||
         Up(loadingPanel);
}

// Closes one panel per press, and the end comes first: whatever else is still up, Back then leaves
// for the menu. With no panel up it opens the pause, and the loading panel swallows the key.
void UI::Back() {
  if (endUp_ || Up(endPanel)) {
    CloseEnd();
  } else if (Up(settingsPanel)) {
    CloseSettings();
  } else if (Up(pausePanel)) {
    ClosePause();
  } else if (Up(loseAskPanel)) {
    CloseLoseAsk();
  } else if (Up(tutorialPanel)) {
    CloseTutorial();
  } else if (!Up(loadingPanel)) {
    OpenPause();
  }
}

void UI::Click() {
  if (AudioSource* s = sound.Get()) s->PlayOneShot(click);
}

void UI::SetTimeScale(float scale) { engine().time().SetTimeScale(scale); }

// Points into the loaded list itself, so the records ScoreRun writes are the ones XML::Save
// stores. Null without the XML or for an ID outside the list; callers then use the climber's own
// rockHeight.
Rocks* UI::CurrentRock() const {
  XML* x = xml.Get();
  const int rockID = loader_ ? loader_->rockID : 0;
  if (!x || rockID < 0 || static_cast<std::size_t>(rockID) >= x->rocksxml.rocks.size()) return nullptr;
  return &x->rocksxml.rocks[static_cast<std::size_t>(rockID)];
}

void UI::CloseTutorial() {
  Click();
  Preferences::SetInt(kTutorialKey, 1);
  Preferences::Save();
  Show(tutorialPanel, false);
  SetTimeScale(1);
}

void UI::OpenPause() {
  // LoadingSequence sets time running for the way out, and a pause opened now would stop it again.
  if (leaving_) return;
  Click();
  SetTimeScale(0);
  Show(pausePanel, true);
}

void UI::ClosePause() {
  Click();
  SetTimeScale(1);
  Show(pausePanel, false);
}

// Leaves the time scale alone: the pause has already stopped it, and CloseSettings goes back to
// the pause, not to the climb.
void UI::OpenSettings() {
  Click();
  Show(pausePanel, false);
  Show(settingsPanel, true);
}

void UI::CloseSettings() {
  Click();
  Show(pausePanel, true);
  Show(settingsPanel, false);
}

void UI::OpenLoseAsk() {
  if (leaving_) return;
  Click();
  SetTimeScale(0);
  Show(loseAskPanel, true);
}

void UI::CloseLoseAsk() {
  Click();
  Show(loseAskPanel, false);
  SetTimeScale(1);
}

// The slider is linear and the mixer takes decibels, so a full slider of 1 comes out as 0 dB.
void UI::VolumeNature() {
  if (const ui::Slider* s = natureSlider.Get()) natureMixer.SetFloat("Vol", LinearToDecibels(s->value()));
}

void UI::VolumeSFX() {
  if (const ui::Slider* s = sfxSlider.Get()) sfxMixer.SetFloat("Vol", LinearToDecibels(s->value()));
}

void UI::OpenEnd(const std::string& status) {
  // The cup and a fatal fall can both end the run in one step: the first end is the run's, and
  // scoring the second would pay the run twice. Once on the way out nothing ends any more.
  if (endUp_ || leaving_) return;
  endUp_ = true;
  SetTimeScale(0);
  ReportClimbEvent(*this, {.kind = ClimbEventKind::Outcome, .status = status});
  PlayerController* p = player.Get();
  if (!p) log::Warning("Climb screens: the run ended with \"" + status + "\" but no climber is wired");

  Rocks* rock = CurrentRock();
  // Without a rock entry the climber's own figure stands in, and with neither it is 0.
  const float rockHeight = rock ? rock->rockHeight : (p ? p->rockHeight : 0);
  // The chart shows the record the run was up against, not the one it set.
  const float recordBefore = rock ? rock->recordHeight : 0;
  RunScore score =
      ScoreRun(status, rock, rockHeight, p ? p->GetPlayTime() : 0, p ? p->GetMaxHeight() : 0, resumedHeight_);
  const char* header = HeaderCode(status);
  // An unknown status has no header and leaves the labels, the sound and the balance untouched.
  // The picture, the panel, the save and the entry in results still follow, with a score of no
  // coins.
  if (*header) {
    if (status == kOutcomeLose) Show(loseAskPanel, false);
    SetText(endHeader, Locale::GetDescription(header));
    SetText(endHeight, FormatHeight(score.height));
    SetText(endTimer, PlayerController::FormatSeconds(score.playTime));
    SetText(endCoins, std::to_string(score.coins));
    if (AudioSource* s = sound.Get())
      s->PlayOneShot(status == kOutcomeWin ? winClip : status == kOutcomeLose ? loseClip : dieClip);
    Show(endNewRecord, score.newRecord);
    if (XML* x = xml.Get()) x->rocksxml.coins = x->rocksxml.coins + score.coins;
  }
  const int rockID = loader_ ? loader_->rockID : 0;
  SetText(shareRock, Locale::GetDescription("rockName" + std::to_string(rockID)));
  // Copied from the end labels, so these come after them, and before TakePicture, so that the
  // caption shows this run.
  SetText(shareHeight, Text(endHeight));
  SetText(shareTime, Text(endTimer));
  if (RunProfile* chart = profile.Get()) chart->Draw(recordBefore, rockHeight);

  // Filmed while the end panel is still down; ShowPicture reads the file back once it is up.
  TakePicture();
  Show(endPanel, true);
  // XML::Save logs its own failure once; the screen keeps what the run earned either way.
  if (XML* x = xml.Get()) x->Save();
  ShowPicture();
  if (AudioSource* s = sound.Get()) s->PlayOneShot(makePhoto);
  if (ui::Animator* a = anim.Get()) a->SetTrigger("Photo");
  // Moves the score away, so this has to stay its last use.
  results.push_back(std::move(score));
}

void UI::CloseEnd() {
  Show(endPanel, false);
  // The guard against a second end passes from endUp_ to leaving_, which LeaveForMenu sets at
  // once.
  endUp_ = false;
  LeaveForMenu();
}

// Giving up from the pause pays as a lost run, records included, but skips the end panel, the
// picture and results. The leaving_ test keeps a second press from paying again.
void UI::Quit() {
  if (leaving_) return;
  if (PlayerController* p = player.Get()) {
    Rocks* rock = CurrentRock();
    const RunScore score = ScoreRun(kOutcomeLose, rock, rock ? rock->rockHeight : p->rockHeight, p->GetPlayTime(),
                                    p->GetMaxHeight(), resumedHeight_);
    if (XML* x = xml.Get()) {
      x->rocksxml.coins = x->rocksxml.coins + score.coins;
      x->Save();
    }
  }
  Show(pausePanel, false);
  LeaveForMenu();
}

void UI::LeaveForMenu() {
  if (leaving_) return;
  // Set before anything else so that a repeated call, or an end reached meanwhile, finds the way
  // out already taken.
  leaving_ = true;
  Show(loadingPanel, true);
  if (ui::Animator* a = anim.Get()) a->SetTrigger("Loading");
  Click();
  SkippableAds();
  StartCoroutine(LoadingSequence());
}

void UI::SkippableAds() {
  if (Ads* a = ads_.Get(); a && a->HaveSkippable()) a->ShowSkippable();
}

Task UI::LoadingSequence() {
  if (PlayerController* p = player.Get()) {
    // The body: the skin's parent object, or the skin's own where it sits at the top.
    if (SkinnedMeshRenderer* skin = p->playerSkin.Get()) {
      Transform* parent = skin->transform().parent();
      (parent ? parent->gameObject() : skin->gameObject()).SetActive(false);
    }
    // Time runs again from the next step on, so the climber is switched off first.
    p->SetEnabled(false);
  }
  SetTimeScale(1);
  loadingOp_ = engine().scenes().LoadSceneAsync(kMainMenuSceneName);
  // The finished menu is held back until kLoadingFrames frames have passed, so the loading panel
  // stays up that long even after a quick load. Update reads the operation and the counter
  // meanwhile to fill the bar.
  loadingOp_->allowSceneActivation = false;
  for (loadingCounter_ = 0; loadingCounter_ < kLoadingFrames; ++loadingCounter_) co_await WaitForEndOfFrame();
  loadingOp_->allowSceneActivation = true;
}

void UI::RestartByAds() {
  Click();
  Ads* a = ads_.Get();
  // Without an ad ready the press only clicks: the restart is offered in exchange for one.
  if (!a || !a->HaveSkippable() || leaving_) return;
  a->ShowSkippable();
  if (PlayerController* p = player.Get()) p->HealPlayer();
  SetTimeScale(1);
  // The old scene may still run for a moment after the reload is asked for, and the flag keeps it
  // from opening an end or a pause.
  leaving_ = true;
  engine().scenes().ReloadActiveScene();
}

// Only asks for the ad. Healing the climber and closing the end panel wait for
// ResumeByAdsComplete.
void UI::ResumeByAds() {
  Click();
  if (Ads* a = ads_.Get(); a && a->HaveReward()) a->ShowReward(false);
}

void UI::ResumeByAdsComplete() {
  if (leaving_) return;
  if (PlayerController* p = player.Get()) {
    p->HealPlayerNow();
    // Where the run goes on from; the next ScoreRun hands it to the coin calculation.
    resumedHeight_ = p->GetCurrentHeight();
  }
  Show(endPanel, false);
  // Opens the way for the resumed run to end again, which adds a second entry to results.
  endUp_ = false;
  SetTimeScale(1);
}

// SaveSharePic writes here, and LoadSharePic and Share read from here, so the three agree on the
// place only by going through this function.
std::string UI::SharePicPath() {
  const std::string base =
      files::CurrentPlatform() == files::Platform::Android ? files::PersistentDataPath() : files::DataPath();
  return base + "/" + kSharePicName;
}

void UI::TakePicture() {
  GameObject* o = shareCamera.Get();
  PlayerController* p = player.Get();
  if (!o) return;
  if (p && p->spineRB) {
    const Vec3 at = p->spineRB->position();
    // Centres the shot on the climber's spine with the depth fixed at -10. Without a climber the
    // camera stays where the scene put it.
    o->transform().SetPosition({at.x, at.y, -10});
  }
  // The camera object is up only for the shot and goes down again at the end, whether or not a
  // picture came of it.
  o->SetActive(true);
  if (Camera* camera = o->GetComponent<Camera>()) {
    gfx::Graphics* graphics = GetGraphics(engine());
    const std::vector<Camera*> lenses = o->GetComponentsInChildren<Camera>();
    // A target the camera was given stays; one made here goes with the picture.
    if (graphics && !camera->targetTexture) {
      shareTarget = graphics->CreateRenderTexture({.width = shareSize, .height = shareSize});
      for (Camera* lens : lenses)
        if (!lens->targetTexture) lens->targetTexture = shareTarget;
    }
    SaveSharePic(*camera);
    if (graphics && shareTarget) {
      // The cameras let go of the target before it is destroyed, or they would keep a dead handle.
      // Targets they had from the scene are left in place.
      for (Camera* lens : lenses)
        if (lens->targetTexture == shareTarget) lens->targetTexture = {};
      graphics->DestroyRenderTexture(shareTarget);
      shareTarget = {};
    }
  }
  o->SetActive(false);
}

void UI::SaveSharePic(Camera& rttCamera) {
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics || !rttCamera.targetTexture) return;
  if (!rttCamera.Render()) return;
  // Cameras under it that are switched off (the caption) film over its picture, into the same
  // target, once.
  for (Camera* over : rttCamera.gameObject().GetComponentsInChildren<Camera>())
    if (over != &rttCamera && !over->enabled() && over->targetTexture == rttCamera.targetTexture) over->Render();
  // Read back only after the cameras above have drawn, so the pixels hold the caption too.
  std::optional<gfx::Image> image = graphics->ReadPixels({rttCamera.targetTexture});
  if (!image) return;
  // A picture to be shared is opaque: where the target kept no alpha (the cleared sky) another
  // app would show holes.
  image->MakeOpaque();
  const std::optional<std::vector<std::uint8_t>> png = gfx::EncodePng(*image);
  if (!png) {
    log::Warning("Climb screens: the share picture does not encode");
    return;
  }
  files::WriteAtomic(SharePicPath(), *png);
}

// Gives nothing when the file is missing, unreadable or empty. Without graphics the sprite has its
// size but no texture. A texture made here belongs to the caller, which has to destroy it.
std::optional<ui::Sprite> UI::LoadSharePic() {
  const std::string path = SharePicPath();
  if (!files::Exists(path)) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> bytes = files::ReadAll(path);
  if (!bytes) return std::nullopt;
  const std::optional<gfx::Image> image = gfx::DecodePng(*bytes, "share picture");
  if (!image || image->Empty()) return std::nullopt;
  ui::Sprite sprite{.pixelSize = {float(image->width), float(image->height)}};
  if (gfx::Graphics* graphics = GetGraphics(engine())) {
    sprite.texture = graphics->CreateTexture({.width = image->width, .height = image->height}, image->rgba);
    if (!sprite.texture) return std::nullopt;
  }
  return sprite;
}

void UI::ShowPicture() {
  ui::Image* shown = sharedPic.Get();
  if (!shown) return;
  gfx::Graphics* graphics = GetGraphics(engine());
  // The previous picture's texture is owned through picture_ and goes before the new one is
  // loaded. The sprite that used it is replaced further down in the same call.
  if (picture_ && graphics) graphics->DestroyTexture(picture_);
  picture_ = {};
  const std::optional<ui::Sprite> sprite = LoadSharePic();
  shown->sprite = sprite.value_or(ui::Sprite{});
  // Takes over the new texture for the next call or OnDestroy to release; after a failed load this
  // is an empty handle.
  picture_ = shown->sprite.texture;
  // No picture: an empty frame rather than a blank rectangle where it would be.
  shown->color.a = sprite && sprite->texture ? 1.0f : 0.0f;
}

void UI::Share() {
  Click();
  const std::string path = SharePicPath();
  // No text, no title, no chooser: the sheet opens with the picture alone.
  const share::ShareResult r = shareSheet ? shareSheet({.path = path}) : share::ShareResult{};
  // With no path to tell of, the note and its timer stay as they are.
  if (r.savedTo.empty()) return;
  if (ui::Text* t = shareSaved.Get()) {
    t->text = Locale::GetDescription("shareSaved") + "\n" + r.savedTo;
    t->gameObject().SetActive(true);
    // Sharing again while the note is up starts its time afresh; Update hides it when the time
    // runs out.
    shareSavedLeft_ = shareSavedSeconds;
  }
}

// ShowReviewPanel turns away names that are not in this list, so a new panel needs an entry here
// and a branch there.
std::vector<std::string> UI::ReviewPanelNames() const {
  return {"tutorial", "pause", "settings", "lose", "end-win", "end-die", "end-lose", "loading"};
}

bool UI::ShowReviewPanel(std::string_view panel) {
  const std::vector<std::string> names = ReviewPanelNames();
  if (std::find(names.begin(), names.end(), panel) == names.end()) return false;
  // Only the asked panel is up: a tutorial shown on the first climb steps aside.
  Show(tutorialPanel, false);
  SetTimeScale(1);
  PlayerController* p = player.Get();
  const float top = CurrentRock() ? CurrentRock()->rockHeight : (p ? p->rockHeight : 30);
  // Puts the figures straight into the climber, where OpenEnd picks them up. On a 30 m rock the
  // fatal end shows 12.6 m and the lost one 8.1 m.
  auto climbed = [&](float height, float seconds) {
    if (!p) return;
    p->maxHeight = height;
    p->curHeight = height;
    p->playTime = seconds;
    if (RunProfile* chart = profile.Get()) chart->Imagine(height, seconds);
  };
  if (panel == "tutorial") {
    // SetUp returns early while the flag is set, and shows the tutorial only on rock 0 with no key
    // stored, so all three are put right first.
    setUp_ = false;
    Preferences::DeleteKey(kTutorialKey);
    if (loader_) loader_->rockID = 0;
    SetUp();
  } else if (panel == "pause") {
    OpenPause();
  } else if (panel == "settings") {
    OpenPause();
    OpenSettings();
  } else if (panel == "lose") {
    OpenLoseAsk();
  } else if (panel == "end-win") {
    climbed(top, 154.37f);
    // Goes through the real OpenEnd, so records, coins, the save and results change just as after
    // a played run.
    OpenEnd(kOutcomeWin);
  } else if (panel == "end-die") {
    climbed(top * 0.42f, 95.12f);
    OpenEnd(kOutcomeDie);
  } else if (panel == "end-lose") {
    climbed(top * 0.27f, 61.5f);
    // The question comes up first, as in play, and the lost end then takes it down.
    OpenLoseAsk();
    OpenEnd(kOutcomeLose);
  } else if (panel == "loading") {
    // Really leaves: the menu starts to load behind the panel.
    LeaveForMenu();
  }
  return true;
}

}  // namespace crux
