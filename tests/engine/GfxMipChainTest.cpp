#include <gtest/gtest.h>

#include <cstdint>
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

TEST(GfxMipChainTest, PixelsThatDoNotMatchTheSizeGiveABlankLevel) {
  const MipLevel level = Halve(Grey({1, 2, 3}), 2, 2);
  EXPECT_EQ(level.width, 1);
  EXPECT_EQ(level.rgba, std::vector<std::uint8_t>(4, 0));
}

}  // namespace
}  // namespace crux::engine::gfx
