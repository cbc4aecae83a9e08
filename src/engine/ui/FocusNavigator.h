#pragma once
// Keyboard and gamepad focus over the interface, for every screen alike: the arrow keys or the
// D-pad ("Up", "Down", "Left", "Right") move the focus to the nearest control that way, "Confirm"
// (Enter, a pad's A) presses it, and a frame round the focused control shows where it is.
//
// Only controls a press could reach take the focus: active, interactable, and the top-most thing
// under their own middle. So a panel over the screen (its shade covers the rest) keeps the focus
// among its own controls, an open dropdown among its items, and a control slid off the screen or
// scrolled out of its view is skipped. On a focused slider Left and Right move the value a tenth.
//
// The focus wakes with the first navigation key or "Confirm" (which then only shows it and presses
// nothing) and goes to sleep at the next pointer press, so touch and mouse players never see it.
// While awake, a focused control that a panel covers hands the focus to the panel's control
// marked `focusFirst` (a question's safe answer, a form's first control) or else to the one
// nearest the middle of the screen, and gets it back when the panel goes; a focused control that goes away itself (a bought card's unlock button, a closed
// panel's answer) hands it to the control nearest the place it left, which is where the control
// that replaced it stands.

#include <span>
#include <vector>

#include "platform/Ref.h"
#include "platform/UICanvas.h"
#include "platform/UIControls.h"
#include "platform/UIDrawList.h"

namespace crux::ui {

class FocusNavigator {
 public:
  // Reads the frame's actions and moves, presses or refocuses. Call after the frame's pointers.
  void Update(std::span<Canvas* const> canvases);
  // A pointer went down: the focus sleeps.
  void PointerUsed() { awake_ = false; }

  bool awake() const { return awake_; }
  // The focused control while awake, else nullptr.
  Selectable* focused() const { return awake_ ? focused_.Get() : nullptr; }
  // Focuses a control directly (a screen that knows where to start); wakes the focus.
  void Focus(Selectable& control);

  // The frame round the focused control, over everything else.
  void AddDraws(UIDrawList& list) const;

 private:
  std::vector<Selectable*> Reachable(std::span<Canvas* const> canvases) const;
  // Notes where the focused control stands, for when it goes.
  void Remember();

  Ref<Selectable> focused_;
  // Where the focused control's middle stood when last seen reachable.
  Vec2 place_{};
  bool placeKnown_ = false;
  // The controls panels covered while they had the focus, the latest last, and where each stood.
  struct Covered {
    Ref<Selectable> control;
    Vec2 place;
  };
  static constexpr std::size_t kCoveredKept = 8;
  std::vector<Covered> covered_;
  bool awake_ = false;
};

// Whether a press at the control's middle would reach it (nothing over it, not clipped away).
bool Reachable(const Selectable& control, std::span<Canvas* const> canvases);

}  // namespace crux::ui
