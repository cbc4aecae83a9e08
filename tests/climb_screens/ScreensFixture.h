#pragma once
// The climb screens on the real climb scene, built headless: rock, climber, HUD, panels and the
// share camera, in a temporary data directory. Preferences set by `prefs` are in place before the
// scene is built, as a player's stored settings would be.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "ads/Ads.h"
#include "climb_screens/UI.h"
#include "climber/ClimbEvents.h"
#include "climber/Loader.h"
#include "climber/PlayerController.h"
#include "common/Random.h"
#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "progress/XML.h"
#include "climb/ClimbScene.h"
#include "climb/LateSounds.h"

namespace crux::testing {

struct Screens {
  TempDataDir dir;
  engine::HeadlessHost host;
  ClimbEventRecorder events;
  ClimbScene built;

  explicit Screens(int rockId = 0, const std::function<void()>& prefs = [] { Preferences::SetInt(kTutorialKey, 1); },
                   const std::function<void(Engine&)>& systems = {}) {
    Input::ResetVirtualAxes();
    Input::ResetActions();
    Random::Seed(3);
    if (prefs) prefs();
    engine::InstallGameSystems(host.engine(), {.audioDevice = false});
    if (systems) systems(host.engine());
    host.engine().AddSystem<ClimbLog>().Attach(events);
    host.engine().scenes().Register("Climb", [this, rockId](Scene& s) { built = BuildClimbScene(s, rockId); });
    host.engine().scenes().LoadScene("Climb");
    host.RunFrame();
  }
  ~Screens() {
    Input::ResetVirtualAxes();
    Input::ResetActions();
  }

  Engine& engine() { return host.engine(); }
  UI& ui() { return *built.ui; }
  // The clips come some frames after the first (LateSounds); frames, not time, until they have.
  bool SoundsArrived() {
    const std::vector<LateSounds*> late = engine().scenes().activeScene()->FindObjectsOfType<LateSounds>();
    for (int frame = 0; frame < 100000 && !late.empty() && !late[0]->handedOut(); ++frame) host.RunFrame();
    return !late.empty() && late[0]->handedOut();
  }
  PlayerController& player() { return *built.player; }
  Rocks& rock() { return built.xml->rocksxml.rocks[static_cast<std::size_t>(built.loader->rockID)]; }
  int coins() const { return built.xml->rocksxml.coins; }
  float timeScale() { return engine().time().timeScale(); }
  Ads& ads() { return *ui().ads(); }
  // The climber's run as the end screen reads it.
  void Climbed(float height, float seconds) {
    player().maxHeight = height;
    player().curHeight = height;
    player().playTime = seconds;
  }
  // The progress file as the next scene would read it.
  RocksXML Saved() {
    XML fresh;
    fresh.Load();
    return fresh.rocksxml;
  }
  bool Up(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }
};

}  // namespace crux::testing
