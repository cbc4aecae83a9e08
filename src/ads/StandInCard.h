#pragma once
// The desktop's advert stand-in as the player sees it: a card over whatever scene runs, saying
// plainly that it takes an advert's place. A video card counts down and pays only when waited
// out; an interstitial card can be skipped at once and goes by itself after a moment; the
// more-games panel stays until closed. One card at a time: a new one replaces the old, which then
// counts as closed early.
//
// It lives on its own object among the kept ones, so a scene change does not take it away. The
// buttons have fixed names an outside driver can find and press.

#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace crux {

class StandInCard : public Behaviour<StandInCard> {
 public:
  static constexpr const char* kObjectName = "AdvertStandIn";
  static constexpr const char* kCloseButton = "AdStandInClose";
  static constexpr const char* kSkipButton = "AdStandInSkip";
  static constexpr const char* kMoreGamesCloseButton = "AdStandInMoreGamesClose";
  static constexpr const char* kCountdown = "AdStandInCountdown";

  enum class Kind { Video, Interstitial, MoreGames };

  // Shows a card. A video calls `waitedOut` when its `seconds` have run out with the card still
  // up; an interstitial simply closes then; the more-games panel ignores both.
  void Open(Kind kind, float seconds, std::function<void()> waitedOut = {});
  // The player closed it: nothing is paid.
  void Close();
  // "Back" closes an open card, paying nothing, and goes no further: on a phone the back key goes
  // to the advert over the game, never to the menu or the climb under it. Called before the
  // scene's components run, so none of them sees that press.
  void HandleBack();

  bool isOpen() const { return static_cast<bool>(panel_); }
  Kind kind() const { return kind_; }
  // Seconds left on the countdown.
  float remaining() const { return remaining_; }

  // The card on the engine's kept objects, made on first use.
  static StandInCard& On(Engine& engine);

 protected:
  // Counts real seconds: the climb's end screen has stopped game time when it offers a video.
  void Update() override;

 private:
  void ShowCountdown();

  Kind kind_ = Kind::Video;
  float remaining_ = 0;
  int shownSeconds_ = -1;
  std::function<void()> waitedOut_;
  Ref<GameObject> panel_;
  Ref<ui::Text> countdown_;
};

}  // namespace crux
