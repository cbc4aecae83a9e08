#pragma once
// The meshes a climb scene is drawn with, made from a rock's numbers: the holds as bevelled
// stone, their shadows on the wall, moss and snow on their tops, the plants and stones on the
// ledges, the cup, the water and the background layers.

#include <cstdint>
#include <functional>

#include "platform/Mesh.h"
#include "rock/RockFile.h"

namespace crux::rockmesh {

// Depths of a hold, toward the camera negative: its face, the back of its bevel, its shadow.
inline constexpr float kFrontZ = -0.45f;
inline constexpr float kBackZ = 0.5f;
inline constexpr float kShadowZ = 0.7f;
inline constexpr float kWallZ = 1.3f;

// How one piece differs from the rock's plain stone where it stands: `stone` gives the palette at
// a height (a band of other stone), `light` the light's tint there (even between the heights its
// triangles span), `shade` (0..1) the shadow it lies in. A tall piece given a `stone` or a
// `shade` has its face cut into courses, so they lie across it. A slab's stone is `polish`ed smooth and pale, the lips of close holds carry `chalk`, a
// pothole's basin is `wet`.
struct PieceLook {
  std::function<RockPalette(float y)> stone;
  std::function<gfx::Color(float y)> light;
  std::function<float(float y)> shade;
  float polish = 0, chalk = 0, wet = 0;
};

// The hold seen from the front: a flat face and a bevel that widens toward the wall, the face
// banded and mottled from the palette, the bevel darkening into the crevice behind.
gfx::Mesh Piece(const RockPiece& piece, const RockPalette& palette, std::uint32_t seed, const PieceLook& look = {});
// The piece's shade on the wall: its outline shifted down and right as a soft dark patch, and a
// darkening all round where it grows out of the wall. Drawn over the wall without a depth test,
// so the wall's relief does not bite holes in it; `inside` (metres inside the wall's outline at a
// point, negative outside) fades it out where it would fall beside the wall, on the sky.
gfx::Mesh Shadow(const RockPiece& piece, const std::function<float(float, float)>& inside = {});
// Strips along the edges that face up: snow above the snow line, else moss.
gfx::Mesh TopCover(const RockPiece& piece, gfx::Color color, float thickness);

gfx::Mesh Decoration(const Decoration& d, const RockPalette& palette, std::uint32_t seed);

// A golden cup, standing on its foot at the origin, about 0.6 m tall.
gfx::Mesh Cup();
// A soft round glow behind the cup.
gfx::Mesh Glow(float radius, gfx::Color color);
// Rays of light fanning up from the origin over the upper half, `count` of them, fading out by
// `radius`.
gfx::Mesh Rays(int count, float radius, gfx::Color color);

// A vertical gradient quad, bottom to top.
gfx::Mesh Gradient(float x0, float y0, float x1, float y1, gfx::Color bottom, gfx::Color top);
// A skyline of the layer's kind, `width` across and centred on x = 0, its foot at y = 0. The air
// between it and the rock pales it toward `haze` (the sky at the horizon), most at its foot and
// most for the farthest layers.
gfx::Mesh Skyline(const BackgroundLayer& layer, float width, gfx::Color haze);
// Soft clouds over one tile of `tileWidth`, drawn kCloudCopies times side by side so a scroll by
// one tile is seamless and the widest window sees no end to them.
inline constexpr int kCloudCopies = 9;
gfx::Mesh Clouds(const BackgroundLayer& layer, float tileWidth);

// The water's front, `columns` wide: its top row is what the surface animation moves.
gfx::Mesh WaterBody(const WaterVolume& water, int columns);

}  // namespace crux::rockmesh
