#pragma once
// Routes pointer input to components: a press goes to the topmost object under the pointer that
// catches it (a graphic with raycastTarget on an active object, under no rectangle with
// blocksPointer off, within its clipping parents), and from there to the nearest PointerHandler
// on it or a parent that takes presses; an object that catches the pointer with no such handler
// eats the press. Drags and the release go to the handlers that took the press, wherever the
// pointer is by then. Each pointer id (one per finger, and the mouse) is routed on its own.

#include <map>
#include <span>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UICanvas.h"
#include "platform/UIPointerEvent.h"
#include "platform/UIRectTransform.h"

namespace crux::ui {

struct PointerInput {
  enum class Phase { Down, Move, Up, Cancel };
  int pointerId = kMousePointerId;
  Phase phase = Phase::Down;
  Vec2 position;  // screen pixels, origin lower left, y up
};

// The topmost object catching the pointer at a screen point over these canvases, or nullptr.
// World-space canvases are not hit.
RectTransform* Raycast(std::span<Canvas* const> canvases, Vec2 screen);

class PointerRouter {
 public:
  void Feed(const PointerInput& input, std::span<Canvas* const> canvases);
  // Ends every press and drag, with releases and no clicks (a lost window focus).
  void CancelAll();
  // Forgets every press without a word (the scene that held them is going).
  void Forget() { pointers_.clear(); }
  // Pointers held down now.
  std::size_t pressedCount() const;

 private:
  struct Pointer {
    bool down = false;
    Vec2 position;
    Vec2 pressPosition;
    Ref<Component> press;
    Ref<Component> drag;
    Ref<Component> hover;
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void UpdateHover(Pointer& pointer, Component* now, const PointerEvent& event);
  void Release(Pointer& pointer, int id, const PointerEvent& event, std::span<Canvas* const> canvases, bool click);

  std::map<int, Pointer> pointers_;
};

}  // namespace crux::ui
