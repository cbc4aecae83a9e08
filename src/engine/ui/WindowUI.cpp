/*
 * Wires a window host to the interface: it wraps the host's input and focus handlers in new ones
 * that do the interface's work and then call the handler that was there before. Pointer events are
 * only queued here; UISystem feeds them to its router when the next frame begins.
 */
#include "engine/ui/WindowUI.h"

#include <memory>

#include "engine/ui/SdlPointer.h"

namespace crux::ui {

namespace {

Vec2 AsVec2(gfx::TextureSize size) { return {static_cast<float>(size.width), static_cast<float>(size.height)}; }

}  // namespace

UISystem& InstallUI(engine::WindowHost& host) {
  engine::gfx::Window& window = host.window();
  UISystem& system = host.engine().AddSystem<UISystem>(AsVec2(window.DrawableSize()));
  auto sdl = std::make_shared<SdlPointer>();

  auto previousInput = std::move(host.onInput);
  // Holds the window and the system by reference, so both must outlive the handler.
  host.onInput = [&window, &system, sdl, previousInput](const SDL_Event& event) {
    // Sizes read per event: the window may have been resized or put in fullscreen since.
    sdl->SetSizes(AsVec2(window.WindowSize()), AsVec2(window.DrawableSize()));
    if (auto input = sdl->Translate(event)) system.QueuePointer(*input);
    if (previousInput) previousInput(event);
  };

  auto previousFocus = std::move(host.onFocusChanged);
  host.onFocusChanged = [&system, previousFocus](bool focused) {
    if (!focused) system.router().CancelAll();
    if (previousFocus) previousFocus(focused);
  };
  return system;
}

}  // namespace crux::ui
