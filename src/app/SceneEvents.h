#pragma once
// The `--events` line of a scene change, so that an outside driver walking the game by control
// names knows which screen it is on:
//   {"event":"scene","frame":31,"time":1.0,"name":"Rock1"}

#include <optional>
#include <string>

namespace crux {
class Engine;
}

namespace crux::app {

// The line when the running scene is another than `last` (which then follows it), else nothing.
std::optional<std::string> SceneChangeLine(Engine& engine, std::string& last);

}  // namespace crux::app
