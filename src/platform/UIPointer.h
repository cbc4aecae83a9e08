#pragma once
// Routes pointer input to widgets: a press goes to the topmost element under the pointer that
// catches it (a graphic with raycastTarget, under no element with blocksPointer off, on an
// active element, within its clipping parents), and from there to the nearest widget on it or a
// parent that takes presses; an element that catches the pointer but has no such widget eats
// the press. Drags and the release go to the widgets that took the press, wherever the pointer
// is by then. Each pointer id (one per finger, and the mouse) is routed on its own.

#include <map>
#include <span>

#include "platform/UICanvas.h"
#include "platform/UIPointerEvent.h"
#include "platform/UIWidget.h"

namespace crux::ui {

struct PointerInput {
  enum class Phase { Down, Move, Up, Cancel };
  int pointerId = kMousePointerId;
  Phase phase = Phase::Down;
  Vec2 position;  // screen pixels, origin lower left, y up
};

// The topmost element catching the pointer at a screen point over these canvases, or nullptr.
Element* Raycast(std::span<Canvas* const> canvases, Vec2 screen);

class PointerRouter {
 public:
  void Feed(const PointerInput& input, std::span<Canvas* const> canvases);
  // Ends every press and drag (a lost window focus, a scene change).
  void CancelAll();
  // Pointers held down now.
  std::size_t pressedCount() const;

 private:
  struct Pointer {
    bool down = false;
    Vec2 position;
    Vec2 pressPosition;
    UIRef<Widget> press;
    UIRef<Widget> drag;
    UIRef<Widget> hover;
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void UpdateHover(Pointer& pointer, int id, Widget* now, const PointerEvent& event);
  void Release(Pointer& pointer, int id, const PointerEvent& event, std::span<Canvas* const> canvases, bool click);

  std::map<int, Pointer> pointers_;
};

}  // namespace crux::ui
