#pragma once
// The rectangle of an interface object: placed in its parent's rectangle by anchors, pivot,
// anchored position and size delta, then rotated and scaled about its pivot by the object's
// Transform. Interface objects are scene objects: a panel is hidden by deactivating its object,
// children draw over their parent in order, and the canvas at the top (UICanvas.h) turns canvas
// units into screen pixels.
//
// Placement: the anchors are fractions of the parent's rectangle (min and max; equal anchors pin
// a point, different anchors stretch). The size is the anchors' span plus `sizeDelta`; the pivot
// (a fraction of the own rectangle) sits at the pivot-weighted point between the anchors, moved
// by the anchored position. All in the parent's units.
//
// The object's Transform follows: its local position is the pivot's place in the parent's space
// (the parent's pivot is the origin), so on a screen canvas Transform::position reads screen
// pixels. Moving the Transform moves the anchored position with it. Geometry is worked out from
// the parents on every read.

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UIGeometry.h"

namespace crux::ui {

class Canvas;

struct RectSpec {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 localScale{1.0f, 1.0f};
  float rotation = 0.0f;  // degrees, counter-clockwise as seen on screen

  // Fills the parent.
  static RectSpec Stretch() { return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}; }
};

// Where a rectangle lies in its parent's space, for a parent rectangle `parentRect`.
struct Placement {
  Rect localRect;      // in the element's own space: the pivot is the origin
  Vec2 pivotInParent;  // the pivot's place in the parent's space
};
Placement Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta,
                const Rect& parentRect);

class RectTransform final : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  // Opacity of the object and everything under it, multiplied down the tree (fades).
  float alpha = 1.0f;
  // False lets the pointer through the object and everything under it.
  bool blocksPointer = true;
  // Children are drawn and hit only inside this rectangle (scroll viewports).
  bool clipsChildren = false;

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // New anchors that keep the anchored position (a slider's fill follows its value this way).
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 localScale() const;
  void SetLocalScale(Vec2 scale);
  float rotation() const;
  void SetRotation(float degrees);
  // Anchors, pivot, position, size, scale and rotation at once.
  void Apply(const RectSpec& rect);

  // The interface parent, or nullptr at the top of a canvas (or outside any).
  RectTransform* parentRect() const;
  // The root canvas this object is drawn on, or nullptr.
  Canvas* canvas() const;
  bool isCanvasRoot() const;

  // Geometry, worked out now.
  Rect localRect() const;
  Affine2 localToParent() const;
  Affine2 localToScreen() const;
  Vec2 ScreenToLocal(Vec2 screen) const { return localToScreen().Inverse().Apply(screen); }
  Vec2 LocalToScreen(Vec2 local) const { return localToScreen().Apply(local); }
  // The pivot's screen position.
  Vec2 screenPosition() const { return LocalToScreen({0, 0}); }
  // Moves the object (through the anchored position) so that its pivot lands on a screen point.
  void SetScreenPosition(Vec2 screen);
  // Whether the point lies inside the rectangle and inside every clipping parent.
  bool ContainsScreenPoint(Vec2 screen) const;

  // Writes the resolved local position into the Transform; the interface system does it for
  // every object before each frame's pointer events and before drawing.
  void SyncTransform() const;
  // The same, given the parent's rectangle already resolved, returning this one's: a walk down
  // the tree places every object once instead of resolving each one's chain from the root.
  Rect SyncTransformIn(const Rect& parentRect) const;

 private:
  friend struct RectChain;
  // Folds a move of the Transform made by someone else into the anchored position.
  void Absorb() const;

  mutable Vec2 anchoredPosition_{};
  // The local position this component last wrote to the Transform.
  mutable Vec3 written_{};
  mutable bool writtenValid_ = false;
};

// A new interface object under `parent` (which should carry a RectTransform), placed by `rect`.
GameObject& AddElement(GameObject& parent, std::string name, const RectSpec& rect = {});
// The RectTransform of an object, added when missing.
RectTransform& RectOf(GameObject& object);

}  // namespace crux::ui
