#pragma once
// A canvas: the root of one tree of interface elements, drawn over the screen (or placed in the
// world), with the scaler that turns the designer's reference resolution into screen pixels.

#include <memory>

#include "platform/UIElement.h"
#include "platform/UIGeometry.h"

namespace crux::ui {

class UIDrawList;

struct CanvasScaler {
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
  Mode mode = Mode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 fits the reference width, 1 the reference height; between, the two are blended on a
  // logarithmic scale, so a screen twice as wide and half as high at 0.5 keeps scale 1.
  float matchWidthOrHeight = 0.0f;
  // The scale of ConstantPixelSize.
  float scaleFactor = 1.0f;

  // Canvas units to screen pixels for a screen of this size. A reference resolution or screen
  // with a side of zero or less falls back to 1.
  float ScaleFor(Vec2 screenSize) const;
};

enum class RenderMode {
  ScreenSpaceOverlay,  // the root covers the screen; screen pixels are the world units
  WorldSpace,          // the root is placed by its own rect (the aiming overlay on the climber)
};

struct CanvasDef {
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  CanvasScaler scaler{};
  Vec2 screenSize{1080.0f, 1920.0f};
  // Canvases with a larger order draw and catch the pointer above the others.
  int sortingOrder = 0;
  // Depth of a world-space canvas in the scene.
  float worldZ = 0.0f;
};

class Canvas {
 public:
  explicit Canvas(const CanvasDef& def = {});
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Element& root() const { return *root_; }
  RenderMode renderMode() const { return renderMode_; }
  int sortingOrder = 0;
  float worldZ = 0.0f;

  const CanvasScaler& scaler() const { return scaler_; }
  // Scaler and screen changes take effect at once: the root's scale is the scale factor, and
  // in screen space its size is the screen's in canvas units.
  void SetScaler(const CanvasScaler& scaler);
  void SetMatchWidthOrHeight(float match);
  void SetScreenSize(Vec2 screenSize);
  Vec2 screenSize() const { return screenSize_; }
  float scaleFactor() const;

  // Runs layouts, starts new widgets, then updates every enabled widget on an active element;
  // at the end releases what was destroyed.
  void Update(const FrameTime& time);
  // Arranges the children of layout groups (UIScroll.h); the router and drawing call it too.
  void RefreshLayout();
  // Appends the canvas's draws, back to front.
  void BuildDrawList(UIDrawList& list);

 private:
  void ApplyScaler();

  RenderMode renderMode_;
  CanvasScaler scaler_;
  Vec2 screenSize_;
  std::shared_ptr<Element> root_;
};

}  // namespace crux::ui
