#pragma once
// The game's window and its OpenGL ES 3.0 context. The same code runs on a desktop and with
// SDL_VIDEODRIVER=offscreen (EGL on Mesa), where the "window" is an off-screen surface.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Texture.h"

union SDL_Event;
struct SDL_Window;

namespace crux::engine::gfx {

struct WindowDef {
  std::string title = "Crux";
  int width = 540;  // portrait, in window units (points on high-DPI screens)
  int height = 960;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
};

enum class WindowEventKind { Quit, FocusLost, FocusGained, Resized };

struct WindowEvent {
  WindowEventKind kind;
  int width = 0, height = 0;  // drawable size, for Resized
};

class Window {
 public:
  // None, with a log line saying why, when no window or no ES 3.0 context can be made.
  static std::unique_ptr<Window> Create(const WindowDef& def = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes every pending event. Quit, focus and size changes come back as window events, F11
  // toggles fullscreen here; everything else (input) goes to `other` when given.
  std::vector<WindowEvent> Pump(const std::function<void(const SDL_Event&)>& other = {});
  // Ends a frame: the picture presented unless `present` is false (it then stays in the back
  // buffer to be read), and at most two frames left in flight. Some drivers never make the swap
  // wait (the offscreen one with a slow software rasterizer): without the bound, frames queue up
  // faster than they are drawn and memory grows with every one.
  void EndFrame(bool present = true);
  // Draws go to this window's GL context from now on; needed again after another window (with
  // a context of its own) was made or closed on this thread.
  void MakeCurrent();

  crux::gfx::TextureSize DrawableSize() const;  // pixels
  crux::gfx::TextureSize WindowSize() const;    // window units
  void SetFullscreen(bool on);
  bool IsFullscreen() const;
  bool HasFocus() const { return focused_; }
  bool IsOffscreen() const { return offscreen_; }
  SDL_Window* Native() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool focused_ = true;
  bool offscreen_ = false;
  // One fence per frame still in flight, the oldest first; GLsync handles.
  void* fences_[2] = {nullptr, nullptr};
};

}  // namespace crux::engine::gfx
