#include "app/ControlLines.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "common/NumberText.h"
#include "platform/Engine.h"
#include "platform/UIShownControls.h"

namespace crux::app {

std::optional<std::string> ControlLines::Next(Engine& engine, ui::Vec2 window, ui::Vec2 drawable) {
  const float sx = drawable.x > 0 ? window.x / drawable.x : 1, sy = drawable.y > 0 ? window.y / drawable.y : 1;
  nlohmann::ordered_json controls = nlohmann::ordered_json::array();
  for (const ui::ShownControl& c : ui::ShownControls(engine)) {
    // Whole window pixels: a driver clicks pixels, and a control drifting by a fraction of one
    // is still the same control.
    const long x = std::lround(c.rect.x * sx), w = std::lround(c.rect.width * sx);
    const long y = std::lround((drawable.y - c.rect.y - c.rect.height) * sy), h = std::lround(c.rect.height * sy);
    controls.push_back({{"name", c.name}, {"kind", ui::KindName(c.kind)}, {"rect", {x, y, w, h}}});
  }
  std::string now = controls.dump();
  if (last_ && *last_ == now) return std::nullopt;
  last_ = now;
  nlohmann::ordered_json line;
  line["event"] = "controls";
  line["frame"] = engine.time().frameCount();
  line["time"] = ShortestFloatDouble(engine.time().time());
  line["controls"] = std::move(controls);
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace crux::app
