#pragma once
// Turns SDL's touch and mouse events into the interface's pointer input: screen pixels of the
// drawable (high-DPI screens have more pixels than the window has points), origin at the lower
// left, one small id per finger, kMousePointerId for the mouse's left button.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/UIPointer.h"

namespace crux::ui {

class SdlPointer {
 public:
  // Window size in SDL's coordinates and the drawable's size in pixels.
  void SetSizes(Vec2 window, Vec2 drawable) {
    window_ = window;
    drawable_ = drawable;
  }
  // The pointer input an event makes, if any. Mouse events that SDL makes up from touches are
  // left out, so a tap is not seen twice; so are buttons other than the left one.
  std::optional<PointerInput> Translate(const SDL_Event& event);
  // Fingers down now.
  std::size_t fingerCount() const { return fingers_.size(); }

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float x, float y) const;
  // The finger's id: the lowest not held by another finger, so ids stay small and stable.
  int FingerId(SDL_FingerID finger, bool create);

  Vec2 window_{1080, 1920};
  Vec2 drawable_{1080, 1920};
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace crux::ui
