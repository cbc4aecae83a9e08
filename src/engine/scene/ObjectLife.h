#pragma once
// The engine's side of object and component lifetimes: the moments hooks run, destruction,
// coroutine scheduling and the release of memory. Only the engine core includes this.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace crux {

class Engine;

class ObjectLife {
 public:
  // Clears the thing's anchor so every Ref to it reads as gone.
  static void Kill(Object& o) { o.anchor_->target = nullptr; }

  // Brings each component to the state its object and scene call for: OnDisable for those that
  // should no longer run (coroutines end with the object's activity), then Awake for those due,
  // then OnEnable. Every check is made again right before each call, since hooks change things.
  static void Refresh(const std::vector<Component*>& components);
  static void RefreshSubtree(GameObject& root);
  // The object and its descendants, parents before children.
  static void Subtree(GameObject& root, std::vector<GameObject*>& out);
  static void ComponentsOf(const std::vector<GameObject*>& objects, std::vector<Component*>& out);
  static void AllComponents(const Scene& scene, std::vector<Component*>& out);

  // Every OnDisable due, then every OnDestroy; coroutines end, Refs read as gone.
  static void DisableThenDestroy(const std::vector<Component*>& components);
  static void DestroyObject(GameObject& object);
  static void DestroyComponent(Component& component);
  static void EndCoroutines(Component& component);
  static void EndCoroutine(detail::Routine& routine);

  // Scene running state.
  static void SetRunning(Scene& scene);
  // Ends coroutines, OnDisable pass, OnDestroy pass, kills every anchor. The scene keeps its
  // objects' memory until it is deleted.
  static void Unload(Scene& scene);
  // Releases destroyed objects and components, and ended coroutines.
  static void Collect(Scene& scene);
  // Moves the object (a root) and its subtree into `to`.
  static void MoveToScene(GameObject& root, Scene& to);
  static void MarkKeptAcrossLoads(GameObject& root) { root.keepAcrossLoads_ = true; }
  // Moves the objects a builder asked to keep into `to`; returns them.
  static std::vector<GameObject*> MoveKeptObjects(Scene& from, Scene& to);
  static std::vector<std::unique_ptr<GameObject>>& Objects(Scene& s) { return s.objects_; }

  // Frame steps over the running scenes.
  static void RunStarts(Engine& engine);
  static void RunUpdates(Engine& engine);
  enum class WaitStep { Timed, EndOfFrame };
  static void ResumeWaits(Engine& engine, WaitStep step);
  // Runs a routine's innermost step until it waits again or ends; rethrows what escaped it.
  static void Resume(detail::Routine& routine);

  static Component* CloneComponent(const Component& c, GameObject& into);

 private:
  static bool ShouldBeAwake(const Component& c);
  static bool ShouldBeEnabled(const Component& c) { return c.awoken_ && c.enabled_ && ShouldBeAwake(c); }
  static const std::vector<Component*>& LiveComponents(Engine& engine);
};

}  // namespace crux
