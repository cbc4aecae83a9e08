/*
 * Works out where interface rectangles lie from their anchors, pivot, size and position, and maps
 * them to the screen. Results are not cached: a query walks the chain from the top rectangle down
 * through RectChain::Resolve, placing each rectangle in the one above. On the way it writes the
 * new position to the Transforms below the top, even from const methods. Absorb works the other
 * way and takes a Transform moved by other code back into anchoredPosition_, which must happen
 * before the next write.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Quat.h"
#include "common/Math.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UIRectTransform.h"

namespace crux::ui {

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. With a
// parent of 100 x 50 centred on its origin, anchors (0, 0) to (1, 0), a centred pivot, position
// (0, 10) and sizeDelta (-20, 30), the size is (80, 30) and the pivot lands at (0, -15).
Placement Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta,
                const Rect& parentRect) {
  const Vec2 parentMin = parentRect.min();
  const Vec2 parentSize = parentRect.size();
  const Vec2 anchorLow = parentMin + Scale(anchorMin, parentSize);
  const Vec2 anchorHigh = parentMin + Scale(anchorMax, parentSize);
  const Vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  return {.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y},
          .pivotInParent = anchorLow + Scale(anchorHigh - anchorLow, pivot) + anchoredPosition};
}

namespace {

bool HasCanvasAbove(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

float ZDegrees(const Quat& q) { return 2.0f * std::atan2(q.z, q.w) * 180.0f / kPi; }

// rect has its origin at the pivot; toParent maps that space to the parent's, or for the top of a
// chain straight to the screen or world.
struct Resolved {
  Rect rect;
  Affine2 toParent;
};

}  // namespace

// The rectangles from the top of a canvas down to one object.
struct RectChain {
  static std::vector<const RectTransform*> Of(const RectTransform* r) {
    std::vector<const RectTransform*> chain;
    for (; r; r = r->parentRect()) chain.push_back(r);
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  static Resolved Top(const RectTransform& r) {
    const Transform& t = r.transform();
    if (const Canvas* canvas = r.GetComponent<Canvas>();
        canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay && r.isCanvasRoot()) {
      // The root covers the screen whatever its own size says.
      const Vec2 screen = canvas->screenSize();
      const float s = canvas->scaleFactor();
      // A screen of 1080 x 1920 at scale 2 gives 540 x 960 units, and the map below puts their
      // lower left corner at (0, 0). A scale of zero cannot be divided by, so the screen size is
      // then used as it is.
      const Vec2 size = s > 0 ? screen * (1.0f / s) : screen;
      return {{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, Affine2::Trs(screen * 0.5f, 0, {s, s})};
    }
    // A world-space canvas (or a rectangle outside any canvas) stands where its Transform is.
    const Vec3 p = t.position();
    const Vec3 s = t.lossyScale();
    const Vec2 size = r.sizeDelta;
    return {{-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y},
            Affine2::Trs({p.x, p.y}, ZDegrees(t.rotation()), {s.x, s.y})};
  }

  static Resolved Child(const RectTransform& r, const Rect& parentRect) {
    // Before the write below, which would otherwise erase a move made on the Transform directly.
    r.Absorb();
    const Placement p = Place(r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition_, r.sizeDelta, parentRect);
    Transform& t = r.transform();
    const Vec3 local{p.pivotInParent.x, p.pivotInParent.y, t.localPosition().z};
    if (!(local == t.localPosition())) t.SetLocalPosition(local);
    r.written_ = local;
    r.writtenValid_ = true;
    return {p.localRect, Affine2::Trs(p.pivotInParent, r.rotation(), r.localScale())};
  }

  // The last rectangle of the chain and its map to the screen.
  static Resolved Resolve(const RectTransform& r, Affine2* toScreen) {
    const auto chain = Of(&r);
    Resolved at = Top(*chain.front());
    Affine2 m = at.toParent;
    for (std::size_t i = 1; i < chain.size(); ++i) {
      at = Child(*chain[i], at.rect);
      m = m * at.toParent;
    }
    if (toScreen) *toScreen = m;
    return at;
  }
};

bool RectTransform::isCanvasRoot() const { return GetComponent<Canvas>() && !HasCanvasAbove(gameObject()); }

RectTransform* RectTransform::parentRect() const {
  if (isCanvasRoot()) return nullptr;
  // Only the direct parent counts: under an object without a RectTransform the chain starts anew,
  // and Top places the rectangle by its Transform.
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  const RectTransform* top = this;
  while (const RectTransform* up = top->parentRect()) top = up;
  return top->isCanvasRoot() ? top->GetComponent<Canvas>() : nullptr;
}

// If layout wrote x 10 and the Transform now stands at 15, anchoredPosition_ grows by 5. Before
// the first layout there is nothing to compare with.
void RectTransform::Absorb() const {
  const Vec3 now = transform().localPosition();
  if (!writtenValid_ || now == written_) return;
  anchoredPosition_ = anchoredPosition_ + Vec2{now.x - written_.x, now.y - written_.y};
  written_ = now;
}

Vec2 RectTransform::anchoredPosition() const {
  Absorb();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  // Takes in any foreign move first; left for the layout below, its offset would be added to the
  // new position.
  Absorb();
  anchoredPosition_ = position;
  SyncTransform();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Absorb();
  anchorMin = min;
  anchorMax = max;
  SyncTransform();
}

Vec2 RectTransform::localScale() const {
  const Vec3 s = transform().localScale();
  return {s.x, s.y};
}

void RectTransform::SetLocalScale(Vec2 scale) {
  transform().SetLocalScale({scale.x, scale.y, transform().localScale().z});
}

float RectTransform::rotation() const { return ZDegrees(transform().localRotation()); }

void RectTransform::SetRotation(float degrees) { transform().SetLocalRotation(Quat::AngleAxis(degrees, {0, 0, 1})); }

void RectTransform::Apply(const RectSpec& rect) {
  anchorMin = rect.anchorMin;
  anchorMax = rect.anchorMax;
  pivot = rect.pivot;
  sizeDelta = rect.sizeDelta;
  SetLocalScale(rect.localScale);
  SetRotation(rect.rotation);
  // Last, because it lays the rectangle out with the anchors, pivot and size set above.
  SetAnchoredPosition(rect.anchoredPosition);
}

void RectTransform::SyncTransform() const {
  if (!parentRect()) return;
  RectChain::Resolve(*this, nullptr);
}

Rect RectTransform::SyncTransformIn(const Rect& parentRect) const { return RectChain::Child(*this, parentRect).rect; }

Rect RectTransform::localRect() const { return RectChain::Resolve(*this, nullptr).rect; }

Affine2 RectTransform::localToParent() const { return RectChain::Resolve(*this, nullptr).toParent; }

Affine2 RectTransform::localToScreen() const {
  Affine2 m;
  RectChain::Resolve(*this, &m);
  return m;
}

void RectTransform::SetScreenPosition(Vec2 screen) {
  if (const RectTransform* parent = parentRect()) {
    const Vec2 inParent = parent->ScreenToLocal(screen);
    const Vec2 now = localToParent().Apply({0, 0});
    // Shifts by the gap between goal and present pivot, whatever the anchors are: a pivot at x 20
    // wanted at 50 turns position 5 into 35.
    SetAnchoredPosition(anchoredPosition() + (inParent - now));
    return;
  }
  if (isCanvasRoot() && GetComponent<Canvas>()->renderMode == RenderMode::ScreenSpaceOverlay) return;
  const Vec3 p = transform().position();
  transform().SetPosition({screen.x, screen.y, p.z});
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  if (!localRect().Contains(ScreenToLocal(screen))) return false;
  // A clipping ancestor hides what lies outside it, so an item scrolled out of view does not count
  // as hit.
  for (const RectTransform* r = parentRect(); r; r = r->parentRect())
    if (r->clipsChildren && !r->localRect().Contains(r->ScreenToLocal(screen))) return false;
  return true;
}

GameObject& AddElement(GameObject& parent, std::string name, const RectSpec& rect) {
  GameObject& object = parent.scene().CreateObject(ObjectDef{.name = std::move(name), .parent = &parent.transform()});
  RectOf(object).Apply(rect);
  return object;
}

RectTransform& RectOf(GameObject& object) {
  if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

}  // namespace crux::ui
