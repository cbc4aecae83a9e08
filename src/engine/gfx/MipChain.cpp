#include "engine/gfx/MipChain.h"

#include <algorithm>

namespace crux::engine::gfx {

MipLevel Halve(std::span<const std::uint8_t> rgba, int width, int height) {
  MipLevel out{.width = std::max(1, width / 2), .height = std::max(1, height / 2)};
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  if (rgba.size() != static_cast<std::size_t>(width) * height * 4) return out;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < out.height; ++y) {
    // The block's rows and columns; the last takes in an odd one left over.
    const int y0 = std::min(2 * y, height - 1);
    const int y1 = y == out.height - 1 ? height : std::min(2 * y + 2, height);
    std::uint8_t* to = out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4;
    int x = 0;
    // Plain 2x2 blocks, which are nearly all of them: they run at every start for every
    // mipmapped picture, so they skip the general loop's bounds.
    if (y1 - y0 == 2 && width >= 2) {
      const std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y0) * stride;
      const std::uint8_t* b = a + stride;
      for (; x < out.width - 1; ++x, a += 8, b += 8, to += 4)
        for (int c = 0; c < 4; ++c) to[c] = static_cast<std::uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
    }
    for (; x < out.width; ++x, to += 4) {
      const int x0 = std::min(2 * x, width - 1);
      const int x1 = x == out.width - 1 ? width : std::min(2 * x + 2, width);
      const int count = (y1 - y0) * (x1 - x0);
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) sum += rgba[(static_cast<std::size_t>(sy) * width + sx) * 4 + c];
        to[c] = static_cast<std::uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

}  // namespace crux::engine::gfx
