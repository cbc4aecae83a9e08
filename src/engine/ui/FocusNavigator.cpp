#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UIPointer.h"

namespace crux::ui {
namespace {

constexpr Color kFrame{1.0f, 0.82f, 0.18f, 1};
constexpr float kFrameWidth = 5;

Rect ScreenBounds(const RectTransform& rect) {
  const Rect r = rect.localRect();
  const Vec2 corners[] = {rect.LocalToScreen(r.min()), rect.LocalToScreen(r.max()),
                          rect.LocalToScreen({r.x, r.y + r.height}), rect.LocalToScreen({r.x + r.width, r.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 Middle(const Selectable& s) { return ScreenBounds(*s.GetComponent<RectTransform>()).center(); }

// The control a press on `hit` goes to: the nearest press handler on it or a parent.
const Component* PressTarget(const RectTransform& hit) {
  for (const Transform* t = &hit.transform(); t; t = t->parent())
    for (Component* c : t->gameObject().components())
      if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->HandlesPress() && c->isActiveAndEnabled()) return c;
  return nullptr;
}

Vec2 Screen(std::span<Canvas* const> canvases) {
  for (Canvas* c : canvases)
    if (c->renderMode == RenderMode::ScreenSpaceOverlay) return c->screenSize();
  return {1080, 1920};
}

}  // namespace

bool Reachable(const Selectable& control, std::span<Canvas* const> canvases) {
  if (!control.isActiveAndEnabled() || !control.interactable()) return false;
  const RectTransform* rect = control.GetComponent<RectTransform>();
  if (!rect) return false;
  const Vec2 middle = Middle(control);
  const Vec2 screen = Screen(canvases);
  if (middle.x < 0 || middle.y < 0 || middle.x > screen.x || middle.y > screen.y) return false;
  const RectTransform* hit = Raycast(canvases, middle);
  return hit && PressTarget(*hit) == &control;
}

std::vector<Selectable*> FocusNavigator::Reachable(std::span<Canvas* const> canvases) const {
  std::vector<Selectable*> out;
  if (canvases.empty()) return out;
  for (Selectable* s : canvases.front()->engine().FindObjectsOfType<Selectable>(false))
    if (ui::Reachable(*s, canvases)) out.push_back(s);
  return out;
}

void FocusNavigator::Focus(Selectable& control) {
  focused_ = &control;
  awake_ = true;
}

void FocusNavigator::Update(std::span<Canvas* const> canvases) {
  struct Move {
    std::string_view action;
    Vec2 dir;
  } static constexpr kMoves[] = {{"Up", {0, 1}}, {"Down", {0, -1}}, {"Left", {-1, 0}}, {"Right", {1, 0}}};
  const Move* move = nullptr;
  for (const Move& m : kMoves)
    if (Input::GetActionDown(m.action)) move = &m;
  const bool confirm = Input::GetActionDown("Confirm");
  if (!awake_ && !move && !confirm) return;
  // Enter or A with the focus asleep only shows where it is and presses nothing: a mouse player's
  // Enter must not press a control they never saw focused, and a keys player who tries Enter first
  // on a card sees its button framed for the next one.
  const bool onlyShow = !awake_ && !move;

  const std::vector<Selectable*> reachable = Reachable(canvases);
  auto inReach = [&reachable](const Selectable* s) {
    return s && std::find(reachable.begin(), reachable.end(), s) != reachable.end();
  };
  auto nearest = [&reachable](Vec2 to) {
    Selectable* out = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Selectable* s : reachable)
      if (float d = Length(Middle(*s) - to); d < best) best = d, out = s;
    return out;
  };
  // Where a panel's focus starts: its safe answer where it has one, else what is nearest the
  // middle.
  auto start = [&reachable, &nearest](Vec2 centre) {
    Selectable* out = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Selectable* s : reachable)
      if (float d = Length(Middle(*s) - centre); s->focusFirst && d < best) best = d, out = s;
    return out ? out : nearest(centre);
  };
  Selectable* current = focused_.Get();
  if (!inReach(current)) {
    const bool woke = !awake_;
    const Vec2 centre = Screen(canvases) * 0.5f;
    // Still there and pressable, only out of reach: a panel lies over it.
    const bool covered = current && current->isActiveAndEnabled() && current->interactable();
    if (woke) {
      current = start(centre);
      covered_.clear();
    } else if (covered) {
      // Kept to hand the focus back; a few panels deep is as deep as screens go.
      if (covered_.size() == kCoveredKept) covered_.erase(covered_.begin());
      covered_.push_back({current, place_});
      current = start(centre);
    } else {
      // Gone: back to what the panel that went had covered; where that went too, to what now
      // stands nearest its place; and while a panel still covers it, nearest the place of the one
      // that went.
      Vec2 place = placeKnown_ ? place_ : centre;
      current = nullptr;
      if (!covered_.empty()) {
        const Covered top = covered_.back();
        const Selectable* s = top.control.Get();
        if (inReach(s)) {
          current = top.control.Get();
          covered_.pop_back();
        } else if (!(s && s->isActiveAndEnabled() && s->interactable())) {
          place = top.place;
          covered_.pop_back();
        }
      }
      if (!current) current = nearest(place);
    }
    focused_ = current;
    awake_ = true;
    // The key that woke the focus only shows it.
    if (woke || !current) {
      Remember();
      return;
    }
  }
  awake_ = true;
  if (onlyShow) {
    Remember();
    return;
  }

  if (move && current) {
    if (auto* slider = dynamic_cast<Slider*>(current); slider && move->dir.y == 0) {
      slider->SetValue(slider->value() + move->dir.x * (slider->maxValue - slider->minValue) * 0.1f);
    } else {
      const Vec2 from = Middle(*current);
      Selectable* next = nullptr;
      float best = std::numeric_limits<float>::max();
      for (Selectable* s : reachable) {
        if (s == current) continue;
        const Vec2 d = Middle(*s) - from;
        const float along = d.x * move->dir.x + d.y * move->dir.y;
        if (along <= 1) continue;
        const float across = std::fabs(d.x * move->dir.y - d.y * move->dir.x);
        // Straight ahead first: a control off to the side counts as twice as far.
        if (float score = along + 2 * across; score < best) best = score, next = s;
      }
      if (next) focused_ = next;
    }
  }
  Remember();
  if (confirm) {
    Selectable* target = focused_.Get();
    if (auto* button = dynamic_cast<Button*>(target)) {
      button->onClick.Invoke();
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(target)) {
      if (dropdown->isExpanded())
        dropdown->Hide();
      else
        dropdown->Show();
    }
  }
}

void FocusNavigator::Remember() {
  const Selectable* s = focused_.Get();
  placeKnown_ = s != nullptr;
  if (s) place_ = Middle(*s);
}

void FocusNavigator::AddDraws(UIDrawList& list) const {
  const Selectable* s = focused();
  if (!s || !s->isActiveAndEnabled()) return;
  const RectTransform* rect = s->GetComponent<RectTransform>();
  if (!rect) return;
  const Rect b = ScreenBounds(*rect);
  const float w = kFrameWidth, g = 4;  // the frame sits a little outside the control
  const DrawContext screen{.rect = {0, 0, 1, 1}};
  const Rect edges[] = {{b.x - g - w, b.y - g - w, b.width + 2 * (g + w), w},
                        {b.x - g - w, b.y + b.height + g, b.width + 2 * (g + w), w},
                        {b.x - g - w, b.y - g, w, b.height + 2 * g},
                        {b.x + b.width + g, b.y - g, w, b.height + 2 * g}};
  for (const Rect& e : edges) list.AddQuad(screen, e, {0, 0, 1, 1}, {}, kFrame);
}

}  // namespace crux::ui
