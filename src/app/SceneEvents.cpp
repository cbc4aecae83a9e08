/*
 * Turns a change of active scene into one JSON line, with the caller's string as the only memory
 * between calls.
 */
#include "app/SceneEvents.h"

#include <nlohmann/json.hpp>

#include "common/NumberText.h"
#include "platform/Engine.h"

namespace crux::app {

std::optional<std::string> SceneChangeLine(Engine& engine, std::string& last) {
  const Scene* scene = engine.scenes().activeScene();
  // Scenes are compared by name, so reloading the same one gives no line.
  if (!scene || scene->name() == last) return std::nullopt;
  last = scene->name();
  nlohmann::ordered_json j;
  j["event"] = "scene";
  j["frame"] = engine.time().frameCount();
  j["time"] = ShortestFloatDouble(engine.time().time());
  j["name"] = last;
  return j.dump();
}

}  // namespace crux::app
