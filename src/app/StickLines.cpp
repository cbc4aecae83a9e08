/*
 * Turns the climb's observed stick into one JSON line, and remembers the last place reported so
 * that a call with nothing new to say returns none.
 */
#include "app/StickLines.h"

#include <nlohmann/json.hpp>

#include "common/NumberText.h"
#include "platform/Engine.h"
#include "session/Autopilot.h"

namespace crux::app {

std::optional<std::string> StickLines::Next(Engine& engine) {
  const ClimbView view = ObserveClimb(engine);
  if (!view.ready) return std::nullopt;
  const Place now{view.stickX, view.stickY, view.stickRange, view.screenWidth, view.screenHeight};
  // Frame and time are not part of the comparison, so time passing alone prints nothing.
  if (printed_ && *printed_ == now) return std::nullopt;
  printed_ = now;
  nlohmann::ordered_json j;
  j["event"] = "stick";
  j["frame"] = engine.time().frameCount();
  j["time"] = ShortestFloatDouble(engine.time().time());
  j["x"] = ShortestFloatDouble(now.x);
  j["y"] = ShortestFloatDouble(now.y);
  j["range"] = ShortestFloatDouble(now.range);
  j["screen"] = {ShortestFloatDouble(now.width), ShortestFloatDouble(now.height)};
  return j.dump();
}

}  // namespace crux::app
