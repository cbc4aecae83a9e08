/*
 * Checks the PNG functions in memory and through files in a temporary directory. Intact images
 * must come back byte for byte, while damaged data, missing files and unusable images must give an
 * empty result and a log line, which LogCapture collects.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "engine/gfx/Png.h"

namespace crux::testing {
namespace {

using crux::gfx::Image;
using namespace crux::engine::gfx;

// Both sides must be at least 2, since w - 1 and h - 1 are divisors.
Image Gradient(int w, int h) {
  Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<std::uint8_t>((x + y) & 0xff);
      p[3] = static_cast<std::uint8_t>(x % 2 ? 255 : 100);  // alpha survives too
    }
  return image;
}

TEST(GfxPngTest, RoundTripKeepsEveryPixel) {
  Image image = Gradient(37, 21);  // odd sizes: no row padding assumptions
  auto bytes = EncodePng(image);
  ASSERT_TRUE(bytes);
  auto back = DecodePng(*bytes, "test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->rgba, image.rgba);

  TempDataDir dir;
  ASSERT_TRUE(SavePng(dir / "share.png", image));
  auto loaded = LoadPng(dir / "share.png");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->rgba, image.rgba);
}

TEST(GfxPngTest, DamagedDataFailsCleanlyWithALogLine) {
  auto good = EncodePng(Gradient(16, 16));
  ASSERT_TRUE(good);
  std::vector<std::uint8_t> flipped = *good;
  flipped[flipped.size() / 2] ^= 0xff;  // inside the image data: a bad CRC
  std::vector<std::uint8_t> badHeader = *good;
  // The width starts at byte 16, after the 8-byte signature and the header chunk's 4-byte length
  // and 4-byte type.
  badHeader[16] = badHeader[17] = badHeader[18] = badHeader[19] = 0xff;  // width 4 billion
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"zero bytes", {}},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"signature only", std::vector<std::uint8_t>(good->begin(), good->begin() + 8)},
      {"truncated", std::vector<std::uint8_t>(good->begin(), good->begin() + static_cast<long>(good->size() / 2))},
      {"damaged data", flipped},
      {"absurd size", badHeader},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps earlier lines out of the count.
    LogCapture log;
    EXPECT_FALSE(DecodePng(c.bytes, c.name)) << c.name;
    ASSERT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_NE(log.lines[0].find(c.name), std::string::npos) << log.lines[0];
  }
}

TEST(GfxPngTest, NothingToEncodeOrNoFileFailsCleanly) {
  LogCapture log;
  EXPECT_FALSE(EncodePng(Image{}));
  // A 4x4 image needs 64 bytes, not 10.
  EXPECT_FALSE(EncodePng(Image{4, 4, std::vector<std::uint8_t>(10)}));
  EXPECT_FALSE(LoadPng("/nonexistent/share.png"));
  TempDataDir dir;
  EXPECT_FALSE(SavePng(dir / "empty.png", Image{}));
  EXPECT_FALSE(files::Exists(dir / "empty.png"));
  // Four calls fail, so four lines are expected: a save that logged twice for its one failure
  // would break the count.
  EXPECT_EQ(log.lines.size(), 4u);
}

}  // namespace
}  // namespace crux::testing
