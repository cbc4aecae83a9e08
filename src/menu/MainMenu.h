#pragma once
// The main menu's controller, on the menu scene's main camera: the app's set-up when the menu is
// created, the carrier kept across loads, the coin balance with the free-coins timer and the
// video award, the settings panel, the two rosters (their cards are PeopleItem and RockItem), the
// records panel, the exit question, the start of a climb behind the loading screen, and the
// ragdoll that falls behind it all.
//
// Every handler without arguments is bound to a control in the scene (menu/MenuScene.cpp).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/Ads.h"
#include "ads/RewardTargets.h"
#include "climber/Loader.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "progress/XML.h"
#include "scenes/ReviewPanels.h"

namespace crux {

class Emitter;
class RockStudio;
class RosterPictures;

// Frames a player waits through before the menu answers: what they do not show waits for them.
inline constexpr int kMenuFramesFirst = 2;

class MainMenu : public Behaviour<MainMenu>, public MenuAward, public ReviewPanels {
 public:
  Ref<AudioSource> sound;
  AudioClip click;
  AudioClip swipe;
  Ref<GameObject> loadingPanel;
  // On the loading screen: most of it fills as the climb is built, the rest over the hold.
  Ref<ui::Image> loadingBar;
  // Open, Close and Loading slide the menu's buttons and fade the loading screen in.
  Ref<ui::Animator> anim;
  Ref<Loader> loader;
  Ref<Ads> ads;
  Ref<XML> xml;
  Ref<GameObject> settingsPanel;
  AudioMixer sfxMixer;
  AudioMixer natureMixer;
  Ref<ui::Slider> sfxSlider;
  Ref<ui::Slider> natureSlider;
  Ref<ui::Dropdown> langDrop;
  Ref<AudioSource> hitsound;
  std::vector<AudioClip> bonescracks;
  std::vector<AudioClip> hitvoices;
  std::vector<AudioClip> stonedrops;
  std::vector<AudioClip> bodydrops;
  Ref<Emitter> dustEmitter;
  Ref<Emitter> stoneEmitter;
  Ref<Transform> spine;
  Ref<Rigidbody> pelvisRB;
  Ref<ConstantForce> force;
  Ref<ui::Text> coinTimer;
  Ref<ui::Text> coinCounter;
  Ref<GameObject> coinButton;
  AudioClip getcoinSound;
  AudioClip havecoinSound;
  Ref<GameObject> awardButton;
  Ref<GameObject> awardAsk;
  Ref<GameObject> peoplePanel;
  std::vector<ui::Sprite> peopleIcons;
  Ref<GameObject> peopleItem;
  Ref<Transform> peopleContent;
  Ref<GameObject> peopleLeft;
  Ref<GameObject> peopleRight;
  Ref<ui::ScrollRect> peopleScroll;
  Ref<GameObject> rocksPanel;
  std::vector<ui::Sprite> rocksIcons;
  Ref<GameObject> rocksItem;
  // Films the rocks' pictures; what it has not filmed yet it films as the roster opens.
  Ref<RockStudio> rockStudio;
  // The rosters' kept pictures still on their way to the GPU; a roster opening takes its own.
  Ref<RosterPictures> rosterPictures;
  Ref<Transform> rocksContent;
  Ref<GameObject> rocksLeft;
  Ref<GameObject> rocksRight;
  Ref<ui::ScrollRect> rocksScroll;

  // The coin button's pulse: HaveCoins and GetCoins go to it as well as to `anim`.
  Ref<ui::Animator> coinAnim;
  // The desktop's records panel, in place of a platform leaderboard: per rock, the labels of its
  // best height, best time and score.
  Ref<GameObject> recordsPanel;
  std::vector<Ref<ui::Text>> recordsRows;
  // Asked before Back quits from the bare menu.
  Ref<GameObject> exitAsk;
  // The timer label's object, shown while the free coins count down.
  Ref<GameObject> coinTimerObject;
  // The main buttons, for the keyboard's first focus.
  Ref<GameObject> menuButtons;
  // End-of-frame waits the climb scene is held back behind the loading screen.
  int loadingFrames = 200;

  // Handlers.
  void GetAward();
  void GetAwardYes();
  void GetAwardNo();
  void AwardPlus() override;
  void GetCoins();
  void VolumeNature();
  void VolumeSFX();
  void OpenSettings();
  void CloseSettings();
  void ChangeLang();
  void OpenMenu();
  void OpenPeople();
  void ClosePeople();
  void SwipePeopleLeft();
  void SwipePeopleRight();
  void OpenRocks();
  void CloseRocks();
  void SwipeRocksLeft();
  void SwipeRocksRight();
  void StartGame();
  void OpenRecords();
  void CloseRecords();
  void Exit();
  void ExitAskYes();
  void ExitAskNo();
  void MoreGames();
  void PlayClick();
  void TakeHit(bool isFinal);
  // Back (Escape, a pad's B or Start): closes what is open, on the bare menu asks before quitting.
  void Back();

  // Read by tests and the review screenshots.
  bool haveCoinsNow() const { return haveCoins; }
  float coinSecondsNow() const { return coinSeconds; }
  bool dead() const { return isDead; }
  const std::shared_ptr<AsyncOperation>& loading() const { return loading_; }
  // How full the loading bar is, 0..1.
  float loadingShown() const;
  bool adsWaiting() const { return static_cast<bool>(adsWait_); }
  bool dropRunning() const { return static_cast<bool>(drop_); }

  std::vector<std::string> ReviewPanelNames() const override;
  bool ShowReviewPanel(std::string_view panel) override;

  void VisitRefs(RefVisitor& v) override;

  // The leaderboard operations nothing calls yet: the platform service they are for is not
  // bridged on the desktop.
  static std::string GetLeaderboardID(int rockID);
  int CalculateScore(int rockID) const;
  static std::string FormatSeconds(float elapsed);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Task AdsWait();
  Task BodyDrop();
  Task PebbleBurst();
  Task HoldLoading(std::shared_ptr<AsyncOperation> op);
  void CoinsReady();
  void ShowBalance();
  void SaveRecord();
  void SetTrigger(const std::string& name);
  void FillRecords();
  void Swipe(ui::ScrollRect* scroll, const Ref<GameObject>& left, const Ref<GameObject>& right, float step);
  // A row let go by the finger glides, then settles on the nearest card with its arrows; `dragged`
  // remembers, between frames, that a drag has to settle.
  void SettleRow(ui::ScrollRect* scroll, const Ref<GameObject>& left, const Ref<GameObject>& right, float step,
                 int count, bool& dragged);
  // Replaces a roster's cards by `count` fresh copies of the template, the row back at its start.
  void FillRow(const Ref<GameObject>& templ, const Ref<Transform>& content, const Ref<ui::ScrollRect>& scroll,
               const Ref<GameObject>& left, const Ref<GameObject>& right, const std::string& name, std::size_t count,
               const std::function<void(GameObject&, int)>& setUp);
  void ClearAllSettings();

  bool isDead = false;
  bool haveCoins = false;
  float coinSeconds = 0;
  CoroutineHandle adsWait_;
  CoroutineHandle drop_;
  std::shared_ptr<AsyncOperation> loading_;
  int loadingWaited_ = 0;
  bool peopleDragged_ = false;
  bool rocksDragged_ = false;

  friend class PeopleItem;
  friend class RockItem;
};

}  // namespace crux
