#pragma once
// `--events` control lines: whenever the set of controls a player can press changes (a panel
// opens, a screen loads), one JSON line naming each with its rectangle, so a driver outside the
// game can press them by name:
//   {"event":"controls","frame":31,"time":1.0,"controls":[{"name":"PauseButton","kind":"button",
//    "rect":[14,14,75,75]}, ...]}
// Rectangles are [x, y, width, height] in window pixels from the window's top left corner, y
// down, as mouse events and xdotool count them. Any screen of any scene: the controls are found
// on every screen canvas of the running scene.

#include <optional>
#include <string>

#include "platform/UIGeometry.h"

namespace crux {
class Engine;
}

namespace crux::app {

class ControlLines {
 public:
  // The line for the controls shown now, or none when they are the ones the last line named.
  // `window`: the window's size in its own units; `drawable`: the interface's pixels.
  std::optional<std::string> Next(Engine& engine, ui::Vec2 window, ui::Vec2 drawable);

 private:
  std::optional<std::string> last_;
};

}  // namespace crux::app
