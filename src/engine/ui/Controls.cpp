#include <algorithm>
#include <cmath>
#include <string>

#include "platform/UICanvas.h"
#include "platform/UIControls.h"

namespace crux::ui {

void Selectable::Awake() { ApplyTint(); }

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressedBy_ = kNone;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) graphic = element().Get<Graphic>();
  if (!graphic) return;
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

void Selectable::OnPointerDown(const PointerEvent& event) {
  if (!interactable_) return;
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
  hoverCount_ = std::max(0, hoverCount_ - 1);
  ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable()) onClick.Invoke();
}

// Slider

void Slider::Awake() {
  Selectable::Awake();
  value_ = std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
  UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  if (std::isnan(normalized)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return false;
  float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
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
  auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
  if (Element* fill = fillRect.Get()) {
    axis(fill->rect.anchorMin) = reverse ? 1 - n : 0;
    axis(fill->rect.anchorMax) = reverse ? 1 : n;
  }
  if (Element* handle = handleRect.Get()) {
    axis(handle->rect.anchorMin) = reverse ? 1 - n : n;
    axis(handle->rect.anchorMax) = reverse ? 1 - n : n;
  }
}

Element& Slider::track() const {
  if (Element* handle = handleRect.Get(); handle && handle->parent()) return *handle->parent();
  if (Element* fill = fillRect.Get(); fill && fill->parent()) return *fill->parent();
  return element();
}

void Slider::MoveTo(Vec2 screen) {
  const Element& t = track();
  const Rect r = t.localRect();
  const Vec2 local = t.ScreenToLocal(screen);
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float span = vertical ? r.height : r.width;
  if (!(span > 0)) return;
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

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

bool Dropdown::Set(int value, bool notify) {
  const int last = std::max(0, static_cast<int>(options.size()) - 1);
  const int v = std::clamp(value, 0, last);
  if (v == value_) return false;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
  return true;
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (interactable() && !isExpanded()) Show();
}

void Dropdown::Show() {
  if (isExpanded() || destroyed()) return;
  Element& root = canvas().root();
  const UIRef<Dropdown> self = RefOf(*this);
  auto pick = [self](int index) {
    if (Dropdown* d = self.Get()) {
      d->SetValue(index);
      d->Hide();
    }
  };

  // A transparent cover under the list: a press anywhere beside it closes the list.
  Element& blocker = root.AddChild("Blocker", RectSpec::Stretch());
  blocker.Add<Image>().color = {0, 0, 0, 0};
  blocker.Add<Button>().onClick.AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });

  // The list hangs under the control, or sits above it where the screen ends too soon.
  const Rect own = element().localRect();
  const Vec2 lowerLeft = root.ScreenToLocal(element().LocalToScreen(own.min()));
  const Vec2 lowerRight = root.ScreenToLocal(element().LocalToScreen({own.x + own.width, own.y}));
  const Vec2 upperLeft = root.ScreenToLocal(element().LocalToScreen({own.x, own.y + own.height}));
  const float width = Length(lowerRight - lowerLeft);
  const float height = itemHeight * static_cast<float>(options.size());
  const bool above = lowerLeft.y - height < root.localRect().y;
  Element& list = root.AddChild("Dropdown List", {.pivot = {0, above ? 0.0f : 1.0f},
                                                  .anchoredPosition = above ? upperLeft : lowerLeft,
                                                  .sizeDelta = {width, height}});
  Image& background = list.Add<Image>();
  background.color = listColor;
  background.sprite = listSprite;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    Element& item = list.AddChild("Item " + std::to_string(i),
                                  {.anchorMin = {0, 1},
                                   .anchorMax = {1, 1},
                                   .pivot = {0.5f, 1},
                                   .anchoredPosition = {0, -itemHeight * static_cast<float>(i)},
                                   .sizeDelta = {0, itemHeight}});
    // The chosen option is marked by a faint band.
    item.Add<Image>().color = i == value_ ? Color{0, 0, 0, 0.12f} : Color{0, 0, 0, 0};
    item.Add<Button>().onClick.AddListener([pick, i] { pick(i); });
    Element& label = item.AddChild("Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, 0}});
    Text& text = label.Add<Text>();
    text.text = options[i];
    text.fontSize = itemFontSize;
    text.color = itemTextColor;
    text.alignment = TextAnchor::MiddleLeft;
    text.raycastTarget = false;
  }
  blocker_ = RefOf(blocker);
  list_ = RefOf(list);
}

void Dropdown::Hide() {
  if (Element* list = list_.Get()) list->Destroy();
  if (Element* blocker = blocker_.Get()) blocker->Destroy();
  list_ = {};
  blocker_ = {};
}

Element* Dropdown::ListItem(int index) const {
  Element* list = list_.Get();
  return list && index >= 0 ? list->GetChild(static_cast<std::size_t>(index)) : nullptr;
}

}  // namespace crux::ui
