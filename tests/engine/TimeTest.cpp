// The clock: frame durations, game time, the time scale, and the fixed physics steps per frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "SceneTestKit.h"

namespace crux::testing {
namespace {

using ::testing::ElementsAre;

// Counts physics steps per frame: OnFrameBegin opens a zero entry and FixedStep raises the last
// one. This needs OnFrameBegin to run before the frame's first step, because back() on an empty
// vector is undefined.
class StepCounter : public EngineSystem {
 public:
  std::vector<int> perFrame;
  std::vector<float> sizes;
  void OnFrameBegin() override { perFrame.push_back(0); }
  void FixedStep(float dt) override {
    ++perFrame.back();
    sizes.push_back(dt);
  }
};

// The three vectors run in parallel, so scales needs an entry for each frame and expected must
// have the same length to compare equal.
struct StepCase {
  const char* what;
  float fixedDt;
  int maxSteps;
  std::vector<float> frames;  // frame durations
  std::vector<float> scales;  // time scale per frame
  std::vector<int> expected;  // steps per frame
};

// Unused time carries over between frames. At 30 fps with 5 ms steps, 33.3 ms gives 6 steps and
// leaves 3.3 ms; the next frame has 36.7 ms for 7 steps, and the third has 35 ms for 7.
TEST(Time, FixedStepsFollowScaledTimeWhateverTheFrameDurations) {
  const StepCase cases[] = {
      {"even frames, exact multiple", 0.005f, 32, {0.02f, 0.02f, 0.02f}, {1, 1, 1}, {4, 4, 4}},
      {"30 fps at 200 Hz carries the remainder", 0.005f, 32, {1 / 30.f, 1 / 30.f, 1 / 30.f}, {1, 1, 1}, {6, 7, 7}},
      {"uneven frames", 0.01f, 32, {0.004f, 0.004f, 0.004f, 0.025f, 0.0f}, {1, 1, 1, 1, 1}, {0, 0, 1, 2, 0}},
      {"half speed", 0.01f, 32, {0.02f, 0.02f, 0.02f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
      {"paused", 0.01f, 32, {0.02f, 0.02f, 0.02f}, {0, 0, 1}, {0, 0, 2}},
      {"double speed", 0.01f, 32, {0.015f, 0.015f}, {2, 2}, {3, 3}},
      {"a long frame is capped and its excess dropped", 0.01f, 5, {0.5f, 0.02f}, {1, 1}, {5, 2}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh host per case keeps one case's leftover time out of the next.
    engine::HeadlessHost host;
    Time& time = host.engine().time();
    time.SetFixedDeltaTime(c.fixedDt);
    // In the capped case 0.5 s holds 50 steps but only 5 run. Had the other 45 been kept, the
    // following 0.02 s frame would show 5 steps instead of 2.
    time.SetMaxFixedStepsPerFrame(c.maxSteps);
    auto& counter = host.engine().AddSystem<StepCounter>();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      time.SetTimeScale(c.scales[i]);
      host.RunFrame(c.frames[i]);
    }
    EXPECT_EQ(counter.perFrame, c.expected);
    // The time scale changes how many steps run, not their size, hence the exact comparison.
    for (float dt : counter.sizes) EXPECT_EQ(dt, c.fixedDt);
  }
}

TEST(Time, FrameDurationsAndGameTimeFollowTheScale) {
  engine::HeadlessHost host;
  Time& time = host.engine().time();
  EXPECT_EQ(time.frameCount(), 0);
  host.RunFrame(0.5f);
  EXPECT_EQ(time.frameCount(), 1);
  EXPECT_EQ(time.deltaTime(), 0.5f);
  EXPECT_EQ(time.time(), 0.5f);
  time.SetTimeScale(0.5f);
  host.RunFrame(0.5f);
  // Scaled time is 0.5 * 0.5 = 0.25, so game time reaches 0.75 while unscaled time reaches 1.
  // These values are exact in binary, which allows EXPECT_EQ.
  EXPECT_EQ(time.deltaTime(), 0.25f);
  EXPECT_EQ(time.unscaledDeltaTime(), 0.5f);
  EXPECT_EQ(time.time(), 0.75f);
  EXPECT_EQ(time.unscaledTime(), 1.0f);
  host.RunFrame(-1);  // a clock going backwards counts as an empty frame
  EXPECT_EQ(time.deltaTime(), 0);
  EXPECT_EQ(time.frameCount(), 3);

  time.SetTargetFrameRate(60);
  time.SetScreenNeverSleeps(true);
  // Reset restores settings as well as counters: the scale was 0.5 and the target rate 60 until
  // here.
  time.Reset();
  EXPECT_EQ(time.frameCount(), 0);
  EXPECT_EQ(time.time(), 0);
  EXPECT_EQ(time.timeScale(), 1);
  EXPECT_EQ(time.targetFrameRate(), 30);
  EXPECT_FALSE(time.screenNeverSleeps());
  EXPECT_EQ(time.fixedDeltaTime(), Time::kDefaultFixedDeltaTime);
}

TEST(Time, HostFramesFollowTheTargetFrameRateUnlessGivenADuration) {
  engine::HeadlessHost host;
  Time& time = host.engine().time();
  host.RunFrame();
  EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 30);
  time.SetTargetFrameRate(60);
  host.RunFrame();
  EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 60);
  // A target of 0 gives the default 1/30 s frame.
  time.SetTargetFrameRate(0);
  host.RunFrame();
  EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 30);
  host.SetFrameTime(0.1f);
  host.RunFrame();
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.1f);
}

TEST(Time, BadSettingsAreProgrammingErrors) {
  Time time;
  EXPECT_THROW(time.SetTimeScale(-1), std::logic_error);
  // NaN needs its own case, since a plain "less than zero" test is false for it.
  EXPECT_THROW(time.SetTimeScale(std::numeric_limits<float>::quiet_NaN()), std::logic_error);
  EXPECT_THROW(time.SetFixedDeltaTime(0), std::logic_error);
  EXPECT_THROW(time.SetMaxFixedStepsPerFrame(0), std::logic_error);
  EXPECT_EQ(time.timeScale(), 1);
}

TEST(Time, QuitEndsTheHostsRunAfterTheFrame) {
  engine::HeadlessHost host;
  int frames = 0;
  LoadTestScene(host, [&](Scene& s) {
    Probe& p = s.CreateObject("Quitter").AddComponent<Probe>();
    p.onUpdate = [&](Probe& self) {
      if (++frames == 3) self.engine().Quit();
    };
  });
  // Quit is called in the third Update and that frame still counts. Later runs stop before their
  // first frame.
  EXPECT_EQ(host.RunFrames(10), 3);
  EXPECT_EQ(host.RunUntil([] { return false; }, 10), 0);
}

}  // namespace
}  // namespace crux::testing
