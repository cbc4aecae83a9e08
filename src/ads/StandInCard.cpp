/*
 * Draws the advert card and runs its countdown. Open closes the card before it, builds a backdrop
 * with labels and one button, and sets the state that Update counts down each frame. Close,
 * reached from the button, from Back or from a new Open, drops the stored callback unpaid. When
 * the time runs out, Update takes the callback out first, closes the card and then calls it. An
 * open card is one whose panel reference is set.
 */
#include "ads/StandInCard.h"

#include <cmath>
#include <string>
#include <utility>

#include "ads/Kept.h"
#include "locale/DescriptionLoader.h"
#include "locale/Locale.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Rendering.h"
#include "look/HudArt.h"
#include "look/HudWidgets.h"
#include "look/SceneTextures.h"

namespace crux {
namespace {

using ui::Color;
using ui::RectSpec;
using ui::Vec2;

// Above every screen of the game.
constexpr int kSortingOrder = 1000;
constexpr float kCardWidth = 900;
constexpr Color kBackdrop{0.02f, 0.03f, 0.05f, 0.62f};
constexpr Color kInk{0.16f, 0.12f, 0.09f, 1};

// A strip `height` high whose top sits `top` below the parent's top edge, `inset` narrower.
RectSpec Row(float top, float height, float inset = 80) {
  // Both anchors sit on the parent's top edge, so the width follows the parent: in the 900 wide
  // card an inset of 80 leaves 820. Row(50, 90) covers 50 to 140 below the top.
  return {.anchorMin = {0, 1},
          .anchorMax = {1, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -top},
          .sizeDelta = {-inset, height}};
}

ui::Text& Label(GameObject& parent, const char* name, const RectSpec& rect, int maxSize, const char* code,
                bool wrap = false) {
  // Wrapped text keeps its case, one-line labels are set in capitals. The countdown passes a null
  // code, as ShowCountdown writes its text.
  ui::Text& text = AddLabel(parent, name, rect,
                            {.maxSize = maxSize, .minSize = 16, .color = kInk, .code = code, .upper = !wrap});
  text.wrap = wrap;
  return text;
}

}  // namespace

StandInCard& StandInCard::On(Engine& engine) {
  return KeptComponent<StandInCard>(engine, kObjectName, [](GameObject& root) {
    auto& canvas = root.AddComponent<ui::Canvas>(ui::RenderMode::ScreenSpaceOverlay);
    canvas.sortingOrder = kSortingOrder;
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.SetMatchWidthOrHeight(0.5f);
  });
}

void StandInCard::Open(Kind kind, float seconds, std::function<void()> waitedOut) {
  Close();
  kind_ = kind;
  remaining_ = kind == Kind::MoreGames ? 0 : seconds;
  // No count is ever -1, so the first ShowCountdown writes the label even if the last card stopped
  // on the same number.
  shownSeconds_ = -1;
  waitedOut_ = kind == Kind::Video ? std::move(waitedOut) : nullptr;

  // The backdrop catches every press, so nothing under the card can be played meanwhile.
  GameObject& backdrop = ui::AddElement(gameObject(), "AdStandInBackdrop", RectSpec::Stretch());
  hudui::Builder::Draw(backdrop, {}, kBackdrop, true);
  panel_ = &backdrop;
  hudui::Builder widgets(gameObject().scene(), backdrop.AddComponent<SceneTextures>());

  const bool video = kind == Kind::Video;
  // The video card is taller to fit the countdown row, which ends at 570; the button's top is then
  // at 760 - 50 - 128 = 582.
  const Vec2 size{kCardWidth, video ? 760.0f : 600.0f};
  GameObject& card = widgets.Card(backdrop, "AdStandInCard", {.sizeDelta = size}, hudui::CreamStyle(40), true);
  const char* title = kind == Kind::MoreGames ? "adStandInMoreGamesTitle" : "adStandInTitle";
  const char* body = video ? "adStandInVideo" : kind == Kind::MoreGames ? "adStandInMoreGames" : "adStandInInterstitial";
  Label(card, "Title", Row(50, 90), 64, title);
  Label(card, "Body", Row(170, video ? 300.0f : 220.0f), 40, body, true);
  countdown_ = nullptr;
  if (video) countdown_ = &Label(card, kCountdown, Row(500, 70), 48, nullptr);

  // Closing a video early forgoes its pay, so that button is the quiet one; skipping an
  // interstitial or leaving the more-games panel is simply the way on.
  const char* buttonName = video ? kCloseButton : kind == Kind::MoreGames ? kMoreGamesCloseButton : kSkipButton;
  ui::Button& button = widgets.TextButton(
      card, buttonName,
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .anchoredPosition = {0, 50},
       .sizeDelta = {400, 128}},
      kind == Kind::Interstitial ? "adStandInSkip" : "adStandInClose", video ? hudui::QuietStyle() : hudui::GoStyle());
  button.onClick.AddListener(*this, &StandInCard::Close);
  ShowCountdown();
}

void StandInCard::Close() {
  // Also runs with no card open, as on the first Open. Clearing panel_ below makes isOpen false at
  // once, which stops Update.
  waitedOut_ = nullptr;
  countdown_ = nullptr;
  if (GameObject* panel = panel_.Get()) engine().Destroy(*panel);
  panel_ = nullptr;
}

void StandInCard::HandleBack() {
  if (!isOpen() || !Input::GetActionDown("Back")) return;
  Close();
  Input::SwallowActionDown("Back");
}

void StandInCard::Update() {
  if (!isOpen() || kind_ == Kind::MoreGames) return;
  remaining_ = std::max(0.0f, remaining_ - time().unscaledDeltaTime());
  ShowCountdown();
  if (remaining_ > 0) return;
  // Close empties waitedOut_, so the callback is moved out before it. It is called last so that a
  // card it opens is not closed again here.
  std::function<void()> paid = std::move(waitedOut_);
  Close();
  if (paid) paid();
}

void StandInCard::ShowCountdown() {
  ui::Text* text = countdown_.Get();
  // Rounded up, so 4.2 seconds left reads 5 and 0 shows only when time is out. The text is rebuilt
  // only when this number changes.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (!text || seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  std::string line = Locale::GetDescription("adStandInCountdown");
  if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(seconds));
  text->text = line;
}

}  // namespace crux
