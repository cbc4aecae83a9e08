#pragma once
// The engine core one game run lives in: the clock, the scenes, the engine systems and the main
// thread's hand-over queue, plus the lookups and object operations that reach across scenes.
// Components reach it through Component::engine(). A host (engine/host) drives its frames; tests
// make one engine per test, so no state is shared between runs.

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace crux {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  const SceneManager& scenes() const { return scenes_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *owned;
    AddSystem(std::unique_ptr<EngineSystem>(std::move(owned)));
    return result;
  }
  void AddSystem(std::unique_ptr<EngineSystem> system);
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

  // Lookups over the running scene, then the objects kept across loads. Active objects only.
  GameObject* FindWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;
  // The active object tagged "MainCamera", preferring the running scene.
  GameObject* mainCamera() const;
  // Every component of type T in the running scene and the kept objects, inactive ones included.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = true) const {
    std::vector<T*> out;
    if (Scene* s = scenes_.activeScene()) s->AppendObjectsOfType(out, includeInactive);
    scenes_.persistentScene().AppendObjectsOfType(out, includeInactive);
    return out;
  }

  // A new object in the running scene (a programming error when none runs).
  GameObject& CreateObject(ObjectDef def);
  // Copies a template object with its children and components under `parent` (nullptr: at the
  // top of the template's scene), keeping the template's local position, rotation and scale.
  // Refs inside the copy that pointed into the template point at the matching part of the copy;
  // Refs to anything else are kept. The copy's name gets "(Clone)" appended. A copy that is
  // active in a running scene is created at once and starts in the next start step.
  GameObject& Instantiate(const GameObject& templ, Transform* parent = nullptr);
  // Immediate (see GameObject.h). Destroying something already destroyed does nothing.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Moves the object (taken off its parent, keeping its place in the world) with its children to
  // the scene that is never unloaded.
  void DontDestroyOnLoad(GameObject& object);

  // Asks the host to stop after the current frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Frame loop bookkeeping for the timed waits.
  std::uint64_t NextWaitTicket() { return ++waitTickets_; }

 private:
  Time time_;
  MainThreadQueue mainThread_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  SceneManager scenes_;  // after the systems: it tells them about unloads while it goes
  std::uint64_t waitTickets_ = 0;
  bool quitRequested_ = false;
};

}  // namespace crux
