#include <algorithm>
#include <cmath>

#include "platform/UICanvas.h"
#include "platform/UIDrawList.h"
#include "platform/UIGraphic.h"
#include "platform/UIScroll.h"

namespace crux::ui {

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
  if (mode == Mode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screenSize.x > 0 && screenSize.y > 0)) return 1.0f;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Canvas::Canvas(const CanvasDef& def)
    : sortingOrder(def.sortingOrder),
      worldZ(def.worldZ),
      renderMode_(def.renderMode),
      scaler_(def.scaler),
      screenSize_(def.screenSize),
      root_(new Element(*this, nullptr, "Canvas", {})) {
  ApplyScaler();
}

Canvas::~Canvas() {
  // Widgets hear OnDestroy while the tree is still whole.
  root_->MarkDestroyed();
}

void Canvas::SetScaler(const CanvasScaler& scaler) {
  scaler_ = scaler;
  ApplyScaler();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  scaler_.matchWidthOrHeight = match;
  ApplyScaler();
}

void Canvas::SetScreenSize(Vec2 screenSize) {
  screenSize_ = screenSize;
  ApplyScaler();
}

float Canvas::scaleFactor() const {
  return renderMode_ == RenderMode::ScreenSpaceOverlay ? scaler_.ScaleFor(screenSize_) : root_->rect.localScale.x;
}

void Canvas::ApplyScaler() {
  if (renderMode_ != RenderMode::ScreenSpaceOverlay) return;
  const float s = scaleFactor();
  root_->rect.localScale = {s, s};
}

namespace {

void CollectWidgets(const Element& e, std::vector<std::shared_ptr<Widget>>& out) {
  if (!e.activeInHierarchy()) return;
  for (Widget* w : e.widgets()) out.push_back(w->shared_from_this());
  for (Element* c : e.children()) CollectWidgets(*c, out);
}

// Children first, so a parent's row sees its children's final sizes.
void ArrangeLayouts(Element& e) {
  if (!e.activeSelf()) return;
  for (Element* c : e.children()) ArrangeLayouts(*c);
  if (auto* layout = e.Get<HorizontalLayout>(); layout && layout->enabled()) layout->Arrange();
}

}  // namespace

void Canvas::RefreshLayout() {
  ApplyScaler();
  ArrangeLayouts(*root_);
}

void Canvas::Update(const FrameTime& time) {
  RefreshLayout();
  std::vector<std::shared_ptr<Widget>> widgets;
  CollectWidgets(*root_, widgets);
  for (const auto& w : widgets) {
    if (w->started_ || w->destroyed_ || !w->element_->activeInHierarchy()) continue;
    w->started_ = true;
    w->Start();
  }
  for (const auto& w : widgets) {
    if (w->started_ && w->isActiveAndEnabled()) w->Update(time);
  }
  root_->Sweep();
}

namespace {

void Draw(const Element& e, const Affine2& parentToScreen, const Rect& parentRect, DrawContext context,
          UIDrawList& list) {
  if (!e.activeSelf() || e.destroyed()) return;
  Rect rect;
  Affine2 toScreen;
  if (e.isRoot()) {
    rect = e.localRect();
    toScreen = e.localToScreen();
  } else {
    const Placement p = Place(e.rect, parentRect);
    rect = p.localRect;
    toScreen = parentToScreen * Affine2::Trs(p.pivotInParent, e.rect.rotation, e.rect.localScale);
  }
  context.element = &e;
  context.rect = rect;
  context.toScreen = toScreen;
  context.alpha *= e.alpha;
  if (context.alpha <= 0.0f) return;
  for (Widget* w : e.widgets()) {
    if (auto* g = dynamic_cast<Graphic*>(w); g && g->enabled()) g->Populate(context, list);
  }
  if (e.clipsChildren) {
    // Clip by the element's screen bounds (exact while it is not rotated).
    const Vec2 corners[4] = {toScreen.Apply(rect.min()), toScreen.Apply({rect.x + rect.width, rect.y}),
                             toScreen.Apply(rect.max()), toScreen.Apply({rect.x, rect.y + rect.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y);
      y1 = std::max(y1, c.y);
    }
    if (context.clipped) {
      x0 = std::max(x0, context.clip.x);
      y0 = std::max(y0, context.clip.y);
      x1 = std::min(x1, context.clip.x + context.clip.width);
      y1 = std::min(y1, context.clip.y + context.clip.height);
    }
    context.clipped = true;
    context.clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  for (Element* c : e.children()) Draw(*c, toScreen, rect, context, list);
}

}  // namespace

void Canvas::BuildDrawList(UIDrawList& list) {
  RefreshLayout();
  DrawContext context;
  context.worldSpace = renderMode_ == RenderMode::WorldSpace;
  context.worldZ = worldZ;
  Draw(*root_, {}, {}, context, list);
}

}  // namespace crux::ui
