#include "engine/gfx/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define CRUX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRUX_LEAK_CHECKED 1
#endif
#endif

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif
#ifdef CRUX_LEAK_CHECKED
#include <link.h>

#include <string>
#include <vector>
#endif

namespace crux::engine::gfx {
namespace {

// Under LeakSanitizer only. When the video subsystem closes, the GL vendor library unloads
// Mesa's EGL and its driver, and what they still held at that moment looks unreachable from a
// module that is gone: reported as leaks of an "<unknown module>" that no suppression can
// name. Keeping every library loaded at context creation resident leaves that memory reachable
// and any real leak in them named by module (tests/lsan.supp).
void KeepDriverLibrariesLoaded() {
#ifdef CRUX_LEAK_CHECKED
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  // Outside the iteration, which holds the loader's lock: a no-load open only raises the flag.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// libepoxy asks, for every GL function it resolves, whether the current context is GLX, by a
// no-load open of the GLX library that it keeps only once it succeeds. On an EGL-only run that
// library is never loaded, so each of the few hundred first calls of a start searched the
// loader's paths twice and mapped and unmapped its cache: 440 mappings, tens of milliseconds
// of a cold start. Loaded once, the probe is answered from the loaded list and GLX's own
// "no current context" sends epoxy on to EGL as before. Without the library nothing changes.
// Not under LeakSanitizer: with the GLX library loaded, its tracer crashes at the exit of some
// programs that draw; a sanitized build's start is not what is timed.
void LetEpoxyFindGlxOnce() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(CRUX_LEAK_CHECKED)
  static void* const glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
  (void)glx;
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDef& def) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Warning(std::string("no video: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  const char* driver = SDL_GetCurrentVideoDriver();
  w->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;

  // The phone's API on the desktop too: an ES 3.0 context, whatever the driver offers beyond.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ =
      SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
  if (!w->window_) {
    log::Warning(std::string("cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  LetEpoxyFindGlxOnce();
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    log::Warning(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  KeepDriverLibrariesLoaded();
  if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
    log::Warning("the context is not OpenGL ES 3.0 or later");
    return nullptr;
  }
  if (def.vsync && SDL_GL_SetSwapInterval(1) != 0 && !w->offscreen_)
    log::Info(std::string("no vsync: ") + SDL_GetError());
  if (!def.vsync) SDL_GL_SetSwapInterval(0);
  log::Info(std::string("graphics: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (w->offscreen_ ? " (offscreen)" : ""));
  return w;
}

Window::~Window() {
  if (context_) {
    MakeCurrent();
    for (void* fence : fences_)
      if (fence) glDeleteSync(static_cast<GLsync>(fence));
  }
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<WindowEvent> Window::Pump(const std::function<void(const SDL_Event&)>& other) {
  std::vector<WindowEvent> events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events.push_back({WindowEventKind::Quit});
        continue;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
          focused_ = false;
          events.push_back({WindowEventKind::FocusLost});
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
          focused_ = true;
          events.push_back({WindowEventKind::FocusGained});
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          auto size = DrawableSize();
          events.push_back({WindowEventKind::Resized, size.width, size.height});
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          SetFullscreen(!IsFullscreen());
          continue;
        }
        break;
      default:
        break;
    }
    if (other) other(e);
  }
  return events;
}

void Window::EndFrame(bool present) {
  if (present) SDL_GL_SwapWindow(window_);
  // The frame two back must be drawn before this one is queued behind it; offscreen, where no
  // display shows the frames and each one waiting holds its whole binned scene, the frame before.
  // A lost or hung device does not hang the game: after a second the wait gives up and the frame
  // goes on.
  const auto drawn = [](void*& fence) {
    if (GLsync sync = static_cast<GLsync>(fence)) {
      glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
      glDeleteSync(sync);
    }
    fence = nullptr;
  };
  drawn(fences_[0]);
  if (offscreen_) drawn(fences_[1]);
  fences_[0] = fences_[1];
  fences_[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::MakeCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

crux::gfx::TextureSize Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

crux::gfx::TextureSize Window::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::Warning(std::string("cannot change fullscreen: ") + SDL_GetError());
  else
    log::Info(on ? "fullscreen" : "windowed");
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

}  // namespace crux::engine::gfx
