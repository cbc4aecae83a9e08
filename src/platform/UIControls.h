#pragma once
// Controls the player presses: buttons, sliders and the dropdown. Each tints its target graphic
// by state (normal, hovered, pressed, not interactable); a control that is not interactable
// still catches the pointer but does nothing with it.

#include <string>
#include <vector>

#include "platform/UIElement.h"
#include "platform/UIGraphic.h"
#include "platform/UIWidget.h"

namespace crux::ui {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Widget {
 public:
  ColorBlock colors;
  // The graphic tinted by state; when unset, the first graphic on the control's own element.
  UIRef<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool pressed() const { return pressedBy_ != kNone; }
  bool hovered() const { return hoverCount_ > 0; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  void Awake() override;
  void ApplyTint();

 private:
  static constexpr int kNone = -1000;
  bool interactable_ = true;
  int pressedBy_ = kNone;
  int hoverCount_ = 0;
};

class Button : public Selectable {
 public:
  UIEvent<> onClick;
  void OnPointerClick(const PointerEvent& event) override;
};

// A value between minValue and maxValue shown by a fill and a handle, set from code or by
// pressing and dragging along its track (the handle's parent, else the fill's parent, else the
// slider's own element).
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UIRef<Element> fillRect;
  UIRef<Element> handleRect;
  // Runs whenever the value changes, from code or the pointer; not when it is set to what it is.
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers); not-a-number is ignored.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  bool HandlesDrag() const override { return true; }
  float DragThreshold() const override { return 0.0f; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 protected:
  void Awake() override;

 private:
  bool Set(float value, bool notify);
  void UpdateVisuals();
  void MoveTo(Vec2 screen);
  Element& track() const;

  float value_ = 0.0f;
};

// A choice among option texts. Pressed, it opens a list of the options over everything on its
// canvas; picking one sets the value and closes the list, pressing beside the list closes it.
class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  // The label that shows the chosen option's text.
  UIRef<Text> captionText;
  // Look of the opened list, in canvas units.
  float itemHeight = 60.0f;
  int itemFontSize = 30;
  Color listColor{1, 1, 1, 1};
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1};
  Sprite listSprite;
  UIEvent<int> onValueChanged;

  int value() const { return value_; }
  // Kept within the options (0 when there are none); runs onValueChanged only on a change.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void RefreshShownValue();

  bool isExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The element of the open list's item `index`, or nullptr when the list is closed.
  Element* ListItem(int index) const;

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool Set(int value, bool notify);
  int value_ = 0;
  UIRef<Element> blocker_;
  UIRef<Element> list_;
};

}  // namespace crux::ui
