#pragma once
// The events of controls (a button's click, a slider's or dropdown's new value) and of animation
// clips: handlers called in the order they were added.
//
// A handler bound to a component (AddListener(target, call)) is part of the scene: copying a
// template remaps its target into the copy, as Refs are remapped, so a card's button calls the
// card it was copied with. It is skipped once the target is destroyed. A plain handler is
// copied as it is.

#include <functional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux::ui {

template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler handler) {
    listeners_.push_back({{}, false, [h = std::move(handler)](Component*, Args... a) { h(a...); }});
  }
  // Calls `call(target, args...)` while the target lives.
  template <class T>
  void AddListener(T& target, std::function<void(T&, Args...)> call) {
    listeners_.push_back({Ref<Component>(static_cast<Component&>(target)), true,
                          [c = std::move(call)](Component* t, Args... a) { c(static_cast<T&>(*t), a...); }});
  }
  // A method without arguments of the target, as the scene binds its controls' handlers.
  template <class T>
  void AddListener(T& target, void (T::*method)()) {
    AddListener<T>(target, std::function<void(T&, Args...)>([method](T& t, Args...) { (t.*method)(); }));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Handlers added or removed while it runs take effect from the next Invoke.
  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
      Component* target = l.target.Get();
      if (l.bound && (!target || target->destroyed())) continue;
      l.call(target, args...);
    }
  }

  void VisitRefs(RefVisitor& v) {
    for (Listener& l : listeners_) v(l.target);
  }

 private:
  struct Listener {
    Ref<Component> target;
    bool bound = false;
    std::function<void(Component*, Args...)> call;
  };
  std::vector<Listener> listeners_;
};

}  // namespace crux::ui
