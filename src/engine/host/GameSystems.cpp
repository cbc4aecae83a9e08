#include "engine/host/GameSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/host/WindowHost.h"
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

void InstallGameSystems(Engine& engine, const GameSystemsDef& def) {
  InstallSimulation(engine, def);
  engine.AddSystem<ui::UISystem>(ui::Vec2{def.screenWidth, def.screenHeight});
}

void InstallGameSystems(WindowHost& host, const GameSystemsDef& def) {
  InstallSimulation(host.engine(), def);
  ui::InstallUI(host);
}

}  // namespace crux::engine
