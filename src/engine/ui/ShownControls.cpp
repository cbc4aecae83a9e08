#include <algorithm>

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
  const Vec2 corners[] = {r.LocalToScreen(local.min()), r.LocalToScreen({local.x + local.width, local.y}),
                          r.LocalToScreen(local.max()), r.LocalToScreen({local.x, local.y + local.height})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Within(const RectTransform* hit, const GameObject& control) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &control) return true;
  return false;
}

void Collect(const RectTransform& r, std::span<Canvas* const> canvases, std::vector<ShownControl>& out) {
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
      continue;
    }
    if (!Within(Raycast(canvases, c.rect.center()), o)) continue;
    out.push_back(std::move(c));
    break;
  }
  for (const Transform* child : o.transform().children())
    if (const auto* cr = child->gameObject().GetComponent<RectTransform>()) Collect(*cr, canvases, out);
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
  std::erase_if(canvases, [](const Canvas* c) { return c->renderMode != RenderMode::ScreenSpaceOverlay; });
  for (Canvas* c : canvases) Collect(RectOf(c->gameObject()), canvases, out);
  return out;
}

}  // namespace crux::ui
