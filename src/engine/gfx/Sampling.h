#pragma once
// How finely a flat draw samples its picture. A HUD picture drawn at its own size or larger never
// reads a coarser mip level, yet a mipmapped filter still has the software renderer work out a
// level at every pixel: a sixth of the HUD's cost at 1080x1920. Such a draw is given the plain
// linear filter, which draws the same picture.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/GfxMath.h"
#include "platform/Mesh.h"

namespace crux::engine::gfx {

// Triangles beyond this many are not measured: the draws that gain are quads and sliced panels,
// and a rock face measured every frame would cost more than it saves.
inline constexpr std::size_t kMeasuredTrianglesAtMost = 64;

// The most texels a step of one pixel along either screen axis crosses anywhere on the submesh
// (the footprint GL chooses a mip level from; at most 1 means no level but the finest is read).
// `objectToClip` takes the mesh to clip space, `viewport` is the pass's size in pixels and
// `texels` the texture's finest level in texels, tiling included. Infinity when it cannot tell:
// a perspective draw (the footprint changes across a triangle), more triangles than
// kMeasuredTrianglesAtMost, an index past the vertices.
float LargestTexelStep(const crux::gfx::Mat4& objectToClip, crux::gfx::Vec2 viewport, const crux::gfx::Mesh& mesh,
                       int submesh, crux::gfx::Vec2 texels);

// Which blocks of a picture hold any ink (alpha above zero) or touch it: a see-through HUD quad
// is drawn only over the blocks its picture inks, since a pixel that blends nothing still costs
// the software renderer a whole textured, blended pixel, and the stick's ring is mostly air.
struct InkMap {
  static constexpr int kBlock = 8;  // texels a side
  int width = 0, height = 0;        // texels
  int columns = 0, rows = 0;
  // Rows from the texture's foot (v = 0) up. A block counts as inked when ink lies within one
  // texel of it: bilinear filtering anywhere over the block reads that far.
  std::vector<std::uint8_t> inked;

  bool Empty() const { return inked.empty(); }
  bool Inked(int column, int row) const {
    return inked[static_cast<std::size_t>(std::clamp(row, 0, rows - 1)) * columns + std::clamp(column, 0, columns - 1)] != 0;
  }
};

// `rgba` rows from the top of the picture down, as pictures run.
InkMap MapInk(std::span<const std::uint8_t> rgba, int width, int height);

// The part of a textured quad whose pixels can read ink when drawn with bilinear filtering from
// the finest level only (a draw DrawnMagnified): the quad cut along block lines, only the inked
// blocks kept, with the quad's own positions, uvs, colour and winding. Nullopt when the mesh is
// not a quad it can cut (four corners of a uv rectangle within 0..1 mapped onto a parallelogram,
// one colour, two triangles), or when every block is inked and cutting gains nothing; a mesh
// without triangles when nothing is inked.
std::optional<crux::gfx::Mesh> TrimmedQuad(const crux::gfx::Mesh& quad, int submesh, const InkMap& ink);

}  // namespace crux::engine::gfx
