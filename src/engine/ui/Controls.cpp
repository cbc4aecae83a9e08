/*
 * Turns pointer events into the tint, state and value changes of buttons, sliders and dropdowns.
 * Selectable keeps which pointer presses it and how many hover over it, and its handlers finish by
 * recomputing the tint from that state. Slider and Dropdown pass their value changes through a Set
 * that limits the value, stops if nothing changed, updates the visuals and only then tells the
 * listeners. An open dropdown list consists of ordinary elements under the canvas root, which the
 * dropdown has to destroy itself.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/UICanvas.h"
#include "platform/UIControls.h"

namespace crux::ui {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Forgetting the press means the pointer's later release no longer matches. The hover count is
  // kept, so the highlight can return once the control is interactable again.
  if (!interactable) pressedBy_ = kNone;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) graphic = GetComponent<Graphic>();
  if (!graphic) return;
  // The order sets the precedence: disabled beats pressed, and pressed beats hovered.
  if (!interactable_) {
    graphic->SetTint(colors.disabledColor);
  } else if (pressed()) {
    graphic->SetTint(colors.pressedColor);
  } else if (hovered()) {
    graphic->SetTint(colors.highlightedColor);
  } else {
    graphic->SetTint(colors.normalColor);
  }
}

void Selectable::OnDisable() {
  pressedBy_ = kNone;
  hoverCount_ = 0;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent& event) {
  if (!interactable_) return;
  // A second pointer going down takes the press over, after which the first one's release is
  // ignored.
  pressedBy_ = event.pointerId;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent& event) {
  if (pressedBy_ != event.pointerId) return;
  pressedBy_ = kNone;
  ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  ++hoverCount_;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  // An exit may arrive after OnDisable has zeroed the count. At -1, the next enter would only
  // bring it back to 0.
  hoverCount_ = std::max(0, hoverCount_ - 1);
  ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable()) onClick.Invoke();
}

// Slider

void Slider::Awake() {
  ApplyTint();
  // Written directly rather than through Set, so no listener is called and the visuals are placed
  // even if the value was already in range. The bounds are sorted because std::clamp needs low <=
  // high, while minValue may be the larger.
  value_ = std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
  UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
  // -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  if (std::isnan(normalized)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::Set(float value, bool notify) {
  // NaN would pass through the clamp and differ from every stored value, so it has to be stopped
  // here.
  if (std::isnan(value)) return false;
  float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so a drag within one whole step notifies once: 3.2 and
  // then 3.4 both become 3.
  if (v == value_) return false;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
  return true;
}

void Slider::UpdateVisuals() {
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float n = normalizedValue();
  // Picks the component the slider runs along; the anchors on the other axis keep their values.
  auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 low = fill->anchorMin, high = fill->anchorMax;
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, where the handle sits at 0.7.
    axis(low) = reverse ? 1 - n : 0;
    axis(high) = reverse ? 1 : n;
    fill->SetAnchors(low, high);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 low = handle->anchorMin, high = handle->anchorMax;
    axis(low) = axis(high) = reverse ? 1 - n : n;
    handle->SetAnchors(low, high);
  }
}

RectTransform* Slider::track() const {
  // The handle's anchors are fractions of its parent, so measuring the pointer in that same
  // rectangle puts the handle under the pointer. The fill's parent and then the slider's own
  // rectangle stand in when there is no handle.
  if (RectTransform* handle = handleRect.Get(); handle && handle->parentRect()) return handle->parentRect();
  if (RectTransform* fill = fillRect.Get(); fill && fill->parentRect()) return fill->parentRect();
  return GetComponent<RectTransform>();
}

void Slider::MoveTo(Vec2 screen) {
  const RectTransform* t = track();
  if (!t) return;
  const Rect r = t->localRect();
  const Vec2 local = t->ScreenToLocal(screen);
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float span = vertical ? r.height : r.width;
  // A track without size would divide by zero; written this way, the test rejects NaN too.
  if (!(span > 0)) return;
  // With r.x = -100 and a width of 200, local.x = -50 gives 0.25, or 0.75 when reversed. A pointer
  // beyond the ends is clamped by SetNormalizedValue.
  float n = vertical ? (local.y - r.y) / span : (local.x - r.x) / span;
  if (reverse) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (interactable()) MoveTo(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (interactable()) MoveTo(event.position);
}

// Dropdown

Dropdown::Dropdown(const Dropdown& other)
    : Derived<Dropdown, Selectable>(other),
      options(other.options),
      captionText(other.captionText),
      itemHeight(other.itemHeight),
      itemFontSize(other.itemFontSize),
      listColor(other.listColor),
      itemTextColor(other.itemTextColor),
      listSprite(other.listSprite),
      onValueChanged(other.onValueChanged),
      value_(other.value_) {}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs under the canvas root and not under this control, so it would stay open if it
  // were not closed here.
  Hide();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

bool Dropdown::Set(int value, bool notify) {
  // With three options 7 becomes 2. With none, last is 0 and the caption shows an empty string.
  const int last = std::max(0, static_cast<int>(options.size()) - 1);
  const int v = std::clamp(value, 0, last);
  if (v == value_) return false;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
  return true;
}

// Call this after editing the options: Set skips it while the index stays the same.
void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (interactable() && !isExpanded()) Show();
}

void Dropdown::Show() {
  if (isExpanded() || destroyed()) return;
  RectTransform* own = GetComponent<RectTransform>();
  Canvas* canvas = own ? own->canvas() : nullptr;
  if (!canvas) return;
  GameObject& rootObject = canvas->gameObject();
  RectTransform& root = RectOf(rootObject);

  // A transparent cover under the list: a press anywhere beside it closes the list.
  GameObject& blocker = AddElement(rootObject, "Blocker", RectSpec::Stretch());
  // Hit tests need an enabled raycast graphic, so the cover carries an Image even though its
  // colour is fully transparent. It is added before the list so that the list comes later among
  // the siblings and wins the pointer.
  blocker.AddComponent<Image>().color = {0, 0, 0, 0};
  blocker.AddComponent<Button>().onClick.AddListener(*this, &Dropdown::Hide);

  // The list hangs under the control, or sits above it where the screen ends too soon.
  const Rect r = own->localRect();
  // The corners go through screen space into the root's units, because the control may sit under
  // scaled or rotated parents. The width is then measured along the converted lower edge.
  const Vec2 lowerLeft = root.ScreenToLocal(own->LocalToScreen(r.min()));
  const Vec2 lowerRight = root.ScreenToLocal(own->LocalToScreen({r.x + r.width, r.y}));
  const Vec2 upperLeft = root.ScreenToLocal(own->LocalToScreen({r.x, r.y + r.height}));
  const float width = Length(lowerRight - lowerLeft);
  const float height = itemHeight * static_cast<float>(options.size());
  // With the root's bottom at -960, a lower edge at -800 and five items of 60, the list would
  // reach -1100, so it goes above. A pivot of 0 then rests its bottom on the control's upper edge.
  const bool above = lowerLeft.y - height < root.localRect().y;
  GameObject& list = AddElement(rootObject, "Dropdown List",
                                {.pivot = {0, above ? 0.0f : 1.0f},
                                 .anchoredPosition = above ? upperLeft : lowerLeft,
                                 .sizeDelta = {width, height}});
  Image& background = list.AddComponent<Image>();
  background.color = listColor;
  background.sprite = listSprite;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    // Each item spans the list's width and hangs from its top edge: with a height of 60, item 2
    // runs from -120 to -180.
    GameObject& item = AddElement(list, "Item " + std::to_string(i),
                                  {.anchorMin = {0, 1},
                                   .anchorMax = {1, 1},
                                   .pivot = {0.5f, 1},
                                   .anchoredPosition = {0, -itemHeight * static_cast<float>(i)},
                                   .sizeDelta = {0, itemHeight}});
    // The chosen option is marked by a faint band.
    item.AddComponent<Image>().color = i == value_ ? Color{0, 0, 0, 0.12f} : Color{0, 0, 0, 0};
    // The index is captured by value because the loop variable is gone by the time of the click.
    // Picking the option already chosen just closes the list, since Set returns early.
    item.AddComponent<Button>().onClick.AddListener<Dropdown>(*this, [i](Dropdown& d) {
      d.SetValue(i);
      d.Hide();
    });
    GameObject& label = AddElement(item, "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, 0}});
    Text& text = label.AddComponent<Text>();
    text.text = options[i];
    text.fontSize = itemFontSize;
    text.color = itemTextColor;
    text.alignment = TextAnchor::MiddleLeft;
    // Keeps the label out of hit tests, so a press lands on the item that holds the button.
    text.raycastTarget = false;
  }
  blocker_ = blocker;
  list_ = list;
}

// Does nothing while the list is closed, so OnDisable can call it unconditionally. Clearing both
// references makes ListItem return nullptr at once.
void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) engine().Destroy(*list);
  if (GameObject* blocker = blocker_.Get()) engine().Destroy(*blocker);
  list_ = nullptr;
  blocker_ = nullptr;
}

RectTransform* Dropdown::ListItem(int index) const {
  GameObject* list = list_.Get();
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->transform().childCount()) return nullptr;
  return list->transform().GetChild(static_cast<std::size_t>(index)).gameObject().GetComponent<RectTransform>();
}

}  // namespace crux::ui
