#include <algorithm>
#include <vector>

#include "platform/UIGraphic.h"
#include "platform/UIPointer.h"

namespace crux::ui {

namespace {

bool Catches(const Element& e, Vec2 screen) {
  for (Widget* w : e.widgets()) {
    auto* g = dynamic_cast<Graphic*>(w);
    if (g && g->raycastTarget && g->enabled()) return e.ContainsScreenPoint(screen);
  }
  return false;
}

Element* HitTest(Element& e, Vec2 screen) {
  if (!e.activeSelf() || e.destroyed() || !e.blocksPointer) return nullptr;
  const auto kids = e.children();
  const bool insideClip = !e.clipsChildren || e.localRect().Contains(e.ScreenToLocal(screen));
  if (insideClip) {
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (Element* hit = HitTest(**it, screen)) return hit;
  }
  return Catches(e, screen) ? &e : nullptr;
}

// Canvases in the order the pointer meets them: the highest sorting order first, and of equal
// orders the one given last (drawn last).
std::vector<Canvas*> FrontToBack(std::span<Canvas* const> canvases) {
  std::vector<Canvas*> order(canvases.begin(), canvases.end());
  std::reverse(order.begin(), order.end());
  std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  return order;
}

template <class Pred>
Widget* NearestHandler(Element* hit, Pred wants) {
  for (Element* e = hit; e; e = e->parent())
    for (Widget* w : e->widgets())
      if (w->isActiveAndEnabled() && wants(*w)) return w;
  return nullptr;
}

UIRef<Widget> RefTo(Widget* w) { return w ? RefOf(*w) : UIRef<Widget>(); }

Widget* Live(const UIRef<Widget>& ref) {
  Widget* w = ref.Get();
  return w && w->isActiveAndEnabled() ? w : nullptr;
}

}  // namespace

Element* Raycast(std::span<Canvas* const> canvases, Vec2 screen) {
  for (Canvas* canvas : FrontToBack(canvases)) {
    if (canvas->renderMode() != RenderMode::ScreenSpaceOverlay) continue;
    canvas->RefreshLayout();
    if (Element* hit = HitTest(canvas->root(), screen)) return hit;
  }
  return nullptr;
}

void PointerRouter::UpdateHover(Pointer& pointer, int /*id*/, Widget* now, const PointerEvent& event) {
  Widget* before = pointer.hover.Get();
  if (before == now) return;
  if (before && before->isActiveAndEnabled()) before->OnPointerExit(event);
  pointer.hover = RefTo(now);
  if (now) now->OnPointerEnter(event);
}

void PointerRouter::Feed(const PointerInput& input, std::span<Canvas* const> canvases) {
  Pointer& pointer = pointers_[input.pointerId];
  PointerEvent event{.pointerId = input.pointerId,
                     .position = input.position,
                     .delta = input.position - pointer.position,
                     .pressPosition = pointer.pressPosition,
                     .dragging = pointer.dragging};
  auto pressHandlerAt = [&](Vec2 p) {
    return NearestHandler(Raycast(canvases, p), [](const Widget& w) { return w.HandlesPress(); });
  };

  switch (input.phase) {
    case PointerInput::Phase::Down: {
      if (pointer.down) Release(pointer, input.pointerId, event, canvases, /*click=*/false);
      Element* hit = Raycast(canvases, input.position);
      Widget* press = NearestHandler(hit, [](const Widget& w) { return w.HandlesPress(); });
      Widget* drag = NearestHandler(hit, [](const Widget& w) { return w.HandlesDrag(); });
      pointer.down = true;
      pointer.position = input.position;
      pointer.pressPosition = input.position;
      pointer.press = RefTo(press);
      pointer.drag = RefTo(drag);
      pointer.dragging = false;
      pointer.eligibleForClick = press != nullptr;
      event.delta = {};
      event.pressPosition = input.position;
      event.dragging = false;
      UpdateHover(pointer, input.pointerId, press, event);
      if (press) press->OnPointerDown(event);
      return;
    }
    case PointerInput::Phase::Move: {
      pointer.position = input.position;
      UpdateHover(pointer, input.pointerId, pressHandlerAt(input.position), event);
      if (!pointer.down) {
        if (input.pointerId != kMousePointerId) pointers_.erase(input.pointerId);
        return;
      }
      Widget* drag = Live(pointer.drag);
      if (!drag) return;
      if (!pointer.dragging && Length(input.position - pointer.pressPosition) >= drag->DragThreshold()) {
        pointer.dragging = true;
        event.dragging = true;
        // A drag taken by another widget (the scroll view behind a card's button) ends the press
        // without a click.
        if (Widget* press = Live(pointer.press); press && press != drag) {
          press->OnPointerUp(event);
          pointer.press = {};
        }
        pointer.eligibleForClick = pointer.press.Is(drag) && pointer.eligibleForClick;
        drag->OnBeginDrag(event);
      }
      if (pointer.dragging && (drag = Live(pointer.drag))) drag->OnDrag(event);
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
    if (Widget* press = Live(pointer.press)) {
      press->OnPointerUp(event);
      if (click && pointer.eligibleForClick) {
        Widget* under = NearestHandler(Raycast(canvases, event.position), [](const Widget& w) { return w.HandlesPress(); });
        if (under == press && press->isActiveAndEnabled()) press->OnPointerClick(event);
      }
    }
    if (pointer.dragging)
      if (Widget* drag = Live(pointer.drag)) drag->OnEndDrag(event);
  }
  pointer.down = false;
  pointer.dragging = false;
  pointer.press = {};
  pointer.drag = {};
  // A finger that lifts leaves whatever it was over; the mouse stays where it is.
  if (id != kMousePointerId) {
    if (Widget* hover = Live(pointer.hover)) hover->OnPointerExit(event);
    pointer.hover = {};
  }
}

void PointerRouter::CancelAll() {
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
