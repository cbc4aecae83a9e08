#pragma once
// A scene: the objects it owns, in creation order. Builders fill a scene that is not running yet
// (no hooks run); once activated it runs, and its components are created in one pass (every
// Awake of the scene before any OnEnable and before any Start).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Math.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "platform/GameObject.h"

namespace crux {

class Engine;

// What a new object starts with. Position, rotation and scale are local to the parent.
struct ObjectDef {
  std::string name;
  std::string tag;
  int layer = 0;
  bool active = true;
  Transform* parent = nullptr;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
};

class Scene {
 public:
  enum class State { Building, Running, Unloaded };

  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  State state() const { return state_; }
  bool isRunning() const { return state_ == State::Running; }

  // The parent, if any, must belong to this scene.
  GameObject& CreateObject(ObjectDef def);
  GameObject& CreateObject(std::string name, Transform* parent = nullptr) {
    return CreateObject(ObjectDef{.name = std::move(name), .parent = parent});
  }

  // The first object in creation order that is active in the hierarchy and has the tag/name.
  GameObject* FindWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;
  // Every component of type T (or derived) in creation order; inactive objects included unless
  // asked otherwise.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = true) const {
    std::vector<T*> out;
    AppendObjectsOfType(out, includeInactive);
    return out;
  }
  template <class T>
  void AppendObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& o : objects_) {
      if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->template GetComponents<T>()) out.push_back(t);
    }
  }
  // Goes up whenever any scene gains or loses an object or component, objects move between
  // scenes or another scene becomes the running one. Lists of what the scenes hold are kept
  // against it rather than gathered afresh every frame.
  static std::uint64_t ContentsVersion();
  static void ContentsChanged();

  // For a builder: more of this scene's building, for a later frame boundary while its load is
  // held back (a step a boundary, so that the running scene goes on drawing and its loading
  // screen can show how far the building has got), else before it activates. Steps run in the
  // order given; on a scene already running a step runs at once.
  void BuildLater(std::function<void(Scene&)> step);

  std::vector<GameObject*> rootObjects() const;
  // Objects not destroyed, children included.
  std::vector<GameObject*> objects() const;
  std::size_t objectCount() const;

 private:
  friend class ObjectLife;
  friend class SceneManager;
  Scene(Engine& engine, std::string name);

  Engine* engine_;
  std::string name_;
  State state_ = State::Building;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::deque<std::function<void(Scene&)>> laterSteps_;
};

}  // namespace crux
