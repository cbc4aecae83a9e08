#pragma once
// The widgets the HUD and the climb screens are made of, so every panel over a climb has the same
// cards, shadows and captions: a card (rounded face over a soft shadow), labels (localized
// captions in capitals, or plain values), pictures drawn once per scene and owned by it.

#include <functional>

#include "platform/Image.h"
#include "platform/UI.h"
#include "look/HudArt.h"

namespace crux {

class Scene;
class GameObject;
class SceneTextures;
namespace gfx {
class Graphics;
}

namespace hudui {

using ui::Color;
using ui::RectSpec;
using ui::Vec2;

inline constexpr Color kCaption{0.78f, 0.84f, 0.95f, 1};
inline constexpr Color kValue{1, 1, 1, 1};

// Pinned by its top centre to the top centre of its parent.
RectSpec TopCentre(Vec2 position, Vec2 size);
// A strip across the parent's whole width, `inset` narrower, lifted `lift` off its bottom edge.
RectSpec BottomStrip(float lift, float inset, float height);

hudart::PanelStyle DarkStyle(float radius);
hudart::PanelStyle CreamStyle(float radius);

class Builder {
 public:
  Builder(Scene& scene, SceneTextures& owner);

  bool hasGraphics() const { return graphics_ != nullptr; }
  // A picture for a widget, or none (plain colour) in runs without graphics.
  ui::Sprite Picture(const std::function<gfx::Image()>& draw);

  static ui::Image& Draw(GameObject& object, ui::Sprite sprite, Color color, bool catches = false);

  // A rounded panel with a soft shadow under it, as one element: the shadow first, the face
  // over it; children go on the face, which is returned.
  GameObject& Card(GameObject& parent, const char* name, const RectSpec& rect, const hudart::PanelStyle& style,
                   bool catches = false);

  // A label; `code` makes it a localized caption in capitals.
  static ui::Text& Label(GameObject& parent, const char* name, const RectSpec& rect, int maxSize, Color color,
                         ui::TextAnchor alignment, const char* code = nullptr);

  // A caption with a dark copy a little below and right of it: readable on a bright bar.
  static void ShadowedCaption(GameObject& parent, const RectSpec& rect, int maxSize, ui::TextAnchor alignment,
                              const char* code);

 private:
  gfx::Graphics* graphics_;
  SceneTextures& owner_;
};

}  // namespace hudui
}  // namespace crux
