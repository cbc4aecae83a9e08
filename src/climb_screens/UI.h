#pragma once
// The climb screens' controller, on the climb scene's main camera object: the tutorial, the pause
// menu, the settings with the two volume sliders, the give-up question, the end screen with the
// run's results and its share picture, the loading screen back to the main menu, and the
// advert-backed ways on (resume by video, restart after an interstitial).
//
// Every panel is an object of its own; a panel is up while its object is active. The climb is
// frozen through the time scale alone: 0 while any panel but loading is up, 1 otherwise.
// Every field is optional: a panel or label that is not wired is skipped, so a small test rig
// or a headless run drives the same code as the window.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/RewardTargets.h"
#include "progress/XML.h"
#include "climber/PlayerController.h"
#include "climb_screens/RunScore.h"
#include "climber/ClimbUI.h"
#include "platform/Audio.h"
#include "platform/Ref.h"
#include "platform/Share.h"
#include "platform/RenderTexture.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "scenes/ReviewPanels.h"

namespace crux {

class XML;
class Camera;
class PlayerController;
class Loader;
class Ads;
class AsyncOperation;
class RunProfile;
struct Rocks;

inline constexpr const char* kNatureVolKey = "NatureVol";
inline constexpr const char* kSFXVolKey = "SFXVol";
inline constexpr const char* kTutorialKey = "Tutorial";
inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr int kLoadingFrames = 200;
// The share picture's file name under the data directory.
inline constexpr const char* kSharePicName = "share.png";

// Plays a climb as someone who has read the tutorial, without storing that they did: headless
// runs and pictures of the climb itself, where no tap could close it. The key goes again when
// this ends, from the file too when something saved the store meanwhile.
class TutorialRead {
 public:
  TutorialRead();
  ~TutorialRead();
  TutorialRead(const TutorialRead&) = delete;
  TutorialRead& operator=(const TutorialRead&) = delete;

 private:
  bool lent_;
};

class UI final : public ClimbUI, public ClimbResume, public ReviewPanels {
 public:
  Ref<GameObject> pausePanel;
  Ref<GameObject> settingsPanel;
  Ref<GameObject> endPanel;
  Ref<GameObject> loseAskPanel;
  Ref<GameObject> loadingPanel;
  Ref<GameObject> tutorialPanel;
  Ref<ui::Text> endHeader;
  Ref<ui::Text> endHeight;
  Ref<ui::Text> endTimer;
  Ref<ui::Text> endCoins;
  Ref<ui::Text> tutorial;
  Ref<GameObject> endNewRecord;
  Ref<ui::Slider> natureSlider;
  Ref<ui::Slider> sfxSlider;
  Ref<AudioSource> sound;
  Ref<AudioSource> nature;
  AudioClip click;
  AudioMixer natureMixer;
  AudioMixer sfxMixer;
  AudioClip loseClip;
  AudioClip winClip;
  AudioClip dieClip;
  AudioClip makePhoto;
  Ref<GameObject> shareCamera;
  Ref<ui::Text> shareRock;
  Ref<ui::Text> shareHeight;
  Ref<ui::Text> shareTime;
  Ref<ui::Image> sharedPic;
  Ref<ui::Animator> anim;
  Ref<XML> xml;
  Ref<PlayerController> player;

  // Beyond the fields above, for the window: the loading panel's bar, the line that tells where
  // a shared picture went, and the run's profile on the end screen.
  Ref<ui::Image> loadingBar;
  Ref<ui::Text> shareSaved;
  Ref<RunProfile> profile;
  // The share camera's square target (its caption camera films into it too): made for each
  // picture and released after it, 4 MB the rest of the climb does without.
  int shareSize = 720;
  gfx::RenderTextureId shareTarget;
  // Where Share hands the picture: the platform's share sheet (tests put their own).
  std::function<share::ShareResult(const share::ShareRequest&)> shareSheet = share::ShareImage;
  // Seconds the shared picture's path stays on screen.
  float shareSavedSeconds = 4;

  // One entry per OpenEnd, in order (a resumed run can end again): what each end screen showed.
  std::vector<RunScore> results;

  UI() = default;
  UI(const UI& other);
  ~UI() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<UI>(*this); }
  void VisitRefs(RefVisitor& v) override;

  void CloseTutorial();
  void OpenPause();
  void ClosePause();
  void OpenSettings();
  void CloseSettings();
  void OpenLoseAsk();
  void CloseLoseAsk();
  // The lose question's "yes".
  void GiveUp() { OpenEnd(kOutcomeLose); }
  void OpenEnd(const std::string& status) override;
  void CloseEnd();
  void Quit();
  void RestartByAds();
  void ResumeByAds();
  void ResumeByAdsComplete() override;
  void VolumeNature();
  void VolumeSFX();

  // The share picture.
  void SaveSharePic(Camera& rttCamera);
  // The picture read back from its file; none when it does not decode.
  std::optional<ui::Sprite> LoadSharePic();
  void Share();
  // base directory + "/share.png".
  static std::string SharePicPath();

  // The first rock teaches: its climb opens the tutorial and answers a wrong pull.
  bool OnTutorialRock() const;
  float resumedHeight() const { return resumedHeight_; }
  Loader* loader() const;
  Ads* ads() const;
  // True once the way to the menu (or a restart) has begun: nothing is opened any more.
  bool leaving() const { return leaving_; }
  // The held load of the main menu while the loading sequence runs.
  const AsyncOperation* loading() const { return loadingOp_.get(); }

  std::vector<std::string> ReviewPanelNames() const override;
  bool ShowReviewPanel(std::string_view panel) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Click();
  void SetTimeScale(float scale);
  void SetUp();
  // The current rock's entry, or nullptr when the record has none.
  Rocks* CurrentRock() const;
  void SkippableAds();
  void LeaveForMenu();
  Task LoadingSequence();
  void TakePicture();
  void ShowPicture();
  // The "Back" action: the open panel's back control, or the pause menu over a running climb.
  void Back();
  bool AnyPanelUp() const;

  Ref<Loader> loader_;
  Ref<Ads> ads_;
  float resumedHeight_ = 0;
  bool setUp_ = false;
  bool leaving_ = false;
  bool endUp_ = false;
  std::shared_ptr<AsyncOperation> loadingOp_;
  int loadingCounter_ = 0;
  // The texture behind the shown picture, owned here and replaced by each end screen.
  gfx::TextureId picture_;
  float shareSavedLeft_ = 0;
};

}  // namespace crux
