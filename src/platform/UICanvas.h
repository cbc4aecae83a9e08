#pragma once
// A canvas: the component at the top of one tree of interface objects, drawn over the screen (or
// placed in the world), and its scaler, which turns the designer's reference resolution into
// screen pixels.

#include <memory>

#include "platform/Component.h"
#include "platform/Renderer.h"
#include "platform/UIGeometry.h"
#include "platform/UIGraphic.h"

namespace crux::ui {

// The scale of canvas units to pixels for a screen. Sits beside the Canvas on the root object;
// a canvas without one draws a canvas unit as a pixel.
class CanvasScaler : public Behaviour<CanvasScaler> {
 public:
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
  Mode mode = Mode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  // The scale of ConstantPixelSize.
  float scaleFactor = 1.0f;

  // 0 fits the reference width, 1 the reference height; between, the two are blended on a
  // logarithmic scale, so a screen twice as wide and half as high at 0.5 keeps scale 1. Applied
  // at once: the canvas root's scale follows before this returns.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  // Canvas units to screen pixels for a screen of this size. A reference resolution or screen
  // with a side of zero or less falls back to 1.
  float ScaleFor(Vec2 screenSize) const;

 private:
  float match_ = 0.0f;
};

// The scale for a screen, as CanvasScaler::ScaleFor, without a component (tests, tools).
float ScaleWithScreenSize(Vec2 referenceResolution, float match, Vec2 screenSize);

enum class RenderMode {
  ScreenSpaceOverlay,  // the root covers the screen; its children's positions are screen pixels
  WorldSpace,          // the root is placed in the scene by its Transform (the aiming overlay)
};

class CanvasDraws;

// On an object at the top of its scene (screen canvases); it adds the root's RectTransform when
// missing. A screen canvas places its object when it wakes, so the render mode is set before that:
// in the scene builder, or through the constructor for a canvas added at run time.
//
// Screen canvases are drawn over the finished frame by the interface system; a world-space
// canvas is a renderer of the scene, seen by the cameras whose mask holds its object's layer.
// Canvases with a larger sortingOrder draw (and catch the pointer) above the others.
class Canvas final : public Derived<Canvas, Renderer> {
 public:
  Canvas();
  explicit Canvas(RenderMode mode);
  // A copy draws with meshes of its own.
  Canvas(const Canvas& other);
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

  // The screen the canvas covers, in pixels. The interface system keeps it up to date; a new
  // canvas takes the system's screen at creation.
  Vec2 screenSize() const;
  void SetScreenSize(Vec2 pixels);
  // Canvas units to screen pixels (the root's scale).
  float scaleFactor() const;

  // Writes the root's place and scale into its Transform (screen canvases).
  void ApplyScaler() const;
  // ApplyScaler, then rows arranged and every rectangle's place written into its Transform, so
  // Transforms read right at once (the stick takes its knob's rest position when enabled).
  void Refresh();

  void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) override;

 protected:
  void Awake() override;

 private:
  Vec2 screenSize_{1080.0f, 1920.0f};
  // False until the canvas wakes or is given a screen: until then it answers the system's.
  bool screenKnown_ = false;
  std::unique_ptr<CanvasDraws> draws_;
};

}  // namespace crux::ui
