#pragma once
// A game run with no window and no audio device, as fast as the machine allows: the same game
// systems as a window has, a fixed screen for the interface, frames of one fixed duration.
// Headless sessions, replays and the autopilot run the game through it.

#include <memory>

namespace crux {

class Engine;

struct HeadlessRunDef {
  float frameTime = 0;  // seconds of every frame; 0 follows 1 / the target frame rate
  float screenWidth = 540.0f;
  float screenHeight = 960.0f;
};

class HeadlessRun {
 public:
  virtual ~HeadlessRun() = default;
  virtual Engine& engine() = 0;
  virtual void RunFrame() = 0;
};

std::unique_ptr<HeadlessRun> StartHeadlessRun(const HeadlessRunDef& def);

}  // namespace crux
