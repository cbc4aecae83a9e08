#pragma once
// A horizontal scroll view: content wider than its viewport, dragged with inertia and elastic
// ends, and a row layout that lines children up and sizes the content to them.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIPointerEvent.h"
#include "platform/UIRectTransform.h"

namespace crux::ui {

class ScrollRect : public Behaviour<ScrollRect>, public PointerHandler {
 public:
  // The moving rectangle and the window it is seen through (the scroll view's own rectangle
  // when unset). The content is expected under the viewport.
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool inertia = true;
  // Fraction of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  // Seconds the content takes to spring back inside after an overdrag.
  float elasticity = 0.1f;

  // 0 shows the content's left end, 1 its right end. Written values are kept within 0..1 and
  // stop any glide; with content no wider than the viewport the position reads 0 and writes do
  // nothing.
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float position);
  float velocity() const { return velocity_; }
  // A finger or the mouse holds the content.
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity_ = 0.0f; }

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void VisitRefs(RefVisitor& v) override { v(content, viewport); }

 protected:
  // Glides and springs back by the wall clock, so a paused game still scrolls.
  void Update() override;

 private:
  RectTransform* view() const;
  // Content and viewport edges in the viewport's space.
  struct Bounds {
    float viewMin, viewWidth, contentMin, contentWidth;
  };
  bool GetBounds(Bounds& bounds) const;
  // How far the content, shifted by `shift`, lies beyond the viewport's ends (positive: its
  // left end is inside the view), 0 when it covers the view.
  float Overshoot(const Bounds& bounds, float shift) const;
  void ShiftContent(float viewUnits);
  void Step(float dt);

  bool dragging_ = false;
  float velocity_ = 0.0f;  // viewport units per second
  float springVelocity_ = 0.0f;
  float pointerStart_ = 0.0f;  // in the viewport's space
  float contentStart_ = 0.0f;  // content's left edge at the drag's start, viewport space
  float pendingDrag_ = 0.0f;   // drag travel since the last Update
};

// Lines the children up left to right from their own top-left corners, with spacing and
// padding, and (with fitWidth) sizes the object to them. The interface system arranges every
// row before each frame's pointer events and before drawing.
class HorizontalLayout final : public Behaviour<HorizontalLayout> {
 public:
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  float paddingTop = 0.0f;
  float spacing = 0.0f;
  bool fitWidth = true;

  void Arrange();
};

}  // namespace crux::ui
