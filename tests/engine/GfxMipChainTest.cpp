/*
 * Checks Halve, which makes the next smaller mip level from RGBA bytes, first on tiny grey
 * pictures with hand-worked results, then on larger patterned ones against a plain block average
 * computed in the test. A last case covers input whose byte count does not fit its stated size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/MipChain.h"

namespace crux::engine::gfx {
namespace {

// One channel's values, the same in all four, for pictures small enough to check by eye.
std::vector<std::uint8_t> Grey(std::initializer_list<int> values) {
  std::vector<std::uint8_t> rgba;
  for (int v : values)
    for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<std::uint8_t>(v));
  return rgba;
}

TEST(GfxMipChainTest, EachLevelIsTheRoundedMeanOfTheBlocksUnderIt) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<std::uint8_t> in;
    int outWidth, outHeight;
    std::vector<std::uint8_t> out;
  };
  // In the first case 765 / 4 = 191.25 gives 191. In the three-wide row the single output pixel
  // takes all three inputs, 90 / 3 = 30, so the odd column is not dropped.
  const Case cases[] = {
      {"2x2 to one", 2, 2, Grey({0, 255, 255, 255}), 1, 1, Grey({191})},
      {"rounds half up", 2, 1, Grey({0, 1}), 1, 1, Grey({1})},
      {"4x2 to two", 4, 2, Grey({10, 20, 100, 100, 30, 40, 100, 100}), 2, 1, Grey({25, 100})},
      {"odd column folded in", 3, 1, Grey({0, 0, 90}), 1, 1, Grey({30})},
      {"a column stays one wide", 1, 4, Grey({0, 10, 20, 30}), 1, 2, Grey({5, 25})},
      {"one pixel stays", 1, 1, Grey({7}), 1, 1, Grey({7})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MipLevel level = Halve(c.in, c.width, c.height);
    EXPECT_EQ(level.width, c.outWidth);
    EXPECT_EQ(level.height, c.outHeight);
    EXPECT_EQ(level.rgba, c.out);
  }
}

// Every channel on its own, in pictures large enough for the quick run of whole blocks, with and
// without an odd last row and column.
TEST(GfxMipChainTest, EachChannelOfALargerPictureIsTheMeanOfItsOwnBlock) {
  for (auto [width, height] : {std::pair{8, 6}, {9, 7}, {2, 5}, {7, 1}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    std::vector<std::uint8_t> in(static_cast<std::size_t>(width) * height * 4);
    // Neighbouring channels differ by 37 modulo 256, so a result that mixed channels would show.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>((i * 37 + i / 4 * 11) % 256);
    const MipLevel level = Halve(in, width, height);
    // The loops below index by the level's size, so a wrong size has to end the test here.
    ASSERT_EQ(level.width, std::max(1, width / 2));
    ASSERT_EQ(level.height, std::max(1, height / 2));
    for (int y = 0; y < level.height; ++y)
      for (int x = 0; x < level.width; ++x) {
        // The last row and column of blocks run to the picture's edge. For 9x7 the level is 4x3,
        // and its last block covers columns 6 to 8 and rows 4 to 6, nine pixels instead of four.
        const int y0 = 2 * y, y1 = y == level.height - 1 ? height : 2 * y + 2;
        const int x0 = 2 * x, x1 = x == level.width - 1 ? width : 2 * x + 2;
        const int count = (y1 - y0) * (x1 - x0);
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int sy = y0; sy < y1; ++sy)
            for (int sx = x0; sx < x1; ++sx) sum += in[(static_cast<std::size_t>(sy) * width + sx) * 4 + c];
          // Adding half the count before the integer division rounds halves up: a sum of 10 over 4
          // gives 12 / 4 = 3.
          EXPECT_EQ(level.rgba[(static_cast<std::size_t>(y) * level.width + x) * 4 + c], (sum + count / 2) / count)
              << "pixel " << x << "," << y << " channel " << c;
        }
      }
  }
}

TEST(GfxMipChainTest, PixelsThatDoNotMatchTheSizeGiveABlankLevel) {
  // Three pixels are given where 2x2 needs four.
  const MipLevel level = Halve(Grey({1, 2, 3}), 2, 2);
  EXPECT_EQ(level.width, 1);
  EXPECT_EQ(level.rgba, std::vector<std::uint8_t>(4, 0));
}

}  // namespace
}  // namespace crux::engine::gfx
