/*
 * Adds the engine systems of a game run in one fixed order, for a bare engine or for a window.
 * Both overloads share the simulation part and differ in input and interface. The window overload
 * also wraps the host's two callbacks, so events reach the input system first and then whatever
 * handler was set before.
 */
#include "engine/host/GameSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/host/WindowHost.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WindowUI.h"
#include "platform/Engine.h"

namespace crux::engine {
namespace {

void InstallSimulation(Engine& engine, const GameSystemsDef& def) {
  engine.AddSystem<PhysicsSystem>();
  engine.AddSystem<ParticleSystems>();
  engine.AddSystem<audio::AudioSystem>(
      audio::AudioSystemDef{.backend = def.audioDevice ? audio::Backend::Device : audio::Backend::Manual});
}

}  // namespace

// The input system keeps its default definition here: def.gamepads is not read.
void InstallGameSystems(Engine& engine, const GameSystemsDef& def) {
  InstallSimulation(engine, def);
  engine.AddSystem<InputSystem>();
  engine.AddSystem<ui::UISystem>(ui::Vec2{def.screenWidth, def.screenHeight});
}

void InstallGameSystems(WindowHost& host, const GameSystemsDef& def) {
  InstallSimulation(host.engine(), def);
  auto& input = host.engine().AddSystem<InputSystem>(InputSystemDef{.gamepads = def.gamepads, .keyboardStick = def.gamepads});
  ui::InstallUI(host);
  auto previousInput = std::move(host.onInput);
  // The lambda holds the input system by reference, so the callback must not be called once the
  // engine has destroyed that system.
  host.onInput = [&input, previousInput](const SDL_Event& event) {
    input.HandleEvent(event);
    if (previousInput) previousInput(event);
  };
  auto previousFocus = std::move(host.onFocusChanged);
  host.onFocusChanged = [&input, previousFocus](bool focused) {
    // Only a loss matters to the input system; the earlier handler hears both changes.
    if (!focused) input.FocusLost();
    if (previousFocus) previousFocus(focused);
  };
}

}  // namespace crux::engine
