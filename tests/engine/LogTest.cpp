#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/Log.h"

namespace crux::testing {
namespace {

// Debug lines (the autopilot's trace) cost nothing and say nothing until asked for; the other
// levels always get through.
TEST(Log, DebugLinesOnlyWhenAskedFor) {
  LogCapture capture;
  log::SetMinLevel(log::Level::Info);
  EXPECT_FALSE(log::Enabled(log::Level::Debug));
  EXPECT_TRUE(log::Enabled(log::Level::Warning));
  log::Debug("hidden");
  log::Info("shown");
  log::SetMinLevel(log::Level::Debug);
  EXPECT_TRUE(log::Enabled(log::Level::Debug));
  log::Debug("asked for");
  log::SetMinLevel(log::Level::Info);
  EXPECT_EQ(capture.lines, (std::vector<std::string>{"shown", "asked for"}));
}

}  // namespace
}  // namespace crux::testing
