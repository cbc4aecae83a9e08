#pragma once
// What a canvas draws: triangles with a texture (or plain colour) and text runs, back to front,
// each with its clip rectangle. The interface system hands them to the renderer (screen canvases
// over the finished frame, world-space canvases in the scene at their depth); the renderer's text
// system lays out the runs, best fit included.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UIGeometry.h"
#include "platform/UIGraphic.h"

namespace crux::ui {

class RectTransform;

struct UIVertex {
  Vec2 position;  // screen pixels (world units for a world-space canvas)
  Vec2 uv;
  Color color;
};

struct TextRun {
  std::string text;
  Rect rect;         // in the label's own space
  Affine2 toScreen;  // the label's space to screen pixels
  int fontSize = 14;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color color;
  float lineSpacing = 1.0f;
  bool wrap = true;
};

struct UIDrawCommand {
  enum class Kind { Triangles, Text };
  Kind kind = Kind::Triangles;
  TextureRef texture;  // none: plain colour
  std::vector<UIVertex> vertices;
  std::vector<std::uint16_t> indices;  // three per triangle
  TextRun text;                        // Kind::Text
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
  bool worldSpace = false;
  float worldZ = 0.0f;
  const RectTransform* source = nullptr;  // for tests and debugging; valid only while building
};

// The place a graphic draws in, handed to Graphic::Populate.
struct DrawContext {
  const RectTransform* element = nullptr;
  Rect rect;         // the element's rectangle in its own space
  Affine2 toScreen;  // its space to screen pixels
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;
  bool worldSpace = false;
  float worldZ = 0.0f;
};

class UIDrawList {
 public:
  std::vector<UIDrawCommand> commands;

  void Clear() { commands.clear(); }
  // A quad of `rect` (own space) with texture coordinates `uv`.
  void AddQuad(const DrawContext& context, const Rect& rect, const Rect& uv, TextureRef texture, Color color);
  // A convex polygon given as a fan around its first point, own space, uv mapped linearly
  // from `rect` onto `uv`.
  void AddFan(const DrawContext& context, const std::vector<Vec2>& points, const Rect& rect, const Rect& uv,
              TextureRef texture, Color color);
  void AddText(const DrawContext& context, TextRun run);
};

}  // namespace crux::ui
