// Timed waits: when they resume, and that they end for good (frames destroyed, never resumed)
// when stopped or when their component, object or scene goes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "LogCapture.h"
#include "SceneTestKit.h"

namespace crux::testing {
namespace {

using ::testing::ElementsAre;

// Counts live coroutine frames: one lives in each frame below, so a leak or a double free shows.
struct FrameGuard {
  // Refers to the counter in the Fixture, so the Fixture has to outlive every coroutine frame that
  // holds a guard.
  int& live;
  explicit FrameGuard(int& l) : live(l) { ++live; }
  ~FrameGuard() { --live; }
  // A copy would count down twice for one count up, and the tally of live frames would be wrong.
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

// Adds nothing to Behaviour: it is just a component that can own coroutines and be disabled or
// destroyed.
class Waiter : public Behaviour<Waiter> {};

struct Fixture {
  // The log and the counter stand before the host because members are destroyed in reverse: frames
  // still waiting when the host goes can then count themselves out of a live counter.
  EventLog log;
  int live = 0;
  engine::HeadlessHost host;
  Waiter* waiter = nullptr;
  GameObject* other = nullptr;

  // A quarter second is exact in binary, so waits that are whole multiples of it end on a definite
  // frame with no rounding.
  explicit Fixture(float frameTime = 0.25f) {
    host.SetFrameTime(frameTime);
    LoadTestScene(host, [this](Scene& s) {
      waiter = &s.CreateObject("Waiter").AddComponent<Waiter>();
      other = &s.CreateObject("Other");
    });
    host.RunFrame();  // frame 1: the scene runs
  }
  std::int64_t frame() { return host.engine().time().frameCount(); }
};

// Logs the frame number at each resume. The guard sits inside the coroutine body, so it counts
// from the first run of the body until its frame is destroyed.
Task Ticks(Fixture& f, float seconds, int times) {
  FrameGuard guard(f.live);
  for (int i = 0; i < times; ++i) {
    co_await WaitForSeconds(seconds);
    f.log.Add("tick@" + std::to_string(f.frame()));
  }
}

struct WaitCase {
  const char* what;
  float frameTime;
  float timeScale;
  float wait;
  std::vector<std::string> expected;  // frames of the first three resumes
};

TEST(Coroutine, WaitForSecondsCountsScaledGameTime) {
  // The first resume is at frame 2 plus the wait divided by the scaled frame time, rounded up. At
  // half speed a frame adds 0.125 s, so 0.25 s takes two frames: 4, 6, 8. At 30 fps 0.85 s is 25.5
  // frames, so 26: 28, 54, 80. The spare half frame isn't carried into the next wait, or the
  // second tick would come at 53.
  const WaitCase cases[] = {
      {"one frame per wait", 0.25f, 1, 0.25f, {"tick@3", "tick@4", "tick@5"}},
      {"two frames per wait", 0.25f, 1, 0.5f, {"tick@4", "tick@6", "tick@8"}},
      {"half speed doubles it", 0.25f, 0.5f, 0.25f, {"tick@4", "tick@6", "tick@8"}},
      {"double speed", 0.125f, 2, 0.5f, {"tick@4", "tick@6", "tick@8"}},
      {"zero waits a frame", 0.25f, 1, 0, {"tick@3", "tick@4", "tick@5"}},
      {"negative waits a frame", 0.25f, 1, -1, {"tick@3", "tick@4", "tick@5"}},
      {"jump cool-down at 30 fps", 1.0f / 30, 1, 0.85f, {"tick@28", "tick@54", "tick@80"}},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(c.frameTime);
    f.host.engine().time().SetTimeScale(c.timeScale);
    f.host.RunFrame();  // started after frame 2, as from a control pressed then
    f.waiter->StartCoroutine(Ticks(f, c.wait, 3));
    // Long enough for the slowest case, whose last tick is at frame 80, with frames to spare in
    // which a surplus tick would show.
    f.host.RunFrames(100);
    EXPECT_EQ(f.log.events, c.expected);
    EXPECT_EQ(f.live, 0);
  }
}

TEST(Coroutine, TimeScaleZeroHoldsTimedWaitsButNotFramesOrEndOfFrameWaits) {
  Fixture f;
  int endOfFrames = 0;
  int nextFrames = 0;
  f.waiter->StartCoroutine(Ticks(f, 0.25f, 1));
  // The counter goes in as a parameter, not a capture: the lambda object dies at the end of this
  // statement, while parameters are kept in the coroutine's own frame.
  f.waiter->StartCoroutine([](int& n) -> Task {
    for (;;) {
      co_await WaitForEndOfFrame();
      ++n;
    }
  }(endOfFrames));
  f.waiter->StartCoroutine([](int& n) -> Task {
    for (;;) {
      co_await WaitForNextFrame();
      ++n;
    }
  }(nextFrames));
  Time& time = f.host.engine().time();
  time.SetTimeScale(0);
  const float before = time.time();
  f.host.RunFrames(10);
  // The 0.25 s wait began before the clock stopped, and ten frames of zero scaled time bring it no
  // closer.
  EXPECT_TRUE(f.log.events.empty());
  EXPECT_EQ(time.deltaTime(), 0);
  EXPECT_EQ(time.time(), before);
  EXPECT_EQ(time.unscaledDeltaTime(), 0.25f);
  EXPECT_EQ(time.frameCount(), 11);
  EXPECT_EQ(endOfFrames, 10);
  EXPECT_EQ(nextFrames, 10);
  time.SetTimeScale(1);
  f.host.RunFrame();
  // One frame at normal speed supplies the whole 0.25 s, so the held wait ends in frame 12.
  EXPECT_THAT(f.log.events, ElementsAre("tick@12"));
}

TEST(Coroutine, EndOfFrameWaitsResumeOncePerFrameStartingWithTheCurrentOne) {
  Fixture f;
  std::vector<std::int64_t> frames;
  // Started between frames 1 and 2 (as from an interface event of frame 2).
  f.waiter->StartCoroutine([](Fixture& fx, std::vector<std::int64_t>& out) -> Task {
    for (int i = 0; i < 3; ++i) {
      co_await WaitForEndOfFrame();
      out.push_back(fx.frame());
    }
  }(f, frames));
  // Two frames more than the three waits need, so an extra resume would show.
  f.host.RunFrames(5);
  EXPECT_THAT(frames, ElementsAre(2, 3, 4));
}

// One way to end a coroutine. Each gets the handle, but only StopCoroutine has a use for it.
struct EndCase {
  const char* what;
  std::function<void(Fixture&, CoroutineHandle)> end;
};

TEST(Coroutine, EndedCoroutineIsNeverResumedAndItsFramesAreDestroyed) {
  const EndCase cases[] = {
      {"StopCoroutine", [](Fixture& f, CoroutineHandle h) { f.waiter->StopCoroutine(h); }},
      {"StopAllCoroutines", [](Fixture& f, CoroutineHandle) { f.waiter->StopAllCoroutines(); }},
      {"component destroyed", [](Fixture& f, CoroutineHandle) { f.host.engine().Destroy(*f.waiter); }},
      {"object destroyed", [](Fixture& f, CoroutineHandle) { f.host.engine().Destroy(f.waiter->gameObject()); }},
      {"object deactivated", [](Fixture& f, CoroutineHandle) { f.waiter->gameObject().SetActive(false); }},
      {"scene replaced",
       [](Fixture& f, CoroutineHandle) {
         f.host.engine().scenes().Register("Next", [](Scene&) {});
         f.host.engine().scenes().LoadScene("Next");
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    CoroutineHandle h = f.waiter->StartCoroutine(Ticks(f, 0.25f, 10));
    // Ticks in frames 2 and 3, which leaves the coroutine suspended in its third wait when the end
    // comes.
    f.host.RunFrames(2);
    ASSERT_EQ(f.log.events.size(), 2u);
    ASSERT_EQ(f.live, 1);
    c.end(f, h);
    // Time for an end that takes effect during a frame, and for five more ticks if the coroutine
    // had survived. The checks below read only the log and the counter, as the waiter itself may
    // be gone.
    f.host.RunFrames(5);
    EXPECT_EQ(f.log.events.size(), 2u);
    EXPECT_EQ(f.live, 0);
  }
}

// Unlike deactivating the object, which ends the coroutine in the table above.
TEST(Coroutine, DisablingTheComponentAloneLetsItRun) {
  Fixture f;
  f.waiter->StartCoroutine(Ticks(f, 0.25f, 2));
  f.waiter->SetEnabled(false);
  f.host.RunFrames(3);
  EXPECT_EQ(f.log.events.size(), 2u);
  EXPECT_EQ(f.live, 0);
}

TEST(Coroutine, StoppingOneLeavesTheOthersAndAStaleHandleStopsNothing) {
  Fixture f;
  CoroutineHandle a = f.waiter->StartCoroutine(Ticks(f, 0.25f, 10));
  f.waiter->StartCoroutine(Ticks(f, 0.25f, 10));
  f.waiter->StopCoroutine(a);
  // Stopping the same handle again, or an empty one, must not hit the second coroutine.
  f.waiter->StopCoroutine(a);
  f.waiter->StopCoroutine(CoroutineHandle{});
  f.host.RunFrames(3);
  // One tick a frame from the survivor alone; both running would have made six.
  EXPECT_EQ(f.log.events.size(), 3u);
  EXPECT_EQ(f.waiter->coroutineCount(), 1u);
}

Task Inner(Fixture& f, const char* name) {
  FrameGuard guard(f.live);
  co_await WaitForSeconds(0.25f);
  f.log.Add(std::string(name) + "@" + std::to_string(f.frame()));
  // This second wait puts a frame between the log line and the return, so the caller goes on one
  // frame later.
  co_await WaitForSeconds(0.25f);
}

Task Outer(Fixture& f) {
  FrameGuard guard(f.live);
  f.log.Add("outer@" + std::to_string(f.frame()));
  co_await Inner(f, "a");
  f.log.Add("between@" + std::to_string(f.frame()));
  co_await Inner(f, "b");
  f.log.Add("done@" + std::to_string(f.frame()));
}

TEST(Coroutine, AwaitingATaskRunsItAsANestedStep) {
  Fixture f;
  f.waiter->StartCoroutine(Outer(f));
  f.host.RunFrames(6);
  // The outer body runs at once in frame 1. When an inner task returns, its caller goes on in that
  // same frame: "a" logs in 2 and returns in 3, where "between" is logged.
  EXPECT_THAT(f.log.events, ElementsAre("outer@1", "a@2", "between@3", "b@4", "done@5"));
  EXPECT_EQ(f.live, 0);
  EXPECT_EQ(f.waiter->coroutineCount(), 0u);
}

TEST(Coroutine, StoppingWhileANestedTaskWaitsDestroysBothFrames) {
  Fixture f;
  CoroutineHandle h = f.waiter->StartCoroutine(Outer(f));
  f.host.RunFrame();
  EXPECT_EQ(f.live, 2);
  f.waiter->StopCoroutine(h);
  // Checked before another frame runs: stopping destroys the outer and the nested frame at once.
  EXPECT_EQ(f.live, 0);
  f.host.RunFrames(4);
  EXPECT_THAT(f.log.events, ElementsAre("outer@1", "a@2"));
}

Task DestroysItsOwnObject(Fixture& f) {
  FrameGuard guard(f.live);
  co_await WaitForNextFrame();
  // The running body isn't torn down under itself, so the line after this one still executes.
  f.waiter->engine().Destroy(f.waiter->gameObject());
  f.log.Add("went on after destroy");  // runs on to its next wait, like any code after Destroy
  co_await WaitForNextFrame();
  f.log.Add("resumed after destroy");
}

TEST(Coroutine, CoroutineThatDestroysItsOwnObjectStopsAtItsNextWait) {
  Fixture f;
  f.waiter->StartCoroutine(DestroysItsOwnObject(f));
  f.host.RunFrames(4);
  EXPECT_THAT(f.log.events, ElementsAre("went on after destroy"));
  EXPECT_EQ(f.live, 0);
}

TEST(Coroutine, StartedCoroutineRunsAtOnceUpToItsFirstWait) {
  Fixture f;
  bool ranToEnd = false;
  f.waiter->StartCoroutine([](bool& done) -> Task {
    done = true;
    co_return;
  }(ranToEnd));
  EXPECT_TRUE(ranToEnd);
  // No frame has run since the start, so a coroutine that finishes at once is never left on the
  // list.
  EXPECT_EQ(f.waiter->coroutineCount(), 0u);
}

TEST(Coroutine, StartOnAnInactiveObjectIsRefusedWithALogLine) {
  Fixture f;
  LogCapture capture;
  f.waiter->gameObject().SetActive(false);
  CoroutineHandle h = f.waiter->StartCoroutine(Ticks(f, 0.25f, 1));
  EXPECT_FALSE(h);
  EXPECT_EQ(f.live, 0);  // never ran, and its frame is gone
  EXPECT_EQ(capture.lines.size(), 1u);
}

TEST(Coroutine, ExceptionEscapingACoroutineEndsItAndReachesTheFrameLoop) {
  Fixture f;
  f.waiter->StartCoroutine([](int& live) -> Task {
    FrameGuard guard(live);
    co_await WaitForNextFrame();
    throw std::logic_error("broken step");
  }(f.live));
  // The throw comes when frame 2 resumes the coroutine, not from StartCoroutine, and passes
  // through the host to the caller.
  EXPECT_THROW(f.host.RunFrame(), std::logic_error);
  EXPECT_EQ(f.live, 0);
  EXPECT_EQ(f.waiter->coroutineCount(), 0u);
}

}  // namespace
}  // namespace crux::testing
