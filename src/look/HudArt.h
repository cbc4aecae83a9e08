#pragma once
// The climb HUD's pictures, drawn from numbers: rounded panels and their soft shadows, a glossy
// bar, rings and discs, hand and boot icons, the button glyphs and the aiming arrow. Shapes are
// signed distance fields sampled once per pixel, so every edge is antialiased at any size.
//
// Icons that the game tints (grip rings, boots) are drawn white with grey shading: the image's
// colour then multiplies into them and the shading survives in any tint.

#include <cstdint>

#include "platform/Image.h"
#include "platform/UIGeometry.h"

namespace crux::hudart {

using ui::Color;

// Raise when any picture here paints differently for the same arguments: kept copies follow it.
inline constexpr std::int64_t kPaintVersion = 1;

struct PanelStyle {
  float radius = 24;
  Color top{0.13f, 0.15f, 0.20f, 0.86f};
  Color bottom{0.07f, 0.08f, 0.11f, 0.90f};
  float border = 3;
  Color borderColor{1, 1, 1, 0.22f};
  // A lighter band along the upper inside edge, as if lit from above.
  float sheen = 0.10f;
};

// A rounded rectangle filling the picture.
gfx::Image Panel(int width, int height, const PanelStyle& style);
// A blurred rounded rectangle: the inner `width` x `height` plus `blur` on every side.
gfx::Image Shadow(int width, int height, float radius, float blur, float opacity);
// A bar with rounded ends, a vertical gradient from `light` to `dark` and a gloss band on top.
gfx::Image GlossyBar(int width, int height, Color light, Color dark);
// A ring of `thickness` filling the square picture, white, shaded a little towards the inside.
gfx::Image Ring(int size, float thickness);
// A disc with a radial gradient and an edge line; `dome` adds a highlight on its upper half.
gfx::Image Disc(int size, Color centre, Color edge, float border, Color borderColor, bool dome = true);
// A right hand, palm out, fingers up, white on clear.
gfx::Image Hand(int size);
// A climbing boot seen from the side, toe to the right, white with grey sole and laces.
gfx::Image Boot(int size);
gfx::Image PauseGlyph(int size);
// A white flag on a pole: giving up.
gfx::Image FlagGlyph(int size);
// The aiming arrow's shaft (a vertical gradient, dim at the base, bright at the tip, with a dark
// outline along both sides) and its head (a triangle pointing up with the same outline).
gfx::Image ArrowShaft(int width, int height);
gfx::Image ArrowHead(int width, int height);

// Fraction of pixels that are not fully transparent: the tests' check that a picture has ink.
float Coverage(const gfx::Image& image);

}  // namespace crux::hudart
