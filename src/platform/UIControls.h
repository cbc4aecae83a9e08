#pragma once
// Controls the player presses: buttons, sliders and the dropdown. Each tints its target graphic
// by state (normal, hovered, pressed, not interactable); a control that is not interactable
// still catches the pointer but does nothing with it.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIEvent.h"
#include "platform/UIGraphic.h"
#include "platform/UIPointerEvent.h"
#include "platform/UIRectTransform.h"

namespace crux::ui {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
 public:
  ColorBlock colors;
  // The graphic tinted by state; when unset, the first graphic on the control's own object.
  Ref<Graphic> targetGraphic;
  // Where the keyboard's focus starts when this control's panel comes up: a question's safe
  // answer, so that Escape and then Enter never quits or gives up by accident; a form's first
  // control.
  bool focusFirst = false;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool pressed() const { return pressedBy_ != kNone; }
  bool hovered() const { return hoverCount_ > 0; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void VisitRefs(RefVisitor& v) override { v(targetGraphic); }

 protected:
  Selectable() = default;
  // A copy starts idle: not pressed, not hovered.
  Selectable(const Selectable& other)
      : Component(other),
        PointerHandler(other),
        colors(other.colors),
        targetGraphic(other.targetGraphic),
        focusFirst(other.focusFirst),
        interactable_(other.interactable_) {}
  void Awake() override { ApplyTint(); }
  void OnDisable() override;
  void ApplyTint();

 private:
  static constexpr int kNone = -1000;
  bool interactable_ = true;
  int pressedBy_ = kNone;
  int hoverCount_ = 0;
};

class Button : public Derived<Button, Selectable> {
 public:
  UIEvent<> onClick;
  void OnPointerClick(const PointerEvent& event) override;
  void VisitRefs(RefVisitor& v) override {
    Selectable::VisitRefs(v);
    onClick.VisitRefs(v);
  }
};

// A value between minValue and maxValue shown by a fill and a handle, set from code or by
// pressing and dragging along its track (the handle's parent, else the fill's parent, else the
// slider's own rectangle).
class Slider : public Derived<Slider, Selectable> {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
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
  void VisitRefs(RefVisitor& v) override {
    Selectable::VisitRefs(v);
    v(fillRect, handleRect);
    onValueChanged.VisitRefs(v);
  }

 protected:
  void Awake() override;

 private:
  bool Set(float value, bool notify);
  void UpdateVisuals();
  void MoveTo(Vec2 screen);
  RectTransform* track() const;

  float value_ = 0.0f;
};

// A choice among option texts. Pressed, it opens a list of the options over everything on its
// canvas; picking one sets the value and closes the list, pressing beside the list closes it.
class Dropdown : public Derived<Dropdown, Selectable> {
 public:
  std::vector<std::string> options;
  // The label that shows the chosen option's text.
  Ref<Text> captionText;
  // Look of the opened list, in canvas units.
  float itemHeight = 60.0f;
  int itemFontSize = 30;
  Color listColor{1, 1, 1, 1};
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1};
  Sprite listSprite;
  UIEvent<int> onValueChanged;

  Dropdown() = default;
  // A copy starts closed.
  Dropdown(const Dropdown& other);

  int value() const { return value_; }
  // Kept within the options (0 when there are none); runs onValueChanged only on a change.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void RefreshShownValue();

  bool isExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The rectangle of the open list's item `index`, or nullptr when the list is closed.
  RectTransform* ListItem(int index) const;

  void OnPointerClick(const PointerEvent& event) override;
  void VisitRefs(RefVisitor& v) override {
    Selectable::VisitRefs(v);
    v(captionText);
    onValueChanged.VisitRefs(v);
  }

 protected:
  void Start() override { RefreshShownValue(); }
  void OnDisable() override;

 private:
  bool Set(int value, bool notify);
  int value_ = 0;
  Ref<GameObject> blocker_;
  Ref<GameObject> list_;
};

}  // namespace crux::ui
