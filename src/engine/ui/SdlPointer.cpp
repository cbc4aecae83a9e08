/*
 * Picks an id and a phase by event type in Translate, while FromWindow or FromTouch turns the
 * point into drawable pixels with y counted upward. Both rely on the sizes last given to SetSizes.
 * A finger enters fingers_ when it goes down and leaves it when it lifts, which keeps its id the
 * same in between.
 */
#include "engine/ui/SdlPointer.h"

#include <algorithm>

namespace crux::ui {

// In a 400 x 800 window with a drawable of 800 x 1600, (100, 200) becomes (200, 1200). A window
// size of zero leaves the scale at 1 rather than dividing by it.
Vec2 SdlPointer::FromWindow(float x, float y) const {
  const float sx = window_.x > 0 ? drawable_.x / window_.x : 1.0f;
  const float sy = window_.y > 0 ? drawable_.y / window_.y : 1.0f;
  return {x * sx, drawable_.y - y * sy};
}

// SDL gives touches as fractions of the window: (0.5, 0.25) on 1080 x 1920 becomes (540, 1440).
Vec2 SdlPointer::FromTouch(float x, float y) const { return {x * drawable_.x, drawable_.y - y * drawable_.y}; }

int SdlPointer::FingerId(SDL_FingerID finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // With ids 0 and 2 held, the next finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& held) { return held.second == id; })) ++id;
  fingers_[finger] = id;
  return id;
}

std::optional<PointerInput> SdlPointer::Translate(const SDL_Event& event) {
  using Phase = PointerInput::Phase;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return PointerInput{
          .pointerId = kMousePointerId,
          .phase = event.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up,
          .position = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))};
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return PointerInput{
          .pointerId = kMousePointerId,
          .phase = Phase::Move,
          .position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))};
    case SDL_FINGERDOWN:
      return PointerInput{.pointerId = FingerId(event.tfinger.fingerId, true),
                          .phase = Phase::Down,
                          .position = FromTouch(event.tfinger.x, event.tfinger.y)};
    case SDL_FINGERMOTION: {
      const int id = FingerId(event.tfinger.fingerId, false);
      if (id < 0) return std::nullopt;  // a finger that went down before we listened
      return PointerInput{
          .pointerId = id, .phase = Phase::Move, .position = FromTouch(event.tfinger.x, event.tfinger.y)};
    }
    case SDL_FINGERUP: {
      const int id = FingerId(event.tfinger.fingerId, false);
      if (id < 0) return std::nullopt;
      // Frees the id for the next finger; it was copied above for this last input.
      fingers_.erase(event.tfinger.fingerId);
      return PointerInput{.pointerId = id, .phase = Phase::Up, .position = FromTouch(event.tfinger.x, event.tfinger.y)};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace crux::ui
