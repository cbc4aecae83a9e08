#pragma once
// Smaller copies of a picture for a texture's mip levels, worked out on the CPU: the software
// renderer builds its own by compiling a shader on first use, which cost a third of the start.

#include <cstdint>
#include <span>
#include <vector>

namespace crux::engine::gfx {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Half the size on each side (at least 1): every pixel the rounded mean of the 2x2 block under
// it; an odd last row or column is folded into its neighbour's block.
MipLevel Halve(std::span<const std::uint8_t> rgba, int width, int height);

}  // namespace crux::engine::gfx
