#pragma once
// What a component hears of a pointer: a finger (one id per touch) or the mouse. A component
// that wants pointer events derives from PointerHandler as well as from its Behaviour.

#include "platform/UIGeometry.h"

namespace crux::ui {

// The mouse's pointer id; touches use their finger index, 0 and up.
inline constexpr int kMousePointerId = -1;
// Pixels of travel before a press becomes a drag, unless the handler asks for another.
inline constexpr float kDefaultDragThreshold = 10.0f;

struct PointerEvent {
  int pointerId = kMousePointerId;
  Vec2 position;       // screen pixels, origin lower left, y up
  Vec2 delta;          // since the pointer's previous event
  Vec2 pressPosition;  // where the press began
  bool dragging = false;
};

// Hooks run while the component is enabled and its object active. A handler that takes presses
// (buttons, sliders, the stick's touch area) says so, and so does one that takes drags (sliders,
// scroll views); the router hands each event to the nearest such handler on the object under the
// pointer or its parents.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  // Pixels the pointer must travel from the press before a drag begins.
  virtual float DragThreshold() const { return kDefaultDragThreshold; }
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  // Released over the handler that took the press, with no drag taken over by another handler.
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
  virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
  virtual void OnPointerExit(const PointerEvent& /*event*/) {}
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

}  // namespace crux::ui
