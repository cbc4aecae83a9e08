/*
 * Turns the controls on show into a JSON line whenever they have changed. Each call to Next
 * compares the current list with two older ones: the last printed, to see whether there is news,
 * and the previous frame's, to see whether things are still moving. While they move, lines are
 * held back to one every kMovingEvery calls.
 */
#include "app/ControlLines.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "common/NumberText.h"
#include "platform/Engine.h"
#include "platform/UIShownControls.h"

namespace crux::app {

bool ControlLines::Same(const std::vector<Control>& a, const std::vector<Control>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].kind != b[i].kind) return false;
    // One pixel either way is rounding, not a change.
    for (int k = 0; k < 4; ++k)
      if (std::labs(a[i].rect[k] - b[i].rect[k]) > 1) return false;
  }
  return true;
}

std::optional<std::string> ControlLines::Next(Engine& engine, ui::Vec2 window, ui::Vec2 drawable) {
  const float sx = drawable.x > 0 ? window.x / drawable.x : 1, sy = drawable.y > 0 ? window.y / drawable.y : 1;
  std::vector<Control> now;
  for (const ui::ShownControl& c : ui::ShownControls(engine)) {
    // Whole window pixels: a driver clicks pixels.
    const long x = std::lround(c.rect.x * sx), w = std::lround(c.rect.width * sx);
    // Flips y to count from the window's top. With a drawable 1920 high and a window of 960, a
    // control at y 100, 200 high, lands at (1920 - 300) * 0.5 = 810.
    const long y = std::lround((drawable.y - c.rect.y - c.rect.height) * sy), h = std::lround(c.rect.height * sy);
    now.push_back({c.name, ui::KindName(c.kind), {x, y, w, h}});
  }
  // Moving means a control still shown since the last frame shifted; one that appeared or went
  // away (a panel popped up, a button hidden) is a change at rest.
  bool atRest = true;
  for (const Control& c : now)
    for (const Control& p : previous_)
      if (c.name == p.name)
        for (int k = 0; k < 4; ++k) atRest = atRest && std::labs(c.rect[k] - p.rect[k]) <= 1;
  previous_ = now;
  ++sincePrinted_;
  // Measured against the printed list, so a slow drift of one pixel a frame still adds up to a
  // change.
  if (printed_ && Same(now, *printed_)) return std::nullopt;
  // A change held back here is not lost: printed_ stays as it was, so a later call finds the
  // difference again.
  if (printed_ && !atRest && sincePrinted_ < kMovingEvery) return std::nullopt;
  sincePrinted_ = 0;
  nlohmann::ordered_json controls = nlohmann::ordered_json::array();
  for (const Control& c : now)
    controls.push_back({{"name", c.name}, {"kind", c.kind}, {"rect", {c.rect[0], c.rect[1], c.rect[2], c.rect[3]}}});
  printed_ = std::move(now);
  nlohmann::ordered_json line;
  line["event"] = "controls";
  line["frame"] = engine.time().frameCount();
  line["time"] = ShortestFloatDouble(engine.time().time());
  line["controls"] = std::move(controls);
  // Indent -1 keeps the output on one line, and invalid UTF-8 in a name is replaced instead of
  // throwing.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace crux::app
