/*
 * Turns pointer input into calls on the components under the pointer: enter and exit, down and up,
 * click, and the steps of a drag. Feed finds or creates the state kept for the pointer's id, asks
 * Raycast for the front rectangle and climbs from there to the nearest willing handler. Release
 * ends a press for Up, Cancel, a repeated Down and CancelAll. Handlers are held as Refs and looked
 * up again around callbacks, because a callback may disable or destroy them.
 */
#include <algorithm>
#include <vector>

#include "engine/ui/CanvasTree.h"
#include "platform/UIPointer.h"

namespace crux::ui {

namespace {

// Canvases in the order the pointer meets them: the highest sorting order first, and of equal
// orders the one given last (drawn last).
std::vector<Canvas*> FrontToBack(std::span<Canvas* const> canvases) {
  std::vector<Canvas*> order(canvases.begin(), canvases.end());
  // Reversed first, because the stable sort keeps equal orders as it finds them: A(0), B(0), C(1)
  // becomes C, B, A and stays so.
  std::reverse(order.begin(), order.end());
  std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  return order;
}

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// Climbs from the hit object to the root and takes the first enabled handler that wants the event.
// Press and drag are asked for separately, so one hit can give a button for the press and the
// scroll view above it for the drag.
template <class Pred>
Component* NearestHandler(RectTransform* hit, Pred wants) {
  if (!hit) return nullptr;
  for (const Transform* t = &hit->transform(); t; t = t->parent())
    for (Component* c : t->gameObject().components())
      if (PointerHandler* h = AsHandler(c); h && c->isActiveAndEnabled() && wants(*h)) return c;
  return nullptr;
}

bool TakesPress(const PointerHandler& h) { return h.HandlesPress(); }
bool TakesDrag(const PointerHandler& h) { return h.HandlesDrag(); }

// The handler behind a Ref while it lives, is enabled and its object active.
PointerHandler* Live(const Ref<Component>& ref) {
  Component* c = ref.Get();
  return c && c->isActiveAndEnabled() ? AsHandler(c) : nullptr;
}

}  // namespace

RectTransform* Raycast(std::span<Canvas* const> canvases, Vec2 screen) {
  for (Canvas* canvas : FrontToBack(canvases)) {
    if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
    if (RectTransform* hit = tree::HitTest(*canvas, screen)) return hit;
  }
  return nullptr;
}

void PointerRouter::UpdateHover(Pointer& pointer, Component* now, const PointerEvent& event) {
  Component* before = pointer.hover.Get();
  if (before == now) return;
  if (PointerHandler* h = Live(pointer.hover)) h->OnPointerExit(event);
  pointer.hover = now;
  if (PointerHandler* h = AsHandler(now)) h->OnPointerEnter(event);
}

void PointerRouter::Feed(const PointerInput& input, std::span<Canvas* const> canvases) {
  Pointer& pointer = pointers_[input.pointerId];
  // Built from the state before this input, so delta is the step since the last position: from
  // (100, 200) to (110, 200) gives (10, 0). Down overwrites the fields that belong to the earlier
  // press.
  PointerEvent event{.pointerId = input.pointerId,
                     .position = input.position,
                     .delta = input.position - pointer.position,
                     .pressPosition = pointer.pressPosition,
                     .dragging = pointer.dragging};

  switch (input.phase) {
    case PointerInput::Phase::Down: {
      // A second Down without an Up first closes the old press, so its handler still gets
      // OnPointerUp, but no click.
      if (pointer.down) Release(pointer, input.pointerId, event, canvases, /*click=*/false);
      RectTransform* hit = Raycast(canvases, input.position);
      Component* press = NearestHandler(hit, TakesPress);
      Component* drag = NearestHandler(hit, TakesDrag);
      pointer.down = true;
      pointer.position = input.position;
      pointer.pressPosition = input.position;
      pointer.press = press;
      pointer.drag = drag;
      pointer.dragging = false;
      pointer.eligibleForClick = press != nullptr;
      event.delta = {};
      event.pressPosition = input.position;
      event.dragging = false;
      UpdateHover(pointer, press, event);
      if (PointerHandler* h = Live(pointer.press)) h->OnPointerDown(event);
      return;
    }
    case PointerInput::Phase::Move: {
      pointer.position = input.position;
      UpdateHover(pointer, NearestHandler(Raycast(canvases, input.position), TakesPress), event);
      if (!pointer.down) {
        if (input.pointerId != kMousePointerId) pointers_.erase(input.pointerId);
        return;
      }
      PointerHandler* drag = Live(pointer.drag);
      if (!drag) return;
      // Measured from the press, not from the last move: with a threshold of 10 and a press at x
      // 100, 106 does nothing and 111 starts the drag.
      if (!pointer.dragging && Length(input.position - pointer.pressPosition) >= drag->DragThreshold()) {
        pointer.dragging = true;
        event.dragging = true;
        // A drag taken by another handler (the scroll view behind a card's button) ends the press
        // without a click.
        if (pointer.press.Get() != pointer.drag.Get()) {
          if (PointerHandler* press = Live(pointer.press)) press->OnPointerUp(event);
          // Cleared so that Release does not send a second OnPointerUp.
          pointer.press = nullptr;
          pointer.eligibleForClick = false;
        }
        drag->OnBeginDrag(event);
      }
      // The move that begins a drag also delivers its first OnDrag; the handler is looked up again
      // because OnBeginDrag may have removed it.
      if (pointer.dragging)
        if ((drag = Live(pointer.drag))) drag->OnDrag(event);
      return;
    }
    case PointerInput::Phase::Up:
    case PointerInput::Phase::Cancel:
      pointer.position = input.position;
      Release(pointer, input.pointerId, event, canvases, input.phase == PointerInput::Phase::Up);
      if (input.pointerId != kMousePointerId) pointers_.erase(input.pointerId);
      return;
  }
}

void PointerRouter::Release(Pointer& pointer, int id, const PointerEvent& event, std::span<Canvas* const> canvases,
                            bool click) {
  if (pointer.down) {
    if (PointerHandler* press = Live(pointer.press)) {
      press->OnPointerUp(event);
      if (click && pointer.eligibleForClick) {
        // A click needs the release to land on the handler that took the press. The cast comes
        // after OnPointerUp, so it sees what that callback changed.
        Component* under = NearestHandler(Raycast(canvases, event.position), TakesPress);
        if (under && under == pointer.press.Get())
          if (PointerHandler* again = Live(pointer.press)) again->OnPointerClick(event);
      }
    }
    // Outside the press branch, since a drag may have cleared the press when it began.
    if (pointer.dragging)
      if (PointerHandler* drag = Live(pointer.drag)) drag->OnEndDrag(event);
  }
  pointer.down = false;
  pointer.dragging = false;
  pointer.press = nullptr;
  pointer.drag = nullptr;
  // A finger that lifts leaves whatever it was over; the mouse stays where it is.
  if (id != kMousePointerId) {
    if (PointerHandler* hover = Live(pointer.hover)) hover->OnPointerExit(event);
    pointer.hover = nullptr;
  }
}

void PointerRouter::CancelAll() {
  // The ids are copied first because the loop erases entries, and each is looked up again in case
  // a callback removed it.
  std::vector<int> ids;
  for (const auto& [id, pointer] : pointers_) ids.push_back(id);
  for (int id : ids) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) continue;
    Pointer& pointer = it->second;
    const PointerEvent event{.pointerId = id, .position = pointer.position, .pressPosition = pointer.pressPosition};
    Release(pointer, id, event, {}, /*click=*/false);
    if (id != kMousePointerId) pointers_.erase(id);
  }
}

std::size_t PointerRouter::pressedCount() const {
  return static_cast<std::size_t>(
      std::count_if(pointers_.begin(), pointers_.end(), [](const auto& entry) { return entry.second.down; }));
}

}  // namespace crux::ui
