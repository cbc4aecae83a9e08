#pragma once
// `--events` control lines: whenever the set of controls a player can press changes (a panel
// opens, a screen loads), one JSON line naming each with its rectangle, so a driver outside the
// game can press them by name:
//   {"event":"controls","frame":31,"time":1.0,"controls":[{"name":"PauseButton","kind":"button",
//    "rect":[14,14,75,75]}, ...]}
// Rectangles are [x, y, width, height] in window pixels from the window's top left corner, y
// down, as mouse events and xdotool count them. Any screen of any scene: the controls are found
// on every screen canvas of the running scene.
//
// A line comes once the controls are at rest (no rectangle moved by more than a pixel since the
// frame before), or every few frames while a panel slides: a driver presses still buttons, and a
// sliding panel must not flood the stream with a line a frame.

#include <optional>
#include <string>
#include <vector>

#include "platform/UIGeometry.h"

namespace crux {
class Engine;
}

namespace crux::app {

class ControlLines {
 public:
  // While moving, at most one line per this many calls.
  static constexpr int kMovingEvery = 10;

  // The line for the controls shown now, or none when they are the ones the last line named
  // (within a pixel) or they are still moving and a line went out lately.
  // `window`: the window's size in its own units; `drawable`: the interface's pixels.
  std::optional<std::string> Next(Engine& engine, ui::Vec2 window, ui::Vec2 drawable);

 private:
  struct Control {
    std::string name, kind;
    long rect[4];
  };
  static bool Same(const std::vector<Control>& a, const std::vector<Control>& b);

  std::optional<std::vector<Control>> printed_;
  std::vector<Control> previous_;
  int sincePrinted_ = 0;
};

}  // namespace crux::app
