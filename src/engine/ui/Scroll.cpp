/*
 * Scrolls content sideways inside a view and lays children out in a row. ScrollRect measures
 * content and view in the view's units with GetBounds, asks Overshoot how far an edge has come
 * away and moves the content through ShiftContent. Drag events place the content at once and add
 * up pendingDrag_; Step turns that sum into a speed, and after the drag springs back or glides on.
 * HorizontalLayout works apart from this, whenever Arrange is called.
 */
#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/UIScroll.h"

namespace crux::ui {

namespace {

// How far an overdrag shows: the content follows less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
  if (!(viewSize > 0)) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  // With a view of 100, a pull of 100 shows about 35 and one of 200 about 52; the result stays
  // below the view's size.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring toward `target` that reaches it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True once the step has met or passed the target, from either side; it then stops there instead
  // of swinging.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& bounds) const {
  const RectTransform* c = content.Get();
  const RectTransform* v = view();
  if (!c || !v) return false;
  const Rect viewRect = v->localRect();
  const Rect contentRect = c->localRect();
  // Both edges go by way of the screen, so scales between content and view are counted.
  const float left = v->ScreenToLocal(c->LocalToScreen(contentRect.min())).x;
  const float right = v->ScreenToLocal(c->LocalToScreen({contentRect.x + contentRect.width, contentRect.y})).x;
  bounds = {viewRect.x, viewRect.width, std::min(left, right), std::fabs(right - left)};
  return true;
}

// Signed gap after a trial shift, to be subtracted to close it. With a view from 0 to 100 and
// content 300 wide, contentMin 20 gives 20, -100 gives 0 and -250 gives -50. Content that fits is
// held to the left edge.
float ScrollRect::Overshoot(const Bounds& b, float shift) const {
  const float contentMin = b.contentMin + shift;
  if (b.contentWidth <= b.viewWidth) return contentMin - b.viewMin;
  if (contentMin > b.viewMin) return contentMin - b.viewMin;
  const float contentMax = contentMin + b.contentWidth;
  const float viewMax = b.viewMin + b.viewWidth;
  if (contentMax < viewMax) return contentMax - viewMax;
  return 0;
}

void ScrollRect::ShiftContent(float viewUnits) {
  RectTransform* c = content.Get();
  const RectTransform* v = view();
  if (!c || !v || viewUnits == 0) return;
  const Vec2 screenDelta = v->localToScreen().ApplyVector({viewUnits, 0});
  const RectTransform* parent = c->parentRect();
  const Vec2 parentDelta = parent ? parent->localToScreen().Inverse().ApplyVector(screenDelta) : screenDelta;
  c->SetAnchoredPosition(c->anchoredPosition() + parentDelta);
}

float ScrollRect::horizontalNormalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return 0;
  const float hidden = b.contentWidth - b.viewWidth;
  if (!(hidden > 0)) return 0;
  return std::clamp((b.viewMin - b.contentMin) / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
  if (std::isnan(position)) return;
  Bounds b;
  if (!GetBounds(b)) return;
  const float hidden = b.contentWidth - b.viewWidth;
  if (!(hidden > 0)) return;
  const float target = b.viewMin - std::clamp(position, 0.0f, 1.0f) * hidden;
  ShiftContent(target - b.contentMin);
  // Otherwise a running glide or spring would carry the content off the new place.
  velocity_ = 0;
  springVelocity_ = 0;
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  Bounds b;
  if (!GetBounds(b)) return;
  dragging_ = true;
  velocity_ = 0;
  springVelocity_ = 0;
  pendingDrag_ = 0;
  // From the press, so the content stays under the finger past the drag threshold.
  pointerStart_ = view()->ScreenToLocal(event.pressPosition).x;
  contentStart_ = b.contentMin;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  Bounds b;
  if (!dragging_ || !GetBounds(b)) return;
  float desired = contentStart_ + (view()->ScreenToLocal(event.position).x - pointerStart_);
  const float over = Overshoot(b, desired - b.contentMin);
  // The pull is counted from the drag's start, not from the damped place, so the damping does not
  // build up: at 20 past the left edge of a 100 wide view the content shows about 10.
  if (over != 0) desired = desired - over + RubberDelta(over, b.viewWidth);
  const float step = desired - b.contentMin;
  ShiftContent(step);
  pendingDrag_ += step;
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::Update() { Step(time().unscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
  if (!(dt > 0)) return;
  Bounds b;
  if (!GetBounds(b)) return;
  if (dragging_) {
    if (inertia) {
      const float measured = pendingDrag_ / dt;
      // Smoothed over about a tenth of a second; a finger held still measures 0 and lets the speed
      // fade before it lifts.
      velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    pendingDrag_ = 0;
    return;
  }
  const float over = Overshoot(b, 0);
  if (over != 0) {
    // Spring back inside, carrying on from the glide's speed.
    if (springVelocity_ == 0) springVelocity_ = velocity_;
    const float next = SmoothDamp(b.contentMin, b.contentMin - over, springVelocity_, elasticity, dt);
    ShiftContent(next - b.contentMin);
    if (std::fabs(springVelocity_) < 1) springVelocity_ = 0;
    velocity_ = 0;
    return;
  }
  springVelocity_ = 0;
  if (!inertia || velocity_ == 0) return;
  // decelerationRate is the share of speed left after a second, whatever the frame rate: at 0.1,
  // 1000 falls to about 316 in half a second.
  velocity_ *= std::pow(decelerationRate, dt);
  if (std::fabs(velocity_) < 1) velocity_ = 0;
  ShiftContent(velocity_ * dt);
}

void HorizontalLayout::Arrange() {
  float x = paddingLeft;
  bool first = true;
  for (Transform* t : transform().children()) {
    GameObject& child = t->gameObject();
    RectTransform* r = child.GetComponent<RectTransform>();
    if (!r || child.destroyed() || !child.activeSelf()) continue;
    if (!first) x += spacing;
    first = false;
    const float width = r->sizeDelta.x * r->localScale().x;
    const float height = r->sizeDelta.y * r->localScale().y;
    r->anchorMin = r->anchorMax = {0, 1};
    // Places the pivot, not the edge: with paddingLeft 10, a 100 wide child with a centred pivot
    // goes to x 60, and with spacing 5 the next starts at 115.
    r->SetAnchoredPosition({x + r->pivot.x * width, -paddingTop - (1 - r->pivot.y) * height});
    x += width;
  }
  if (!fitWidth) return;
  // The row's own width: only a fixed-width rectangle (equal x anchors) can be sized.
  RectTransform* own = GetComponent<RectTransform>();
  if (own && own->anchorMin.x == own->anchorMax.x) own->sizeDelta.x = x + paddingRight;
}

}  // namespace crux::ui
