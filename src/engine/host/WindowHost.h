#pragma once
// The main loop with a window: the same frames as the headless host, with the window's events
// pumped before each frame, the renderer drawing it and the picture presented after it. With
// SDL_VIDEODRIVER=offscreen the window is an off-screen surface and everything else is the same.

#include <functional>
#include <memory>

#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/GlGraphics.h"
#include "engine/gfx/SceneScale.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Window.h"
#include "platform/Engine.h"

union SDL_Event;

namespace crux::engine {

class WindowHost {
 public:
  // None, with a log line, when no window or context can be had.
  static std::unique_ptr<WindowHost> Create(const gfx::WindowDef& def = {});
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Engine& engine() { return engine_; }
  gfx::Window& window() { return *window_; }
  gfx::GlGraphics& graphics() { return *graphics_; }
  // None when the font could not be opened: the game then runs without text.
  gfx::FontAtlas* text() { return text_.get(); }

  // Told when the window gains (true) or loses (false) the focus: the game pauses on a loss.
  std::function<void(bool focused)> onFocusChanged;
  // Input events the window does not handle itself (keys, mouse, touch, gamepads).
  std::function<void(const SDL_Event&)> onInput;

  // Fixed frame durations (replays, screenshots); 0, the default, measures real time.
  void SetFrameTime(float seconds) { frameTime_ = seconds > 0 ? seconds : 0; }

  // One frame: events, the frame loop, the picture presented unless `present` is false (the
  // frame then stays in the back buffer to be read).
  void RunFrame(bool present = true);
  // Until the game quits or the window is closed, or maxFrames (0: no limit); frames run.
  int Run(int maxFrames = 0);
  // What the scenes show now, drawn and presented without a frame: no time passes, no
  // component runs, no event is read (a start's loading screen between steps of its building).
  void DrawStill();

 private:
  WindowHost() = default;
  Engine engine_;  // first: the systems it owns draw through what follows
  std::unique_ptr<gfx::Window> window_;
  std::unique_ptr<gfx::GlGraphics> graphics_;
  std::unique_ptr<gfx::FontAtlas> text_;
  float frameTime_ = 0;
  std::uint64_t lastTicks_ = 0;
  gfx::SceneScale sceneScale_;  // real-time frames only: fixed ones make the same picture each run
};

}  // namespace crux::engine
