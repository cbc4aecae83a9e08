/*
 * Works out a canvas's size and scale, has its tree laid out, and draws world-space canvases into
 * the scene. Until Awake or SetScreenSize stores a screen size, it is asked of the interface
 * system. Only the canvas at the root of a tree refreshes or draws it here. For overlay canvases
 * ApplyScaler turns the screen size and the scaler's factor into the canvas's own transform.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasDraws.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/UICanvas.h"
#include "platform/UIRectTransform.h"

namespace crux::ui {

float ScaleWithScreenSize(Vec2 referenceResolution, float match, Vec2 screenSize) {
  // Phrased as a negated test so that NaN sizes fall back to 1 as well.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screenSize.x > 0 && screenSize.y > 0)) return 1.0f;
  const float m = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // Blending logarithms makes doubling and halving cancel out: for a 100 by 100 reference on a 200
  // by 50 screen they are 1 and -1, so a match of 0.5 gives scale 1, where a plain average would
  // give 1.25.
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
  if (mode == Mode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  return ScaleWithScreenSize(referenceResolution, match_, screenSize);
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = match;
  // Lays the canvas out again at once; a scaler with no canvas beside it only stores the value.
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

Canvas::Canvas() = default;
Canvas::Canvas(RenderMode mode) : renderMode(mode) {}
// draws_ is left out on purpose: draw lists point into its meshes, so a copy makes its own when it
// first draws.
Canvas::Canvas(const Canvas& other)
    : Derived<Canvas, Renderer>(other),
      renderMode(other.renderMode),
      screenSize_(other.screenSize_),
      screenKnown_(other.screenKnown_) {}
Canvas::~Canvas() = default;

void Canvas::AddDraws(gfx::DrawList& list, const gfx::Material&) {
  // Screen canvases are drawn over the finished frame by the interface system.
  if (renderMode != RenderMode::WorldSpace || !RectOf(gameObject()).isCanvasRoot()) return;
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics) return;
  UIDrawList commands;
  // Layout comes first, so that the commands are built from current rectangles.
  tree::Refresh(*this);
  tree::Draw(*this, commands);
  // Kept as a member because the draws added to the list point into it and must outlive this call.
  if (!draws_) draws_ = std::make_unique<CanvasDraws>();
  draws_->Convert(commands, list, *graphics, GetText(engine()), /*overlay=*/false, sortingOrder);
}

void Canvas::Awake() {
  // Until the flag below is set, screenSize() asks the interface system, so this stores the
  // system's answer if there is one.
  screenSize_ = screenSize();
  screenKnown_ = true;
  RectOf(gameObject());
  Refresh();
}

Vec2 Canvas::screenSize() const {
  // Another component's Awake may ask before this one has woken.
  if (!screenKnown_)
    if (const UISystem* system = engine().GetSystem<UISystem>()) return system->screenSize();
  return screenSize_;
}

void Canvas::SetScreenSize(Vec2 pixels) {
  screenSize_ = pixels;
  screenKnown_ = true;
  Refresh();
}

void Canvas::Refresh() {
  // A canvas nested in another is placed by its parent's tree.
  if (RectOf(gameObject()).isCanvasRoot()) tree::Refresh(*this);
}

float Canvas::scaleFactor() const {
  // Outside overlay mode no scaler is consulted; the transform's own x scale is the factor.
  if (renderMode != RenderMode::ScreenSpaceOverlay) return transform().localScale().x;
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFor(screenSize()) : 1.0f;
}

void Canvas::ApplyScaler() const {
  if (renderMode != RenderMode::ScreenSpaceOverlay) return;
  // Children's Transforms then read screen pixels, as the stick's knob expects.
  const float s = scaleFactor();
  const Vec2 screen = screenSize();
  Transform& t = transform();
  // The origin goes to the middle of the screen, (960, 540) for 1920 by 1080, and depth is left as
  // it was.
  t.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, t.localPosition().z});
  t.SetLocalScale({s, s, t.localScale().z});
}

}  // namespace crux::ui
