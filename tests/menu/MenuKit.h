#pragma once
// The real main menu scene, headless: the game's scenes registered as the program registers
// them, a fixed wall clock, a temporary data directory, and presses of controls by name.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TempDataDir.h"
#include "common/DateTime.h"
#include "common/Random.h"
#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "locale/Locale.h"
#include "menu/MainMenu.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "progress/XML.h"
#include "scenes/Scenes.h"

namespace crux::testing {

inline constexpr DateTime kMenuNow{2026, 12, 24, 12, 0, 0};

// A small window with the game's systems and scenes, for what only real rendering shows; none
// where no OpenGL ES 3.0 context can be made. Locale is reset for the scene's first load.
inline std::unique_ptr<engine::WindowHost> MenuWindowHost() {
  Locale::ResetForTests();
  auto host = engine::WindowHost::Create({.width = 64, .height = 64, .resizable = false, .vsync = false});
  if (!host) return host;
  engine::InstallGameSystems(*host, {.audioDevice = false, .gamepads = false});
  RegisterGameScenes(host->engine().scenes());
  host->SetFrameTime(1.0f / 30);
  return host;
}

class MenuRun {
 public:
  // `prepare` writes the record before the menu loads it (the progress file of the data dir),
  // `preferences` the preference store; `install` adds engine systems beside the game's (the
  // desktop's advert stand-in).
  explicit MenuRun(const std::function<void(RocksXML&)>& prepare = {}, const std::function<void()>& preferences = {},
                   const std::function<void(Engine&)>& install = {}) {
    if (preferences) preferences();
    Locale::ResetForTests();
    Input::ResetVirtualAxes();
    Input::ResetActions();
    Random::Seed(5);
    previousClock_ = SetWallClock([this] { return now; });
    if (prepare) {
      XML xml;
      xml.Load();
      prepare(xml.rocksxml);
      xml.Save();
    }
    engine::InstallGameSystems(host.engine(), {.audioDevice = false});
    if (install) install(host.engine());
    RegisterGameScenes(host.engine().scenes());
    host.engine().scenes().LoadScene(kMainMenuScene);
    host.RunFrame();
  }
  ~MenuRun() {
    host.engine().scenes().UnloadAll();
    SetWallClock(previousClock_);
    Locale::ResetForTests();
    Input::ResetActions();
  }

  Engine& engine() { return host.engine(); }
  MainMenu& menu() {
    auto menus = engine().FindObjectsOfType<MainMenu>(false);
    if (menus.empty()) throw std::logic_error("no main menu running");
    return *menus.front();
  }
  XML& xml() { return *menu().xml; }
  RocksXML& record() { return xml().rocksxml; }

  // The first active object of that name, in the running scene or the kept ones.
  GameObject* Find(std::string_view name) {
    std::vector<GameObject*> found = All(name);
    return found.empty() ? nullptr : found.front();
  }
  std::vector<GameObject*> All(std::string_view name) {
    std::vector<GameObject*> out;
    for (Component* c : engine().FindObjectsOfType<Component>(false))
      if (c->gameObject().name() == name && c->gameObject().activeInHierarchy() &&
          (out.empty() || out.back() != &c->gameObject()))
        out.push_back(&c->gameObject());
    return out;
  }
  bool Shown(std::string_view name) { return Find(name) != nullptr; }
  // Presses the button of that name (under `under` when given), as a click would; false when
  // none is shown.
  bool Press(std::string_view name, GameObject* under = nullptr) {
    for (ui::Button* b : engine().FindObjectsOfType<ui::Button>(false)) {
      GameObject& o = b->gameObject();
      if (o.name() != name || !o.activeInHierarchy()) continue;
      if (under && !IsUnder(o, *under)) continue;
      b->onClick.Invoke();
      return true;
    }
    return false;
  }
  static bool IsUnder(const GameObject& o, const GameObject& parent) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
      if (&t->gameObject() == &parent) return true;
    return false;
  }
  // The card of climber or rock `id` in an open roster.
  GameObject* Card(std::string_view prefix, int id) { return Find(std::string(prefix) + std::to_string(id)); }

  void Frames(int n) { host.RunFrames(n); }

  TempDataDir dir;
  engine::HeadlessHost host;
  DateTime now = kMenuNow;

 private:
  WallClock previousClock_;
};

}  // namespace crux::testing
