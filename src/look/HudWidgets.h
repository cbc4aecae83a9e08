#pragma once
// The widgets the HUD, the climb screens and the advert cards are made of, so every panel over the
// game has the same cards, buttons, shadows and captions: a card (rounded face over a soft shadow), labels (localized
// captions in capitals, or plain values), pictures drawn once per scene and owned by it.

#include <functional>
#include <optional>
#include <map>
#include <vector>

#include "platform/Image.h"
#include "platform/UI.h"
#include "look/HudArt.h"
#include "look/KeptPictures.h"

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
// A button's face: a gradient from `top` to `bottom`, a white rim `border` opaque, a sheen.
hudart::PanelStyle Style(Color top, Color bottom, float border, float sheen);
// The action that moves the player on.
hudart::PanelStyle GoStyle();
// Settings, back, share: the buttons that are not the way forward.
hudart::PanelStyle QuietStyle();
// Giving up, quitting: what loses something.
hudart::PanelStyle WarnStyle();
// What an advert pays for.
hudart::PanelStyle AdStyle();

// Keeps a localized label's own letter case instead of capitals.
void Plain(ui::Text& label);

class Builder {
 public:
  Builder(Scene& scene, SceneTextures& owner);

  bool hasGraphics() const { return graphics_ != nullptr; }
  // A picture for a widget, or none (plain colour) in runs without graphics.
  ui::Sprite Picture(const std::function<gfx::Image()>& draw);
  // The same for a picture `draw` paints `width` x `height` from the inputs in `key`: kept in the
  // data directory, so later starts read it instead of painting it. With `shownAtMost`, it is
  // painted in canvas units and shown on the screen's canvas at no more than that many times its
  // painted size, whatever the screen: levels finer than the screen ever samples are not kept.
  ui::Sprite Kept(const PictureKey& key, int width, int height, const std::function<gfx::Image()>& draw,
                  std::optional<float> shownAtMost = std::nullopt);

  static ui::Image& Draw(GameObject& object, ui::Sprite sprite, Color color, bool catches = false);

  // A rounded panel with a soft shadow under it, as one element: the shadow first, the face
  // over it; children go on the face, which is returned.
  GameObject& Card(GameObject& parent, const char* name, const RectSpec& rect, const hudart::PanelStyle& style,
                   bool catches = false);

  // A panel's face alone on `object`, filling it: painted only as wide as its rounded ends need
  // and stretched back as a sliced image, one picture for every face of this size and style.
  ui::Image& Face(GameObject& object, Vec2 size, const hudart::PanelStyle& style, bool catches = false);

  // A button with a localized caption and, optionally, a small hint under it. The button sits on
  // the card's outer object, under the name given.
  ui::Button& TextButton(GameObject& parent, const char* name, const RectSpec& rect, const char* code,
                         const hudart::PanelStyle& style, const char* hint = nullptr);

  // A label; `code` makes it a localized caption in capitals.
  static ui::Text& Label(GameObject& parent, const char* name, const RectSpec& rect, int maxSize, Color color,
                         ui::TextAnchor alignment, const char* code = nullptr);

  // A caption with a dark copy a little below and right of it: readable on a bright bar.
  static void ShadowedCaption(GameObject& parent, const RectSpec& rect, int maxSize, ui::TextAnchor alignment,
                              const char* code);

 private:
  // A card's face or shadow painted once for every card of the same size and style, and kept in
  // the data directory for later starts; `draw` paints it `width` x `height`.
  ui::Sprite Shared(const std::vector<float>& key, int width, int height, const std::function<gfx::Image()>& draw);

  gfx::Graphics* graphics_;
  SceneTextures& owner_;
  std::map<std::vector<float>, ui::Sprite> shared_;
};

}  // namespace hudui
}  // namespace crux
