#pragma once
// What a widget hears of a pointer: a finger (one id per touch) or the mouse.

#include "platform/UIGeometry.h"

namespace crux::ui {

// The mouse's pointer id; touches use their finger index, 0 and up.
inline constexpr int kMousePointerId = -1;
// Pixels of travel before a press becomes a drag, unless the widget asks for another.
inline constexpr float kDefaultDragThreshold = 10.0f;

struct PointerEvent {
  int pointerId = kMousePointerId;
  Vec2 position;       // screen pixels, origin lower left, y up
  Vec2 delta;          // since the pointer's previous event
  Vec2 pressPosition;  // where the press began
  bool dragging = false;
};

}  // namespace crux::ui
