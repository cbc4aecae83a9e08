#pragma once
// Behaviours attached to interface elements (labels, images, buttons, sliders, ...), the handles
// that refer to them and the multicast events their controls raise.
//
// A widget belongs to one element (UIElement.h) and lives exactly as long as it. Others keep
// it through UIRef<T>, which reads as gone once the widget or its element is destroyed.
//
// Hooks, each empty by default:
// - Awake: when the widget is added to its element.
// - Start: once, in the canvas's next Update while the element is active in the hierarchy,
//   before the widget's first Update.
// - Update: every canvas Update while enabled and active in the hierarchy.
// - OnDestroy: when the widget's element is destroyed.
// - Pointer hooks (UIPointer.h): while enabled and active in the hierarchy.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/UIPointerEvent.h"

namespace crux::ui {

class Element;
class Canvas;

// A checkable handle to an element or a widget.
template <class T>
class UIRef {
 public:
  UIRef() = default;
  UIRef(std::nullptr_t) {}
  explicit UIRef(std::weak_ptr<T> target) : target_(std::move(target)) {}
  template <class U>
  UIRef(const UIRef<U>& other) : target_(other.weak()) {}

  // The target, or nullptr once it is destroyed.
  T* Get() const {
    std::shared_ptr<T> t = target_.lock();
    if (!t || t->destroyed()) return nullptr;
    return t.get();
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Is(const T* other) const { return other != nullptr && Get() == other; }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  std::weak_ptr<T> target_;
};

// Durations of the frame the canvas is updated for, seconds.
struct FrameTime {
  float deltaTime = 0.0f;           // game time: 0 while the game is paused
  float unscaledDeltaTime = 0.0f;   // wall time of the frame
};

// A handle to an element or widget (both are always owned through shared pointers).
template <class T>
UIRef<T> RefOf(T& target) {
  return UIRef<T>(std::static_pointer_cast<T>(target.shared_from_this()));
}

// Handlers of a control's event, called in the order they were added. Handlers added or removed
// while the event runs take effect from its next Invoke.
template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void AddListener(Handler handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  std::size_t listenerCount() const { return handlers_.size(); }
  void Invoke(Args... args) const {
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& handler : snapshot) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

class Widget : public std::enable_shared_from_this<Widget> {
 public:
  virtual ~Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  Element& element() const { return *element_; }
  Canvas& canvas() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Pointer hooks. A widget that takes presses (buttons, sliders, the stick's touch area) says
  // so, and so does one that takes drags (sliders, scroll views); the router hands each event
  // to the nearest such widget on the element under the pointer or its parents.
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  // Pixels the pointer must travel from the press before a drag begins.
  virtual float DragThreshold() const { return kDefaultDragThreshold; }
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  // Released over the widget that took the press, with no drag taken over by another widget.
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
  virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
  virtual void OnPointerExit(const PointerEvent& /*event*/) {}
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}

 protected:
  Widget() = default;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update(const FrameTime& /*time*/) {}
  virtual void OnDestroy() {}

 private:
  friend class Element;
  friend class Canvas;
  Element* element_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace crux::ui
