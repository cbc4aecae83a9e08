/*
 * Checks the parameter sets behind the two screen filters, with no graphics involved. An instance
 * publishes its fields to static values shared by its type, takes them back from there, and then
 * advances its clock by one frame, which returns the named properties for the shader in a fixed
 * order. Because the shared values are static they would leak from one test into the next, so the
 * fixture resets both types before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "effects/FilterParams.h"

namespace crux {
namespace {

class FilterParams : public ::testing::Test {
 protected:
  void SetUp() override { ResetBoth(); }
  void TearDown() override { ResetBoth(); }
  static void ResetBoth() {
    ArcadeFilterParams::ResetShared();
    VintageFilterParams::ResetShared();
  }
};

TEST_F(FilterParams, ArcadeDefaultsFeedTheMaterialInOrder) {
  ArcadeFilterParams arcade;
  arcade.PublishShared();
  arcade.TakeShared();
  // TimeX starts at 1, so a frame of 0.25 s gives 1.25. Width and height land in x and y of the
  // resolution, with z and w at zero.
  const auto props = arcade.NextFrame(0.25f, 1080, 1920);
  const ShaderProperty expected[] = {
      {"_TimeX", 1.25f}, {"_Value", 1.0f},  {"_Value2", 0.5f},
      {"_Value3", 1.0f}, {"_Value4", 1.0f}, {"_ScreenResolution", Float4{1080.0f, 1920.0f, 0.0f, 0.0f}},
  };
  ASSERT_EQ(props.size(), std::size(expected));
  for (std::size_t i = 0; i < props.size(); ++i) EXPECT_EQ(props[i], expected[i]) << expected[i].name;

  VintageFilterParams vintage;
  const auto vprops = vintage.NextFrame(0.5f);
  EXPECT_EQ(vprops[0], (ShaderProperty{"_TimeX", 1.5f}));
  EXPECT_EQ(vprops[1], (ShaderProperty{"_Distortion", 1.0f}));
}

TEST_F(FilterParams, TimeWrapsToZeroOnlyPastOneHundredSeconds) {
  struct Case {
    float time, frame, next;
  };
  // The limit itself is still allowed: 99 + 1 stays at 100. Past it the excess is dropped, not
  // carried over: 99.99 + 0.02 gives 0, not 0.01. A NaN frame also gives 0, so one bad frame time
  // cannot poison the clock for good.
  const Case cases[] = {
      {1.0f, 1.0f / 30.0f, 1.0f + 1.0f / 30.0f},
      {99.99f, 0.02f, 0.0f},
      {99.0f, 1.0f, 100.0f},
      {100.0f, 0.0f, 100.0f},
      {0.0f, 0.0f, 0.0f},
      {50.0f, std::nanf(""), 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(NextFilterTime(c.time, c.frame), c.next) << c.time << " + " << c.frame;

  ArcadeFilterParams arcade;
  arcade.TimeX = 99.99f;
  EXPECT_EQ(arcade.NextFrame(0.02f, 640, 480)[0], (ShaderProperty{"_TimeX", 0.0f}));
  // The wrapped time must be stored in the field too, or the next frame would count on from the
  // old one.
  EXPECT_EQ(arcade.TimeX, 0.0f);
  VintageFilterParams vintage;
  vintage.TimeX = 99.99f;
  EXPECT_EQ(vintage.NextFrame(0.02f)[0], (ShaderProperty{"_TimeX", 0.0f}));
}

TEST_F(FilterParams, SharedDistortionReachesEveryFilterAndOverridesItsOwnField) {
  VintageFilterParams a, b;
  a.Distortion = 2.0f;
  a.PublishShared();
  b.Distortion = 5.0f;
  b.PublishShared();  // created last: its value is the one everybody takes
  a.TakeShared();
  b.TakeShared();
  EXPECT_EQ(a.Distortion, 5.0f);
  EXPECT_EQ(b.Distortion, 5.0f);

  VintageFilterParams::ChangeDistortion = 3.0f;
  a.TakeShared();
  b.TakeShared();
  EXPECT_EQ(a.Distortion, 3.0f);
  EXPECT_EQ(b.Distortion, 3.0f);
  EXPECT_EQ(b.NextFrame(0.0f)[1], (ShaderProperty{"_Distortion", 3.0f}));

  // TakeShared copies one way, from the shared value over the field, so an unpublished write is
  // lost.
  a.Distortion = 7.0f;
  a.TakeShared();
  EXPECT_EQ(a.Distortion, 3.0f);
}

TEST_F(FilterParams, ArcadeFieldsMirrorTheirOwnSharedValue) {
  ArcadeFilterParams arcade;
  // Four different values, so that two fields crossed on the way to the shared values would show.
  arcade.Interferance_Size = 2.0f;
  arcade.Interferance_Speed = 3.0f;
  arcade.Contrast = 4.0f;
  arcade.Value4 = 5.0f;
  arcade.PublishShared();
  EXPECT_EQ(ArcadeFilterParams::ChangeValue, 2.0f);
  EXPECT_EQ(ArcadeFilterParams::ChangeValue2, 3.0f);
  EXPECT_EQ(ArcadeFilterParams::ChangeValue3, 4.0f);
  EXPECT_EQ(ArcadeFilterParams::ChangeValue4, 5.0f);

  // This instance never publishes: 2, 3 and 5 reach it from the first one's publish, 1.4 from the
  // direct write. Index 0 holds the time, so the values start at 1.
  ArcadeFilterParams other;
  ArcadeFilterParams::ChangeValue3 = 1.4f;
  other.TakeShared();
  const auto props = other.NextFrame(0.0f, 1, 1);
  EXPECT_EQ(std::get<float>(props[1].value), 2.0f);
  EXPECT_EQ(std::get<float>(props[2].value), 3.0f);
  EXPECT_EQ(std::get<float>(props[3].value), 1.4f);
  EXPECT_EQ(std::get<float>(props[4].value), 5.0f);

  ArcadeFilterParams::ResetShared();
  VintageFilterParams::ChangeDistortion = 9.0f;
  VintageFilterParams::ResetShared();
  EXPECT_EQ(ArcadeFilterParams::ChangeValue, 1.0f);
  EXPECT_EQ(ArcadeFilterParams::ChangeValue2, 0.5f);
  EXPECT_EQ(ArcadeFilterParams::ChangeValue3, 1.0f);
  EXPECT_EQ(ArcadeFilterParams::ChangeValue4, 1.0f);
  EXPECT_EQ(VintageFilterParams::ChangeDistortion, 1.0f);
}

}  // namespace
}  // namespace crux
