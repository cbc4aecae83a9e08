/*
 * Lists the buttons, sliders and dropdowns that can be pressed right now, with name, kind and
 * bounds on the screen. ShownControls takes the overlay canvases from UISystem, and Collect walks
 * down each one, keeping controls that are enabled, interactable, reachable and at least half on
 * the screen. Within a canvas, parents come before their children.
 */
#include <algorithm>

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/UIControls.h"
#include "platform/UIPointer.h"
#include "platform/UIShownControls.h"

namespace crux::ui {
namespace {

// The axis-aligned bounds of a rectangle as it lands on the screen (rotated or scaled ones too).
Rect ScreenBounds(const RectTransform& r) {
  const Rect local = r.localRect();
  // All four corners, since a turned rectangle's extremes need not be its min and max.
  const Vec2 corners[] = {r.LocalToScreen(local.min()), r.LocalToScreen({local.x + local.width, local.y}),
                          r.LocalToScreen(local.max()), r.LocalToScreen({local.x, local.y + local.height})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// At least half of it on the screen: a button sliding in or out is not yet (or no longer) one to
// press, even while its middle is past the edge.
bool MostlyOnScreen(const Rect& r, Vec2 screen) {
  const float w = std::min(r.x + r.width, screen.x) - std::max(r.x, 0.0f);
  const float h = std::min(r.y + r.height, screen.y) - std::max(r.y, 0.0f);
  // A 100 wide button with its left edge at -50 just passes and at -51 fails. Both sides are
  // tested, as two negative overlaps would multiply to a positive area.
  return w > 0 && h > 0 && 2 * w * h >= r.width * r.height;
}

void Collect(const RectTransform& r, std::span<Canvas* const> canvases, Vec2 screen, std::vector<ShownControl>& out) {
  const GameObject& o = r.gameObject();
  if (!o.activeInHierarchy()) return;
  for (Selectable* s : o.GetComponents<Selectable>()) {
    if (!s->isActiveAndEnabled() || !s->interactable()) continue;
    ShownControl c{.name = o.name(), .rect = ScreenBounds(r)};
    if (dynamic_cast<Slider*>(s)) {
      c.kind = ShownControl::Kind::Slider;
    } else if (dynamic_cast<Dropdown*>(s)) {
      c.kind = ShownControl::Kind::Dropdown;
    } else if (!dynamic_cast<Button*>(s)) {
      // Other Selectables are passed over; a Button keeps the kind ShownControl starts with.
      continue;
    }
    if (!Reachable(*s, canvases) || !MostlyOnScreen(c.rect, screen)) continue;
    out.push_back(std::move(c));
    // One entry for an object, even with several controls on it.
    break;
  }
  // Children are walked even when their parent was not listed, but not below an object without a
  // RectTransform.
  for (const Transform* child : o.transform().children())
    if (const auto* cr = child->gameObject().GetComponent<RectTransform>()) Collect(*cr, canvases, screen, out);
}

}  // namespace

const char* KindName(ShownControl::Kind kind) {
  switch (kind) {
    case ShownControl::Kind::Button:
      return "button";
    case ShownControl::Kind::Slider:
      return "slider";
    case ShownControl::Kind::Dropdown:
      return "dropdown";
  }
  return "button";
}

std::vector<ShownControl> ShownControls(Engine& engine) {
  std::vector<ShownControl> out;
  const UISystem* system = engine.GetSystem<UISystem>();
  if (!system) return out;
  std::vector<Canvas*> canvases = system->Canvases();
  // Done before front() is asked for the screen size, so that it comes from an overlay canvas.
  std::erase_if(canvases, [](const Canvas* c) { return c->renderMode != RenderMode::ScreenSpaceOverlay; });
  if (canvases.empty()) return out;
  const Vec2 screen = canvases.front()->screenSize();
  for (Canvas* c : canvases) Collect(RectOf(c->gameObject()), canvases, screen, out);
  return out;
}

}  // namespace crux::ui
