#pragma once
// A behaviour attached to a scene object. Game components derive from Behaviour<Self> and
// override only the hooks they need; every hook does nothing by default. When each hook runs:
// see GameObject.h (lifetime) and engine/host/FrameLoop.h (order within a frame).
//
//   class Rotate : public Behaviour<Rotate> {
//    public:
//     Ref<Transform> target;                      // set by the scene builder
//     void VisitRefs(RefVisitor& v) override { v(target); }
//    protected:
//     void Update() override { ... time().deltaTime() ... }
//   };
//
// Fields are plain members set by the scene builder; references to other components or objects
// are Ref<T>. A component that is copied with a template (Engine::Instantiate) is copied with its
// copy constructor (Behaviour<Self> supplies Clone) and then has the Refs it lists in VisitRefs
// pointed into the copy where they pointed into the template. A component that cannot be copied
// leaves Clone alone; copying a template holding it is then a programming error.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace crux {

class Engine;
class Time;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }
  // The component's own switch; Update runs only while it is on and the object is active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return onEnabled_; }
  bool destroyed() const { return destroyed_; }

  Engine& engine() const;
  Time& time() const;

  template <class T>
  T* GetComponent() const {
    return owner_->template GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return owner_->template GetComponentInChildren<T>(includeInactive);
  }

  // Runs the task at once up to its first wait and keeps it. Refused (a log line and an empty
  // handle) on a component that is destroyed, or whose object is not active in a running scene.
  CoroutineHandle StartCoroutine(Task task);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  // Coroutines started by this component that have not ended.
  std::size_t coroutineCount() const;

  virtual std::unique_ptr<Component> Clone() const;
  // Lists every Ref field: v(a, b, c); vectors of Refs may be passed too.
  virtual void VisitRefs(RefVisitor& /*v*/) {}

 protected:
  Component() = default;
  // A copy takes the fields and the enabled switch, not the lifetime state or the coroutines.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

  // Creation; once.
  virtual void Awake() {}
  // First frame; once, before the first Update.
  virtual void Start() {}
  // Every frame while enabled and active.
  virtual void Update() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics notices, between frames.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnJointBreak(float /*breakForce*/) {}
  // Particles struck something: on the struck object `other` is the emitter's object, on the
  // emitter's object it is the struck one (see Particles.h).
  virtual void OnParticleCollision(GameObject& /*other*/) {}
  // After the camera on this object has rendered.
  virtual void OnPostRender() {}

 private:
  friend class GameObject;
  friend class ObjectLife;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;     // Awake has run
  bool onEnabled_ = false;  // between OnEnable and OnDisable
  bool started_ = false;    // Start has run
  bool destroyed_ = false;
  std::vector<std::unique_ptr<detail::Routine>> routines_;
};

// Base for game components: supplies Clone through Self's copy constructor.
template <class Self>
class Behaviour : public Component {
 public:
  std::unique_ptr<Component> Clone() const override {
    if constexpr (std::is_copy_constructible_v<Self>) {
      return std::make_unique<Self>(static_cast<const Self&>(*this));
    } else {
      return Component::Clone();
    }
  }
};

template <class T>
T* GameObject::Cast(Component* c) {
  if (c->destroyed()) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (std::is_final_v<T>) {
    // The interface asks for its rectangles, canvases and rows many times a frame; for a type
    // nothing derives from, the exact type answers without walking the class hierarchy.
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace crux
