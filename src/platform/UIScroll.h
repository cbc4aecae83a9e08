#pragma once
// A horizontal scroll view: content wider than its viewport, dragged with inertia and elastic
// ends, and a row layout that lines children up and sizes the content to them.

#include "platform/UIElement.h"
#include "platform/UIWidget.h"

namespace crux::ui {

class ScrollRect : public Widget {
 public:
  // The moving element and the window it is seen through (the scroll view's own element when
  // unset). The content is expected under the viewport.
  UIRef<Element> content;
  UIRef<Element> viewport;
  bool inertia = true;
  // Fraction of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  // Seconds the content takes to spring back inside after an overdrag.
  float elasticity = 0.1f;

  // 0 shows the content's left end, 1 its right end. Written values are kept within 0..1; with
  // content no wider than the viewport the position reads 0 and writes do nothing.
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float position);
  float velocity() const { return velocity_; }
  void StopMovement() { velocity_ = 0.0f; }

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

 protected:
  // Glides and springs back by the wall clock, so a paused game still scrolls.
  void Update(const FrameTime& time) override;

 private:
  Element& view() const;
  // Content and viewport edges in the viewport's space.
  struct Bounds {
    float viewMin, viewWidth, contentMin, contentWidth;
  };
  bool GetBounds(Bounds& bounds) const;
  // How far the content lies beyond the viewport's ends (negative: past the left), 0 inside.
  float Overshoot(const Bounds& bounds, float shift) const;
  void ShiftContent(float viewUnits);

  bool dragging_ = false;
  float velocity_ = 0.0f;  // viewport units per second
  float springVelocity_ = 0.0f;
  float pointerStart_ = 0.0f;      // in the viewport's space
  float contentStart_ = 0.0f;      // content's anchoredPosition.x at the drag's start
  float lastDragDelta_ = 0.0f;     // of the last drag event, viewport units
  float pendingDrag_ = 0.0f;       // drag travel since the last Update
};

// Lines the children up left to right from their own top-left corners, with spacing and
// padding, and (with fitWidth) sizes the element to them. Runs in Canvas::RefreshLayout.
class HorizontalLayout : public Widget {
 public:
  float paddingLeft = 0.0f;
  float paddingRight = 0.0f;
  float paddingTop = 0.0f;
  float spacing = 0.0f;
  bool fitWidth = true;

  void Arrange();
};

}  // namespace crux::ui
