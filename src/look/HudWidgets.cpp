/*
 * Builds the HUD's cards, buttons and captions as UI objects, with their pictures painted by the
 * hudart functions. A text button is a card with labels on its face, and a card is a soft shadow
 * with a face over it. Both of those pictures go through Shared, which looks in the builder's own
 * map first, then asks KeptOrPainted, so cards of one style can use one picture. Pictures are
 * painted narrow where possible and stretched by slicing, with each image holding its own slice
 * borders. Without graphics the sprites stay empty and plain tints stand in for the painting.
 */
#include "look/HudWidgets.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "locale/DescriptionLoader.h"
#include "look/KeptPictures.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "look/SceneTextures.h"

namespace crux::hudui {

// The pivot is on the top edge, so a position of {0, -20} puts the element's top 20 units below
// its parent's top.
RectSpec TopCentre(Vec2 position, Vec2 size) {
  return {.anchorMin = {0.5f, 1},
          .anchorMax = {0.5f, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = position,
          .sizeDelta = size};
}

// With the anchors spread across the parent, sizeDelta.x is added to the parent's width: an inset
// of 80 leaves 40 free on each side, not 80.
RectSpec BottomStrip(float lift, float inset, float height) {
  return {.anchorMin = {0, 0},
          .anchorMax = {1, 0},
          .pivot = {0.5f, 0},
          .anchoredPosition = {0, lift},
          .sizeDelta = {-inset, height}};
}

hudart::PanelStyle DarkStyle(float radius) { return {.radius = radius}; }

hudart::PanelStyle CreamStyle(float radius) {
  return {.radius = radius,
          .top = {0.98f, 0.95f, 0.88f, 0.96f},
          .bottom = {0.87f, 0.81f, 0.71f, 0.96f},
          .border = 3,
          .borderColor = {0.25f, 0.19f, 0.13f, 0.45f},
          .sheen = 0.25f};
}

// Here `border` is the opacity of the white rim, not its width, which stays at 3.
hudart::PanelStyle Style(Color top, Color bottom, float border, float sheen) {
  return {.radius = 36, .top = top, .bottom = bottom, .border = 3, .borderColor = {1, 1, 1, border}, .sheen = sheen};
}
hudart::PanelStyle GoStyle() { return Style({0.30f, 0.46f, 0.86f, 0.98f}, {0.18f, 0.30f, 0.66f, 0.98f}, 0.30f, 0.22f); }
hudart::PanelStyle QuietStyle() {
  return Style({0.26f, 0.29f, 0.36f, 0.96f}, {0.17f, 0.19f, 0.25f, 0.96f}, 0.20f, 0.12f);
}
hudart::PanelStyle WarnStyle() {
  return Style({0.86f, 0.36f, 0.30f, 0.98f}, {0.64f, 0.17f, 0.15f, 0.98f}, 0.30f, 0.22f);
}
hudart::PanelStyle AdStyle() { return Style({0.98f, 0.74f, 0.26f, 0.98f}, {0.84f, 0.50f, 0.10f, 0.98f}, 0.35f, 0.25f); }

void Plain(ui::Text& label) {
  if (auto* loader = label.GetComponent<DescriptionLoader>()) loader->upper = false;
}

Builder::Builder(Scene& scene, SceneTextures& owner) : graphics_(GetGraphics(scene.engine())), owner_(owner) {}

ui::Sprite Builder::Picture(const std::function<gfx::Image()>& draw) { return MakePicture(graphics_, owner_, draw); }

// Goes round the `shared_` map: each call makes its own sprite, and only the painting can come
// from a kept copy. With `shownAtMost` absent the scale passed on is 1.
ui::Sprite Builder::Kept(const PictureKey& key, int width, int height, const std::function<gfx::Image()>& draw,
                         std::optional<float> shownAtMost) {
  return MakePicture(graphics_, owner_, [&] { return KeptOrPainted("icon", key, width, height, draw); },
                     shownAtMost ? *shownAtMost * CanvasPictureScale(graphics_) : 1.0f);
}

// The key has to hold whatever `draw` depends on, since a match returns the earlier sprite without
// calling `draw` at all.
ui::Sprite Builder::Shared(const std::vector<float>& key, int width, int height,
                           const std::function<gfx::Image()>& draw) {
  if (auto it = shared_.find(key); it != shared_.end()) return it->second;
  // The empty sprite is stored too, so later calls with this key end at the lookup above.
  if (!graphics_) return shared_[key] = {};
  // Raise when a card's painting changes in a way its key does not show.
  constexpr std::int64_t kCardPaintVersion = 1;
  PictureKey kept;
  kept.Add(kCardPaintVersion);
  for (float f : key) kept.Add(f);
  const gfx::Image picture = KeptOrPainted("card", kept, width, height, draw);
  // Cards are painted in canvas units and shown at the canvas's scale, stretched only along
  // their slices: on a small screen their finest level is never drawn.
  return shared_[key] = MakePicture(graphics_, owner_, [&picture] { return picture; }, CanvasPictureScale(graphics_));
}

ui::Image& Builder::Draw(GameObject& object, ui::Sprite sprite, Color color, bool catches) {
  auto& image = object.AddComponent<ui::Image>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = catches;
  return image;
}

namespace {

// A card's picture along one side: painted at full length when short, else only its two edges
// and a few alike pixels between them, which a sliced image stretches back to `full`.
struct Span {
  int painted;
  float edge;
};
// With an edge of 35 the short form is 2 * 35 + 4 = 74 pixels: a 300 pixel side is painted as 74
// with slices of 35, while a 70 pixel side is painted whole with edge 0. The edge is rounded up so
// that a fractional one never leaves part of a corner in the stretched middle.
Span Narrowed(int full, float edge) {
  const int e = static_cast<int>(std::ceil(edge));
  const int small = 2 * e + 4;
  return full > small ? Span{small, float(e)} : Span{full, 0};
}

}  // namespace

// The height is never narrowed, because the gradient and sheen change from row to row.
ui::Image& Builder::Face(GameObject& object, Vec2 size, const hudart::PanelStyle& style, bool catches) {
  const int h = int(size.y);
  // Past this width from its edge a panel's face is the same in every column: its shading runs
  // only top to bottom.
  const Span faceX = Narrowed(int(size.x), style.radius + style.border + 8);
  // Lists each PanelStyle field beside the painted size; a field added to the style must be added
  // here, or two different panels would share one picture. The leading 1 marks a face, as 0 marks
  // a shadow in Card.
  const std::vector<float> key{1,
                               float(faceX.painted),
                               float(h),
                               style.radius,
                               style.top.r,
                               style.top.g,
                               style.top.b,
                               style.top.a,
                               style.bottom.r,
                               style.bottom.g,
                               style.bottom.b,
                               style.bottom.a,
                               style.border,
                               style.borderColor.r,
                               style.borderColor.g,
                               style.borderColor.b,
                               style.borderColor.a,
                               style.sheen};
  ui::Image& front =
      Draw(object, Shared(key, faceX.painted, h, [=] { return hudart::Panel(faceX.painted, h, style); }), {1, 1, 1, 1},
           catches);
  front.type = ui::Image::Type::Sliced;
  // Set on this image's sprite and not in the shared entry, because equal pictures can need
  // different slices: at an edge of 35, a face 74 wide and one 300 wide both use the 74 pixel
  // picture, the first with border 0 and the second with 35.
  front.sprite.border = {faceX.edge, 0, faceX.edge, 0};
  if (!graphics_) front.color = style.bottom;
  return front;
}

// Returns the face, not the card, so callers can put content straight on it; the card is its
// parent. Sizes are read from `rect.sizeDelta`, which is the element's real size only when the
// rect's anchors coincide, so a stretched rect does not suit.
GameObject& Builder::Card(GameObject& parent, const char* name, const RectSpec& rect, const hudart::PanelStyle& style,
                          bool catches) {
  GameObject& card = ui::AddElement(parent, name, rect);
  const Vec2 size = rect.sizeDelta;
  const float blur = 18;
  const int w = int(size.x), h = int(size.y);
  // Past this width from its edge a panel's shadow is the same in every column and row.
  const float shadowEdge = style.radius + blur * 2.5f + 4;
  // hudart::Shadow adds this margin itself, so it is taken off again when painting. For radius 36
  // the edge is 85 and a wide shadow is painted 174 across: 138 is passed in and 36 comes back as
  // blur.
  const int b = static_cast<int>(2 * blur);
  const Span shadowX = Narrowed(w + b, shadowEdge), shadowY = Narrowed(h + b, shadowEdge);
  GameObject& shadow = ui::AddElement(
      card, "Shadow", {.anchoredPosition = {0, -6}, .sizeDelta = {size.x + 2 * blur, size.y + 2 * blur}});
  ui::Image& shade = Draw(shadow,
                          Shared({0, float(shadowX.painted), float(shadowY.painted), style.radius}, shadowX.painted,
                                 shadowY.painted,
                                 [=] { return hudart::Shadow(shadowX.painted - b, shadowY.painted - b, style.radius,
                                                             blur, 0.45f); }),
                          {1, 1, 1, 1});
  shade.type = ui::Image::Type::Sliced;
  shade.sprite.border = {shadowX.edge, shadowY.edge, shadowX.edge, shadowY.edge};
  if (!graphics_) shade.color = {0, 0, 0, 0.3f};
  GameObject& face = ui::AddElement(card, "Face", RectSpec::Stretch());
  Face(face, size, style, catches);
  return face;
}

ui::Button& Builder::TextButton(GameObject& parent, const char* name, const RectSpec& rect, const char* code,
                                const hudart::PanelStyle& style, const char* hint) {
  GameObject& face = Card(parent, name, rect, style, true);
  // Relies on Card returning the face as a direct child of the card. The button sits on the card
  // but tints the face, so the shadow keeps its colour when pressed.
  GameObject& card = face.transform().parent()->gameObject();
  auto& button = card.AddComponent<ui::Button>();
  button.targetGraphic = face.GetComponent<ui::Image>();
  button.colors.pressedColor = {0.72f, 0.76f, 0.84f, 1};
  if (hint) {
    // The caption takes the upper 55% and the hint the lower half; the boxes overlap slightly, and
    // the negative sizeDelta pulls each in from its edges.
    Label(face, "Caption", {.anchorMin = {0, 0.45f}, .anchorMax = {1, 1}, .sizeDelta = {-40, -14}}, 46, kValue,
          ui::TextAnchor::MiddleCenter, code);
    // Lifted off the face's lower edge: a two-line hint set to fill its box would sit on the rim.
    ui::Text& small = Label(face, "Hint",
                            {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .anchoredPosition = {0, 6},
                             .sizeDelta = {-40, -20}},
                            30, {1, 1, 1, 0.9f}, ui::TextAnchor::MiddleCenter, hint);
    Plain(small);
  } else {
    Label(face, "Caption", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -20}}, 52, kValue,
          ui::TextAnchor::MiddleCenter, code);
  }
  return button;
}

ui::Text& Builder::Label(GameObject& parent, const char* name, const RectSpec& rect, int maxSize, Color color,
                         ui::TextAnchor alignment, const char* code) {
  return AddLabel(parent, name, rect, {.maxSize = maxSize, .color = color, .alignment = alignment, .code = code});
}

void Builder::ShadowedCaption(GameObject& parent, const RectSpec& rect, int maxSize, ui::TextAnchor alignment,
                              const char* code) {
  // The shade copies the rect and moves it 2 right and 3 down. It is added before the white
  // caption so that it lies beneath, and takes the same code and size limit so that the two texts
  // match.
  RectSpec below = rect;
  below.anchoredPosition = rect.anchoredPosition + Vec2{2, -3};
  Label(parent, "CaptionShade", below, maxSize, {0, 0, 0, 0.55f}, alignment, code);
  Label(parent, "Caption", rect, maxSize, {1, 1, 1, 1}, alignment, code);
}

}  // namespace crux::hudui
