#pragma once
// The one place that decides which engine systems a game run has, and in which order: every
// host (window, offscreen screenshot, headless runs and tests of whole scenes) goes through it,
// so a scene behaves the same wherever it runs.
//
// Order matters: physics before particles (particles ray-cast the world the last step left),
// audio after both (sounds started by contacts play in the same frame), then input (keys become
// actions before any component runs, gamepads queue their pointers into the interface), the
// interface last among the frame-begin systems so pointer events see this frame's layout.

#include "common/Vec3.h"

namespace crux {
class Engine;
}

namespace crux::engine {

class WindowHost;

struct GameSystemsDef {
  // Headless runs mix audio by game time without a device, so they repeat exactly.
  bool audioDevice = true;
  // The screen the interface lays out for when no window tells it (headless), in pixels.
  float screenWidth = 540.0f;
  float screenHeight = 960.0f;
  // Windowed runs open SDL's gamepads and give the keyboard its stick keys; off where neither
  // may steer (screenshots, the autopilot).
  bool gamepads = true;
};

// Physics, particles, audio and the interface (with a fixed screen size) on a bare engine.
void InstallGameSystems(Engine& engine, const GameSystemsDef& def = {});
// The same in a window: the interface follows the window, takes its touches and mouse and hears
// its focus; keys and gamepads reach the input system.
void InstallGameSystems(WindowHost& host, const GameSystemsDef& def = {});

}  // namespace crux::engine
