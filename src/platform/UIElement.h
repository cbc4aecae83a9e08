#pragma once
// An interface element: a rectangle placed in its parent's rectangle by anchors, pivot, anchored
// position and size delta, with children drawn over it in order and widgets attached to it.
//
// Placement: the anchors are fractions of the parent's rectangle (min and max; equal anchors pin
// a point, different anchors stretch). The element's size is the anchors' span plus `sizeDelta`;
// its pivot (a fraction of its own rectangle) sits at the pivot-weighted point between the
// anchors, moved by `anchoredPosition`. Then the element is rotated and scaled about its pivot.
// Everything is in the parent's units; the canvas root turns canvas units into screen pixels.
//
// Geometry is worked out from the parents on every read, so it is never stale after a change.
// An element and its children are created and destroyed with Element calls; their canvas owns
// them. Destroy is immediate for everything that looks (lookups, the pointer, drawing, UIRef);
// the memory goes at the canvas's next Update.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/UIGeometry.h"
#include "platform/UIWidget.h"

namespace crux::ui {

struct RectSpec {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 localScale{1.0f, 1.0f};
  float rotation = 0.0f;  // degrees, counter-clockwise as seen on screen

  // Fills the parent, inset by nothing.
  static RectSpec Stretch() { return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}; }
};

// Where an element lies in its parent's space, for a parent rectangle `parentRect`.
struct Placement {
  Rect localRect;     // in the element's own space: the pivot is the origin
  Vec2 pivotInParent; // the pivot's place in the parent's space
};
Placement Place(const RectSpec& spec, const Rect& parentRect);

class Element : public std::enable_shared_from_this<Element> {
 public:
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element();

  const std::string& name() const { return name_; }
  Canvas& canvas() const { return *canvas_; }
  Element* parent() const { return parent_; }
  bool isRoot() const { return parent_ == nullptr; }

  RectSpec rect;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active) { activeSelf_ = active; }
  bool destroyed() const { return destroyed_; }

  // Opacity of the element and everything under it, multiplied down the tree (fades).
  float alpha = 1.0f;
  // False lets the pointer through the element and everything under it.
  bool blocksPointer = true;
  // Children are drawn and hit only inside this element's rectangle (scroll viewports).
  bool clipsChildren = false;

  // A new last child, drawn above its older siblings.
  Element& AddChild(std::string name, const RectSpec& spec = {});
  std::size_t childCount() const;
  // Children that are not destroyed, in drawing order.
  std::vector<Element*> children() const;
  Element* GetChild(std::size_t index) const;
  // A child by name, or a descendant by a path of names joined with '/'.
  Element* Find(std::string_view path) const;
  // Moves the element to the end of its parent's children (on top of its siblings).
  void SetAsLastSibling();
  // Destroys the element, its children and their widgets. Destroying the root is a programming
  // error.
  void Destroy();
  void DestroyChildren();

  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Widget, T>, "Add needs a Widget type");
    auto widget = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *widget;
    Attach(widget);
    return result;
  }
  // The first widget of type T (or derived) that is not destroyed, or nullptr.
  template <class T>
  T* Get() const {
    for (const auto& w : widgets_)
      if (auto* t = dynamic_cast<T*>(w.get()); t && !w->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetInParent() const {
    for (const Element* e = this; e; e = e->parent_)
      if (T* t = e->Get<T>()) return t;
    return nullptr;
  }
  std::vector<Widget*> widgets() const;

  // Geometry, worked out now.
  Rect localRect() const;
  Affine2 localToParent() const;
  Affine2 localToScreen() const;
  Vec2 ScreenToLocal(Vec2 screen) const { return localToScreen().Inverse().Apply(screen); }
  Vec2 LocalToScreen(Vec2 local) const { return localToScreen().Apply(local); }
  // The pivot's screen position.
  Vec2 position() const { return LocalToScreen({0, 0}); }
  // Moves the element (through anchoredPosition) so that its pivot lands on a screen point.
  void SetPosition(Vec2 screen);
  // Whether the point lies inside the rectangle and inside every clipping parent.
  bool ContainsScreenPoint(Vec2 screen) const;

 private:
  friend class Canvas;
  Element(Canvas& canvas, Element* parent, std::string name, const RectSpec& spec);
  void Attach(std::shared_ptr<Widget> widget);
  void MarkDestroyed();
  void Sweep();

  Canvas* canvas_;
  Element* parent_;
  std::string name_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  std::vector<std::shared_ptr<Element>> children_;
  std::vector<std::shared_ptr<Widget>> widgets_;
};

}  // namespace crux::ui
