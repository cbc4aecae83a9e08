#include "ads/StandInCard.h"

#include <cmath>
#include <string>
#include <utility>

#include "ads/Kept.h"
#include "locale/DescriptionLoader.h"
#include "locale/Locale.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "look/HudArt.h"
#include "look/SceneTextures.h"

namespace crux {
namespace {

using ui::Color;
using ui::RectSpec;
using ui::Vec2;

// Above every screen of the game.
constexpr int kSortingOrder = 1000;
constexpr float kCardWidth = 900;
constexpr Color kBackdrop{0, 0, 0, 0.62f};
constexpr Color kCardColour{0.98f, 0.95f, 0.88f, 0.98f};
constexpr Color kInk{0.16f, 0.12f, 0.09f, 1};
constexpr Color kButtonColour{0.20f, 0.42f, 0.78f, 1};

// A strip `height` high whose top sits `top` below the parent's top edge, `inset` narrower.
RectSpec Row(float top, float height, float inset = 80) {
  return {.anchorMin = {0, 1},
          .anchorMax = {1, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -top},
          .sizeDelta = {-inset, height}};
}

ui::Text& Label(GameObject& parent, const char* name, const RectSpec& rect, int maxSize, const char* code,
                bool wrap = false) {
  GameObject& o = ui::AddElement(parent, name, rect);
  auto& text = o.AddComponent<ui::Text>();
  text.color = kInk;
  text.alignment = ui::TextAnchor::MiddleCenter;
  text.fontSize = maxSize;
  text.resizeTextForBestFit = true;
  text.resizeTextMinSize = 16;
  text.resizeTextMaxSize = maxSize;
  text.wrap = wrap;
  text.raycastTarget = false;
  if (code) {
    auto& loader = o.AddComponent<DescriptionLoader>();
    loader.currentText = &text;
    loader.descriptionCode = code;
  }
  return text;
}

// The card's rounded face, drawn once per card and freed with it; a plain colour without graphics.
void Face(GameObject& card, Vec2 size) {
  auto& image = card.AddComponent<ui::Image>();
  image.color = kCardColour;
  image.raycastTarget = true;
  gfx::Graphics* graphics = GetGraphics(card.scene().engine());
  if (!graphics) return;
  const gfx::Image picture = hudart::Panel(int(size.x), int(size.y),
                                           {.radius = 40,
                                            .top = {0.99f, 0.97f, 0.91f, 0.98f},
                                            .bottom = {0.89f, 0.84f, 0.75f, 0.98f},
                                            .border = 4,
                                            .borderColor = {0.25f, 0.19f, 0.13f, 0.5f},
                                            .sheen = 0.2f});
  const gfx::TextureId id = graphics->CreateTexture(
      {.width = picture.width, .height = picture.height, .filter = gfx::TextureFilter::Mipmapped}, picture.rgba);
  if (!id) return;
  card.AddComponent<SceneTextures>().textures.push_back(id);
  image.sprite = {.texture = id, .pixelSize = {float(picture.width), float(picture.height)}};
  image.color = {1, 1, 1, 1};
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
  shownSeconds_ = -1;
  waitedOut_ = kind == Kind::Video ? std::move(waitedOut) : nullptr;

  // The backdrop catches every press, so nothing under the card can be played meanwhile.
  GameObject& backdrop = ui::AddElement(gameObject(), "AdStandInBackdrop", RectSpec::Stretch());
  auto& dim = backdrop.AddComponent<ui::Image>();
  dim.color = kBackdrop;
  panel_ = &backdrop;

  const bool video = kind == Kind::Video;
  const Vec2 size{kCardWidth, video ? 760.0f : 600.0f};
  GameObject& card = ui::AddElement(backdrop, "AdStandInCard", {.sizeDelta = size});
  Face(card, size);
  const char* title = kind == Kind::MoreGames ? "adStandInMoreGamesTitle" : "adStandInTitle";
  const char* body = video ? "adStandInVideo" : kind == Kind::MoreGames ? "adStandInMoreGames" : "adStandInInterstitial";
  Label(card, "Title", Row(50, 90), 64, title);
  Label(card, "Body", Row(170, video ? 300.0f : 220.0f), 40, body, true);
  countdown_ = nullptr;
  if (video) countdown_ = &Label(card, kCountdown, Row(500, 70), 48, nullptr);

  const char* buttonName = video ? kCloseButton : kind == Kind::MoreGames ? kMoreGamesCloseButton : kSkipButton;
  GameObject& buttonObject = ui::AddElement(
      card, buttonName,
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .anchoredPosition = {0, 50},
       .sizeDelta = {360, 110}});
  auto& face = buttonObject.AddComponent<ui::Image>();
  face.color = kButtonColour;
  auto& button = buttonObject.AddComponent<ui::Button>();
  button.targetGraphic = &face;
  button.onClick.AddListener(*this, &StandInCard::Close);
  ui::Text& caption = Label(buttonObject, "Caption", RectSpec::Stretch(), 44,
                            kind == Kind::Interstitial ? "adStandInSkip" : "adStandInClose");
  caption.color = {1, 1, 1, 1};
  ShowCountdown();
}

void StandInCard::Close() {
  waitedOut_ = nullptr;
  countdown_ = nullptr;
  if (GameObject* panel = panel_.Get()) engine().Destroy(*panel);
  panel_ = nullptr;
}

void StandInCard::Update() {
  if (!isOpen() || kind_ == Kind::MoreGames) return;
  remaining_ = std::max(0.0f, remaining_ - time().unscaledDeltaTime());
  ShowCountdown();
  if (remaining_ > 0) return;
  std::function<void()> paid = std::move(waitedOut_);
  Close();
  if (paid) paid();
}

void StandInCard::ShowCountdown() {
  ui::Text* text = countdown_.Get();
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (!text || seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  std::string line = Locale::GetDescription("adStandInCountdown");
  if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(seconds));
  text->text = line;
}

}  // namespace crux
