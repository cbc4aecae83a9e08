/*
 * Feeds invented frame times to a SceneScale and checks the scale it settles on. State carries
 * over: within a test each expectation starts from the scale the previous calls left, so their
 * order matters. The screen height passed with each frame decides how far down the scale may go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/gfx/SceneScale.h"

namespace crux::engine::gfx {
namespace {

// Frames of one duration, a second's worth at a time.
float After(SceneScale& s, float frameSeconds, int seconds, int screenHeight = 1920) {
  // Always 30 calls a second, whatever the frame time: 10 seconds of 0.2 s frames are 300
  // observations, or 60 s of frame time.
  for (int i = 0; i < 30 * seconds; ++i) s.Observe(frameSeconds, screenHeight);
  return s.scale();
}

TEST(GfxSceneScaleTest, SlowFramesDrawTheSceneSmallerDownToTheFloorAndFastOnesBringItBack) {
  SceneScale s;
  EXPECT_EQ(After(s, 0.020f, 3), 1.0f) << "inside the budget: full resolution";
  const float once = After(s, 0.066f, 1);
  EXPECT_LT(once, 0.8f) << "twice the budget: about a 1/sqrt(2) scale";
  EXPECT_GT(once, 0.6f);
  EXPECT_EQ(After(s, 0.2f, 10, 1440), 0.5f) << "never under half where a third leaves under 640 rows";
  EXPECT_EQ(After(s, 0.030f, 5), 0.5f) << "just inside the budget: stays";
  EXPECT_EQ(After(s, 0.010f, 20), 1.0f) << "plenty of time: back to full";
}

TEST(GfxSceneScaleTest, ATallScreenGoesToAThirdOnlyWhenHalfMissesTheBudgetAndComesBackWithoutSwinging) {
  constexpr float kThird = 1.0f / 3.0f;
  SceneScale s;
  EXPECT_EQ(After(s, 0.2f, 1), 0.5f) << "far over the budget from full: the floor first";
  EXPECT_EQ(After(s, 0.030f, 3), 0.5f) << "inside the budget at half: no lower";
  EXPECT_EQ(After(s, 0.040f, 1), kThird) << "over it at half: a third, a whole multiple of the screen";
  EXPECT_EQ(std::lround(1920 * s.scale()), 640);
  EXPECT_EQ(std::lround(1080 * s.scale()), 360);
  EXPECT_EQ(After(s, 0.2f, 5), kThird) << "never under a third";
  // Half scale has 2.25 times the pixels of a third, (1/2)² over (1/3)². If cost follows pixels,
  // 18 ms becomes about 40 and 12 ms becomes 27.
  EXPECT_EQ(After(s, 0.018f, 5), kThird) << "a third's 18 ms might be 40 at half: stays";
  EXPECT_EQ(After(s, 0.012f, 1), 0.5f) << "a third's 12 ms fits at half";
  EXPECT_EQ(After(s, 0.040f, 1), kThird);
  EXPECT_EQ(After(s, 0.5f, 1, 1440), 0.5f) << "turned to a screen too short for a third: the floor";
}

TEST(GfxSceneScaleTest, TheFloorKeepsEnoughRowsForTheClimber) {
  struct Case {
    int height;
    float floor, least;
  };
  // The heights sit on both sides of the limit: 1920 / 3 is exactly 640 rows, while 1919 / 3 falls
  // just short and stays at half. Heights of 600 and 0 keep full scale.
  for (const Case c : {Case{960, 0.75f, 0.75f}, Case{1440, 0.5f, 0.5f}, Case{1919, 0.5f, 0.5f},
                       Case{1920, 0.5f, 1.0f / 3}, Case{2400, 0.5f, 1.0f / 3}, Case{600, 1.0f, 1.0f},
                       Case{0, 1.0f, 1.0f}}) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(SceneScale::Floor(c.height), c.floor);
    EXPECT_EQ(SceneScale::Least(c.height), c.least);
    SceneScale s;
    EXPECT_EQ(After(s, 1.0f, 10, c.height), c.least);
  }
}

TEST(GfxSceneScaleTest, NonsenseTimesChangeNothing) {
  SceneScale s;
  for (int i = 0; i < 100; ++i) s.Observe(-1, 1920);
  for (int i = 0; i < 100; ++i) s.Observe(std::numeric_limits<float>::infinity(), 1920);
  // NaN compares false with everything, so a plain range check can let it through where it stops
  // -1.
  for (int i = 0; i < 100; ++i) s.Observe(std::numeric_limits<float>::quiet_NaN(), 1920);
  EXPECT_EQ(s.scale(), 1.0f);
}

}  // namespace
}  // namespace crux::engine::gfx
