#pragma once
// The wall behind the holds: its mesh, whose sides and crest are chipped into a ragged skyline,
// the picture painted on it (jointed blocks, their cracks, the sunlit and shaded facets, bands,
// water stains and moss, in the rock's own colours), and the snow over it above the snow line.

#include <vector>

#include "platform/Image.h"
#include "platform/Mesh.h"
#include "rock/RockFile.h"

namespace crux::rockmesh {

// The picture spans the wall's width once and repeats upward every this many metres.
inline constexpr float kWallTileHeight = 16;
// The wall's vertex colours are kept this much under full, so a band of paler stone can brighten
// them; its material multiplies them back by the inverse.
inline constexpr float kWallHeadroom = 0.8f;

// The wall of `rock` in its own frame: x centred on 0, y from 0 at `foot` (metres below the start)
// up to a crest that falls away from the summit on both sides; relief toward -z. Vertex colours
// are the broad light and shade, each place's stone, light and shadow (`rock/RockLook.h`), times
// kWallHeadroom; uvs map the picture: u across the wall, v one per tile. Where the rock's far side
// is open, the wall has no triangles behind the chimney's air.
gfx::Mesh Wall(const RockDef& rock, float foot);
struct WallPictures {
  gfx::Image plain;
  gfx::Image snowy;  // the same rock with snow on its blocks' tops and in drifts; empty unless asked
};
// `across` x `tall` metres of the wall's picture, `width` x `height` pixels, tiling upward.
WallPictures PaintWall(const RockPalette& palette, float across, float tall, int width, int height, bool withSnow);
// The same pictures kept in the data directory by an earlier start, under a key of everything
// the painting takes: read back where a sound copy is kept, else painted (and kept, if `keep`).
WallPictures KeptWall(const RockPalette& palette, float across, float tall, int width, int height, bool withSnow,
                      bool keep = true);
// The part of `wall` above the snow line, to wear the snowy picture: the same surface and uvs,
// its alpha fading in over the first metres. Empty when the wall stays below the snow line.
gfx::Mesh WallSnow(const gfx::Mesh& wall, const RockPalette& palette, float foot);

// Where a wall stands, in the rock's frame (the wall's foot at `foot`): what lies on the wall
// near its edges must not spill over onto the sky.
class WallShape {
 public:
  WallShape(const gfx::Mesh& wall, float foot);
  // How far (x, y) lies inside the wall's outline, in metres; negative outside, and where the
  // wall is broken open onto the sky.
  float Inside(float x, float y) const;

 private:
  std::vector<gfx::Vec2> left_, right_, crest_;  // the outline's corners, bottom to top, left to right
  std::vector<char> unused_;                     // per grid vertex: inside an opening; empty: none
  std::size_t stride_ = 0;
  gfx::Vec2 origin_{}, step_{};
};

}  // namespace crux::rockmesh
