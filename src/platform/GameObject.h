#pragma once
// A scene object: name, tag, layer, active flag, its Transform and its components. Its scene owns
// it and it owns its components; everything else holds it through Ref<GameObject> or for the
// moment of a call.
//
// Lifetime rules (the same for every way an object or component comes and goes):
// - A component is created (Awake) when its object is first active in the hierarchy of a running
//   scene, whether or not the component is enabled. Components that come alive together (a scene
//   being activated, an object subtree switched on, a copied template) are all created before any
//   of them gets OnEnable.
// - OnEnable runs whenever a created component becomes enabled and active in the hierarchy,
//   OnDisable whenever it stops being so, and before it is destroyed.
// - Start runs once, in the frame's start step, before the component's first Update.
// - Switching an object (or a parent) off ends its components' coroutines; switching a component
//   off does not.
// - Destroy is immediate: OnDisable, OnDestroy, its timed waits end, Refs read as gone, lookups
//   stop finding it. The memory is released at the end of the frame, so code still running on a
//   destroyed thing (an Update that destroys its own object) stays safe.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/Transform.h"

namespace crux {

class Component;
class Scene;
class Collider;
struct Collision;

class GameObject final : public Object {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Empty means untagged.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return !tag.empty() && tag_ == tag; }
  // Physics layer 0..31; anything else is a programming error.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  // True from the moment Destroy is called on it (or on a parent).
  bool destroyed() const { return destroyed_; }

  // Adds a component built from args. On an object active in a running scene it is created
  // (Awake, OnEnable) before this returns and starts in the next start step.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *owned;
    Attach(std::move(owned), /*wake=*/true);
    return result;
  }
  // The first component of type T (or derived) that is not destroyed, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = Cast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = Cast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first from this object; skips inactive objects unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each parent.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
  }
  // Every component, destroyed ones left out.
  std::vector<Component*> components() const;

  // Called by engine systems (physics, particles, renderer) to deliver their notices to every
  // created, not destroyed component of this object while the object is active in the hierarchy.
  // Disabled components hear them too, so that a notice may switch a component back on.
  void SendCollisionEnter(const Collision& collision);
  void SendCollisionExit(const Collision& collision);
  void SendTriggerEnter(Collider& other);
  void SendTriggerExit(Collider& other);
  void SendJointBreak(float breakForce);
  void SendParticleCollision(GameObject& other);
  // Only enabled components hear this one: a disabled filter draws nothing.
  void SendPostRender();

 private:
  friend class Scene;
  friend class ObjectLife;
  GameObject(Scene& scene, std::string name);

  template <class T>
  static T* Cast(Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().template CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component, bool wake);

  Scene* scene_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool keepAcrossLoads_ = false;  // asked for by a builder; moved when its scene starts
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace crux

// Components come with objects: whoever includes one header gets both.
#include "platform/Component.h"
