#pragma once
// Components that draw: text labels and images. Each catches the pointer unless told not to, so
// a picture over a button keeps presses from it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Text.h"
#include "platform/Texture.h"
#include "platform/UIGeometry.h"

namespace crux::ui {

class UIDrawList;
struct DrawContext;

// Pictures are the renderer's textures; none means a plain colour.
using TextureRef = gfx::TextureId;

// A picture: a texture and the part of it to show, in texture coordinates (0..1, origin lower
// left).
struct Sprite {
  TextureRef texture;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  // Size in pixels of the picture.
  Vec2 pixelSize{};
  // Widths in pixels of the edges a sliced image keeps unstretched; the middle stretches. A
  // panel whose middle is all alike is painted small this way and still shows sharp corners.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  } border{};
  explicit operator bool() const { return static_cast<bool>(texture); }
};

// Supplies Clone for interface components that derive from another interface class.
template <class Self, class Base>
class Derived : public Base {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Self>(static_cast<const Self&>(*this)); }
};

class Graphic : public Component {
 public:
  Color color{};
  // False lets the pointer through this graphic.
  bool raycastTarget = true;

  // A control's state tint (pressed, hovered, disabled), multiplied into `color` when drawn.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  // Appends the graphic's draw in its object's place.
  virtual void Populate(const DrawContext& context, UIDrawList& list) const = 0;

 private:
  Color tint_{};
};

// The renderer's own alignment: a label hands it straight through.
using TextAnchor = gfx::TextAnchor;

// A text label. Best fit picks the largest font size between the two bounds at which the text
// fits the rectangle; the renderer measures and decides, the label only asks.
class Text : public Derived<Text, Graphic> {
 public:
  std::string text;
  int fontSize = 14;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = true;

  void Populate(const DrawContext& context, UIDrawList& list) const override;
};

// An image: a sprite (or a plain rectangle of colour) filling its rectangle, optionally only a
// fraction of it, for meters and bars. Sliced keeps the sprite's border at one canvas unit a
// pixel and stretches the rest; a rectangle narrower than the border shrinks it evenly.
class Image : public Derived<Image, Graphic> {
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left (where the sweep begins).
  using FillOrigin = int;

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1; not-a-number reads as 0, so a 0/0 health bar shows empty.
  void SetFillAmount(float amount);

  void Populate(const DrawContext& context, UIDrawList& list) const override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace crux::ui
