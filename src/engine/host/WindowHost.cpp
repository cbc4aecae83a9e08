#include "engine/host/WindowHost.h"

#include <SDL.h>

#include <algorithm>

#include "engine/host/FrameLoop.h"
#include "engine/host/HeapTrim.h"
#include "engine/ui/UISystem.h"
#include "platform/Log.h"

namespace crux::engine {

std::unique_ptr<WindowHost> WindowHost::Create(const gfx::WindowDef& def) {
  std::unique_ptr<WindowHost> host(new WindowHost());
  host->window_ = gfx::Window::Create(def);
  if (!host->window_) return nullptr;
  host->graphics_ = std::make_unique<gfx::GlGraphics>(host->window_.get());
  host->text_ = gfx::FontAtlas::Create(*host->graphics_);
  if (!host->text_) log::Warning("no font: the game runs without text");
  host->engine_.AddSystem<gfx::RenderSystem>(*host->graphics_, host->text_.get());
  host->engine_.AddSystem<HeapTrim>();
  return host;
}

WindowHost::~WindowHost() {
  // The scenes go while the renderer and its context still exist: their components may hold
  // textures and meshes.
  engine_.scenes().UnloadAll();
}

void WindowHost::RunFrame(bool present) {
  for (const gfx::WindowEvent& e : window_->Pump(onInput)) {
    switch (e.kind) {
      case gfx::WindowEventKind::Quit:
        engine_.Quit();
        break;
      case gfx::WindowEventKind::FocusLost:
      case gfx::WindowEventKind::FocusGained:
        if (onFocusChanged) onFocusChanged(e.kind == gfx::WindowEventKind::FocusGained);
        break;
      case gfx::WindowEventKind::Resized:
        break;  // the renderer reads the size every frame
    }
  }
  if (engine_.time().screenNeverSleeps())
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();

  float seconds = frameTime_;
  std::uint64_t now = SDL_GetTicks64();
  if (seconds <= 0) {
    // Real time, but a stall (a dragged window, a debugger) counts as one slow frame at most.
    seconds = lastTicks_ ? std::clamp(static_cast<float>(now - lastTicks_) / 1000.0f, 0.001f, 0.1f)
                         : engine_.time().targetFrameTime();
  }
  lastTicks_ = now;
  engine::RunFrame(engine_, seconds);
  window_->EndFrame(present);

  // Pace to the target frame rate when vsync does not (or is faster).
  if (frameTime_ <= 0) {
    float target = engine_.time().targetFrameTime();
    float spent = static_cast<float>(SDL_GetTicks64() - now) / 1000.0f;
    if (auto* renderer = engine_.GetSystem<gfx::RenderSystem>()) {
      sceneScale_.Observe(spent, window_->DrawableSize().height);
      renderer->SetSceneScale(sceneScale_.scale());
    }
    if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0f));
  }
}

void WindowHost::DrawStill() {
  if (auto* ui = engine_.GetSystem<ui::UISystem>()) ui->OnFrameBegin();
  if (auto* renderer = engine_.GetSystem<gfx::RenderSystem>()) renderer->Render();
  window_->EndFrame(true);
}

int WindowHost::Run(int maxFrames) {
  int frames = 0;
  while (!engine_.quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
    RunFrame();
    ++frames;
  }
  return frames;
}

}  // namespace crux::engine
