/*
 * Tests the named axes that on-screen controls write and game code reads through Input. Writers
 * hold the id they got from registering, while readers ask by name, so much of this is about ids
 * that have outlived their axis. The axes are shared static state, which the fixture clears before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LogCapture.h"
#include "platform/Input.h"

namespace crux {
namespace {

class VirtualAxes : public ::testing::Test {
 protected:
  void SetUp() override { Input::ResetVirtualAxes(); }
  void TearDown() override { Input::ResetVirtualAxes(); }
};

TEST_F(VirtualAxes, RegisteredAxesReadBackByNameAndUnknownNamesReadZero) {
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(Input::AxisExists("Horizontal"));

  const VirtualAxisId h = Input::RegisterVirtualAxis("Horizontal");
  const VirtualAxisId v = Input::RegisterVirtualAxis("Vertical");
  ASSERT_TRUE(h);
  ASSERT_TRUE(v);
  EXPECT_NE(h, v);
  EXPECT_TRUE(Input::AxisExists("Horizontal"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

  EXPECT_TRUE(Input::SetAxis(h, 0.5f));
  EXPECT_TRUE(Input::SetAxis(v, -0.71f));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_EQ(Input::GetAxis("Vertical"), -0.71f);
  // An unknown name reads 0 just like an axis at rest; AxisExists is what tells them apart.
  EXPECT_EQ(Input::GetAxis("horizontal"), 0.0f);  // names are exact
  EXPECT_EQ(Input::GetAxis(""), 0.0f);

  EXPECT_TRUE(Input::UnregisterVirtualAxis("Horizontal"));
  EXPECT_FALSE(Input::UnregisterVirtualAxis("Horizontal"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(Input::IsRegistered(h));
  // A write through a removed id reports false and must not bring the axis back.
  EXPECT_FALSE(Input::SetAxis(h, 1.0f));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), -0.71f);
}

TEST_F(VirtualAxes, RegisteringATakenNameReplacesTheAxisAndStrandsTheOldWriter) {
  const VirtualAxisId first = Input::RegisterVirtualAxis("Horizontal");
  Input::SetAxis(first, 0.8f);
  // Starts after the first registration, so the one line expected below belongs to the second.
  testing::LogCapture log;
  const VirtualAxisId second = Input::RegisterVirtualAxis("Horizontal");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Horizontal"), std::string::npos);
  // The new axis starts at rest and does not take over the 0.8 of the old one.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

  EXPECT_FALSE(Input::SetAxis(first, 1.0f));
  // The name is taken again, but by another id. Removing by the old id must fail, or a late
  // clean-up by the first writer would take away the second one's axis.
  EXPECT_FALSE(Input::UnregisterVirtualAxis(first));
  EXPECT_TRUE(Input::SetAxis(second, -0.3f));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.3f);

  // The stick's own way: remove what is there, then register; no complaint.
  EXPECT_TRUE(Input::UnregisterVirtualAxis("Horizontal"));
  const VirtualAxisId third = Input::RegisterVirtualAxis("Horizontal");
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(Input::IsRegistered(second));
  EXPECT_TRUE(Input::UnregisterVirtualAxis(third));
  EXPECT_FALSE(Input::AxisExists("Horizontal"));
}

TEST_F(VirtualAxes, ValuesThatAreNotNumbersAreStoredAsZero) {
  const VirtualAxisId h = Input::RegisterVirtualAxis("Horizontal");
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    // A value other than zero goes in first, so reading 0 afterwards proves that the bad value was
    // stored as zero and not just ignored. SetAxis still returns true, because the axis exists.
    Input::SetAxis(h, 0.4f);
    EXPECT_TRUE(Input::SetAxis(h, bad));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << bad;
  }
  // A default id names no axis, so both calls refuse it.
  EXPECT_FALSE(Input::SetAxis(VirtualAxisId{}, 1.0f));
  EXPECT_FALSE(Input::UnregisterVirtualAxis(VirtualAxisId{}));
}

TEST_F(VirtualAxes, ResetForgetsEveryAxisAndEarlierIdsStayGone) {
  const VirtualAxisId before = Input::RegisterVirtualAxis("Vertical");
  Input::SetAxis(before, 1.0f);
  Input::ResetVirtualAxes();
  EXPECT_FALSE(Input::AxisExists("Vertical"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  const VirtualAxisId after = Input::RegisterVirtualAxis("Vertical");
  // Ids are not handed out again after a reset; otherwise a writer from before it would move the
  // new axis of the same name.
  EXPECT_NE(before, after);
  EXPECT_FALSE(Input::SetAxis(before, 0.5f));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace crux
