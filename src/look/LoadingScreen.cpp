/*
 * Puts up, moves and takes down a loading screen in the scene it is given. The build call hangs an
 * opaque shade, a caption and a bar on one canvas and returns pointers to the canvas and the bar.
 * Show then only changes how much of the bar is filled, and Close removes the canvas with
 * everything under it.
 */
#include "look/LoadingScreen.h"

#include "locale/DescriptionLoader.h"
#include "look/HudWidgets.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace crux {

namespace {
// Above every canvas of the scene it waits for.
constexpr int kLoadingOrder = 1000;

ui::RectSpec Centre(ui::Vec2 position, ui::Vec2 size) {
  return {.anchorMin = {0.5f, 0.5f}, .anchorMax = {0.5f, 0.5f}, .anchoredPosition = position, .sizeDelta = size};
}
}  // namespace

LoadingScreen BuildLoadingScreen(Scene& kept) {
  using hudui::Builder;
  GameObject& canvas = kept.CreateObject("StartLoading");
  canvas.AddComponent<ui::Canvas>().sortingOrder = kLoadingOrder;
  canvas.AddComponent<ui::CanvasScaler>().referenceResolution = {1080, 1920};
  GameObject& shade = ui::AddElement(canvas, "LoadingPanel", ui::RectSpec::Stretch());
  Builder::Draw(shade, {}, {0.05f, 0.06f, 0.09f, 1});
  ui::Text& caption = Builder::Label(shade, "Caption", Centre({0, 0}, {900, 140}), 84, {1, 1, 1, 1},
                                     ui::TextAnchor::MiddleCenter, "loadingText");
  // Shown before the scene's first frame, whose start would look it up.
  if (auto* loader = caption.gameObject().GetComponent<DescriptionLoader>()) loader->Init();
  // With both rects centred on their positions, the caption's lower edge is at -70 and the track's
  // upper edge at -130, which leaves 60 units between them.
  GameObject& track = ui::AddElement(shade, "LoadingBarTrack", Centre({0, -150}, {720, 40}));
  Builder::Draw(track, {}, {1, 1, 1, 0.22f});
  GameObject& fill = ui::AddElement(track, "LoadingBar", ui::RectSpec::Stretch());
  ui::Image& bar = Builder::Draw(fill, {}, {0.95f, 0.62f, 0.18f, 1});
  // The rect stays as wide as the track and only the filled share is drawn, so Show needs no
  // layout change.
  bar.type = ui::Image::Type::Filled;
  bar.fillMethod = ui::Image::FillMethod::Horizontal;
  bar.SetFillAmount(0);
  return {.root = &canvas, .bar = &bar};
}

void LoadingScreen::Show(float done) const {
  if (bar) bar->SetFillAmount(done);
}

void LoadingScreen::Close(Scene& kept) const {
  // The pointers are not cleared here, so Show and Close must not be called once the canvas is
  // gone.
  if (!root) return;
  root->SetActive(false);
  kept.engine().Destroy(*root);
}

}  // namespace crux
