#pragma once
// Checkable references between scene things.
//
// Every object, transform and component is an `Object` and carries a small shared anchor that
// points back at it. Destroying the thing clears the anchor; a `Ref<T>` shares the anchor, so it
// reads as gone from then on, however long it is kept. An empty Ref means none. Refs are for the
// main thread, like everything in a scene.
//
// Copying a template remaps the Refs inside the copy: each component lists its Ref fields in
// `VisitRefs` (see Component.h) and the engine points those that aim into the template at the
// matching part of the copy.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace crux {

class Object;

namespace detail {
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

// Base of everything a Ref can point at. Copies get an anchor of their own.
class Object {
 public:
  Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { anchor_->target = nullptr; }

 private:
  friend class RefBase;
  friend class ObjectLife;
  std::shared_ptr<detail::Anchor> anchor_;
};

// Untyped part of a Ref, what the engine's remapping works on.
class RefBase {
 public:
  Object* GetObject() const { return anchor_ ? anchor_->target : nullptr; }
  explicit operator bool() const { return GetObject() != nullptr; }
  void Reset() { anchor_.reset(); }

 protected:
  RefBase() = default;
  explicit RefBase(const Object* o) {
    if (o) anchor_ = o->anchor_;
  }
  // Points at `o`, which the caller has checked to be of the Ref's type.
  void RebindUnchecked(const Object* o) { anchor_ = o ? o->anchor_ : nullptr; }
  friend class RefVisitor;

  std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
class Ref : public RefBase {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(AsObject(p)) {}
  Ref(T& p) : RefBase(AsObject(&p)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : RefBase(AsObject(static_cast<T*>(other.Get()))) {}

  // The target, or nullptr when none or gone.
  T* Get() const { return static_cast<T*>(GetObject()); }
  // Reaching through a gone or empty Ref is a programming error.
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  static const Object* AsObject(T* p) { return p; }
  T& Checked() const {
    T* p = Get();
    if (!p) throw std::logic_error("Ref: the referenced object is gone or was never set");
    return *p;
  }
};

// Walks the Ref fields of a component. Components call it with each field (or vector of fields).
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;

  template <class... R>
  void operator()(R&... refs) {
    (VisitOne(refs), ...);
  }

 protected:
  // Returns the object the Ref should point at instead, or the same one to leave it.
  virtual Object* Remap(Object* current) = 0;

 private:
  template <class T>
  void VisitOne(Ref<T>& ref) {
    Object* now = ref.GetObject();
    if (!now) return;
    Object* then = Remap(now);
    if (then == now) return;
    // The copy of a thing has the same type as the thing, so this cast cannot go wrong; the
    // dynamic_cast keeps it honest should a component's Clone return another type.
    if (then && !dynamic_cast<T*>(then)) throw std::logic_error("RefVisitor: remapped to another type");
    static_cast<RefBase&>(ref).RebindUnchecked(then);
  }
  template <class T>
  void VisitOne(std::vector<Ref<T>>& refs) {
    for (auto& r : refs) VisitOne(r);
  }
};

}  // namespace crux
