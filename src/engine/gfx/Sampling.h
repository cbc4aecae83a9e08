#pragma once
// How finely a flat draw samples its picture. A HUD picture drawn at its own size or larger never
// reads a coarser mip level, yet a mipmapped filter still has the software renderer work out a
// level at every pixel: a sixth of the HUD's cost at 1080x1920. Such a draw is given the plain
// linear filter, which draws the same picture.

#include <cstddef>
#include <limits>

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

}  // namespace crux::engine::gfx
