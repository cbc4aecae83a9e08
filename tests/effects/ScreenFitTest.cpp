#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effects/ScreenFit.h"

namespace crux {
namespace {

TEST(ScreenFit, CanvasFitsWidthOnlyBelowNineBySixteen) {
  struct Case {
    int width, height;
    float match;
  };
  const Case cases[] = {
      {1080, 1920, 1.0f},  // exactly 9:16
      {1080, 2340, 0.0f},  // about 0.46
      {1079, 1920, 0.0f}, {1440, 3200, 0.0f}, {1536, 2048, 1.0f}, {1920, 1080, 1.0f},
      {0, 1920, 1.0f},    {1080, 0, 1.0f},    {0, 0, 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvasMatchFor(c.width, c.height), c.match) << c.width << "x" << c.height;
}

TEST(ScreenFit, OrthographicSizeFitsTheWidthOnPhonesAndAPhonesHeightOnWiderScreens) {
  struct Case {
    float sceneWidth;
    int width, height;
    float size;
  };
  const Case cases[] = {
      {5.9f, 1080, 1920, 5.2444444f},  // 9:16: the width and the height both fit
      {5.9f, 540, 960, 5.2444444f},
      {5.9f, 1080, 2340, 6.3916667f},  // narrower: the width fits, more rock shows above and below
      {5.9f, 1920, 1080, 5.2444444f},  // landscape: the height a 9:16 screen shows
      {5.9f, 1536, 2048, 5.2444444f},  // a tablet
      {10.0f, 100, 100, 8.8888889f},
  };
  for (const Case& c : cases) {
    const auto size = OrthographicSizeFor(c.sceneWidth, c.width, c.height);
    ASSERT_TRUE(size) << c.width << "x" << c.height;
    EXPECT_NEAR(*size, c.size, 1e-5f) << c.width << "x" << c.height;
    // Visible width = 2 × size × width / height: never less than the scene's.
    EXPECT_GE(2.0f * *size * float(c.width) / float(c.height), c.sceneWidth - 1e-5f);
  }
  EXPECT_FALSE(OrthographicSizeFor(5.9f, 0, 1920));
  EXPECT_FALSE(OrthographicSizeFor(5.9f, 1080, 0));
  EXPECT_FALSE(OrthographicSizeFor(5.9f, -1080, 1920));
}

TEST(ScreenFit, ParallaxWrapsIntoTheTileAndNeverGoesNegative) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float time, speed, tile, shift;
  };
  const Case cases[] = {
      {2.5f, 1.0f, 4.0f, 2.5f},   {4.5f, 1.0f, 4.0f, 0.5f}, {4.0f, 1.0f, 4.0f, 0.0f},
      {0.0f, 1.0f, 4.0f, 0.0f},   {3.0f, 2.0f, 4.0f, 2.0f}, {-1.0f, 1.0f, 4.0f, 3.0f},  // negative time
      {2.5f, -1.0f, 4.0f, 1.5f},                                                        // backwards
      {-2.5f, -1.0f, 4.0f, 2.5f},                                                       // both negative
      {4.5f, 1.0f, -4.0f, 0.5f},   // the tile's sign does not count
      {-1e-7f, 1.0f, 4.0f, 0.0f},  // a remainder that would round up to the tile
      {2.5f, 1.0f, 0.0f, 0.0f},    // no tile: stands still
      {2.5f, 0.0f, 4.0f, 0.0f},   {inf, 1.0f, 4.0f, 0.0f},  {2.5f, nan, 4.0f, 0.0f},
      {2.5f, 1.0f, nan, 0.0f},    {2.5f, 1.0f, inf, 0.0f},
  };
  for (const Case& c : cases) {
    const float s = ParallaxShift(c.time, c.speed, c.tile);
    EXPECT_NEAR(s, c.shift, 1e-6f) << c.time << " s at " << c.speed << " over " << c.tile;
    EXPECT_GE(s, 0.0f);
    if (c.tile != 0.0f && std::isfinite(c.tile)) {
      EXPECT_LT(s, std::fabs(c.tile));
    }
  }
}

TEST(ScreenFit, SpinTurnsAHundredDegreesASecondAboutY) {
  EXPECT_EQ(SpinStep({10, 20, 30}, 0.5f), (Vec3{10, 70, 30}));
  EXPECT_NEAR(SpinStep({0, 350, 0}, 0.2f).y, 10.0f, 1e-4f);
  EXPECT_EQ(SpinStep({0, 90, 0}, 0.0f).y, 90.0f);  // paused
  Vec3 a{};
  for (int frame = 0; frame < 30 * 3600; ++frame) a = SpinStep(a, 1.0f / 30.0f);
  EXPECT_GE(a.y, 0.0f);
  EXPECT_LT(a.y, 360.0f);
  EXPECT_EQ(SpinStep({0, std::nanf(""), 0}, 0.1f).y, 0.0f);
}

}  // namespace
}  // namespace crux
