#pragma once
// The controls a player can press right now, for tools that drive the game from outside (the
// `--events` control lines) and for review: every button, slider and dropdown of the running
// scene's screen canvases that a press at its centre would reach.

#include <string>
#include <vector>

#include "platform/UIGeometry.h"

namespace crux {
class Engine;
}

namespace crux::ui {

struct ShownControl {
  enum class Kind { Button, Slider, Dropdown };
  std::string name;  // the control's object's name
  Kind kind = Kind::Button;
  Rect rect;  // screen pixels, origin lower left, y up: the control's bounds as drawn
};

const char* KindName(ShownControl::Kind kind);

// On an active object of an enabled screen canvas, at least half on the screen, and one a press
// could reach by the focus navigator's rule (a panel over it hides it). Bottom
// canvas first, then in the order the canvas draws them. Nothing without an interface system.
std::vector<ShownControl> ShownControls(Engine& engine);

}  // namespace crux::ui
