#pragma once
// The menu's pictures, drawn from numbers like the HUD's: the coin, the cup, the roster arrow,
// each climber's portrait from their look, and each rock's picture from its own outline, sky and
// colours. Pictures the game tints (the cup) are white with grey shading.

#include <cstdint>

#include "platform/Image.h"

namespace crux {
struct ClimberLook;
struct RockDef;
}  // namespace crux

namespace crux::menuart {

// Raise when the coin, the cup or the arrow paints differently for the same size: kept copies
// follow it.
inline constexpr std::int64_t kIconPaintVersion = 1;
gfx::Image Coin(int size);
gfx::Image Cup(int size);
// A chevron pointing right, white with a dark rim.
gfx::Image Arrow(int width, int height);
// A white disc with a purple play triangle: this button plays a video.
gfx::Image VideoSign(int size);
// Head and shoulders of the climber on a soft sky: skin, hair, shirt, harness and headwear.
gfx::Image Portrait(int size, const ClimberLook& look);
// The whole route from the ground to the cup's height, squeezed into the picture, under the
// rock's sky, the holds in the rock's colours.
gfx::Image RockPicture(int width, int height, const RockDef& rock);

}  // namespace crux::menuart
