#include <gtest/gtest.h>

#include <limits>

#include "engine/gfx/SceneScale.h"

namespace crux::engine::gfx {
namespace {

// Frames of one duration, a second's worth at a time.
float After(SceneScale& s, float frameSeconds, int seconds, int screenHeight = 1920) {
  for (int i = 0; i < 30 * seconds; ++i) s.Observe(frameSeconds, screenHeight);
  return s.scale();
}

TEST(GfxSceneScaleTest, SlowFramesDrawTheSceneSmallerDownToTheFloorAndFastOnesBringItBack) {
  SceneScale s;
  EXPECT_EQ(After(s, 0.020f, 3), 1.0f) << "inside the budget: full resolution";
  const float once = After(s, 0.066f, 1);
  EXPECT_LT(once, 0.8f) << "twice the budget: about a 1/sqrt(2) scale";
  EXPECT_GT(once, 0.6f);
  EXPECT_EQ(After(s, 0.2f, 10), 0.5f) << "never under half";
  EXPECT_EQ(After(s, 0.030f, 5), 0.5f) << "just inside the budget: stays";
  EXPECT_EQ(After(s, 0.010f, 20), 1.0f) << "plenty of time: back to full";
}

TEST(GfxSceneScaleTest, TheFloorKeepsEnoughRowsForTheClimber) {
  struct Case {
    int height;
    float floor;
  };
  for (const Case c : {Case{960, 0.75f}, Case{1440, 0.5f}, Case{1920, 0.5f}, Case{600, 1.0f}, Case{0, 1.0f}}) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(SceneScale::Floor(c.height), c.floor);
    SceneScale s;
    EXPECT_EQ(After(s, 1.0f, 10, c.height), c.floor);
  }
}

TEST(GfxSceneScaleTest, NonsenseTimesChangeNothing) {
  SceneScale s;
  for (int i = 0; i < 100; ++i) s.Observe(-1, 1920);
  for (int i = 0; i < 100; ++i) s.Observe(std::numeric_limits<float>::infinity(), 1920);
  for (int i = 0; i < 100; ++i) s.Observe(std::numeric_limits<float>::quiet_NaN(), 1920);
  EXPECT_EQ(s.scale(), 1.0f);
}

}  // namespace
}  // namespace crux::engine::gfx
