// The screen-fit and ambient-motion components in a running scene of the headless host.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "LogCapture.h"
#include "effects/MatchCanvas.h"
#include "effects/MatchScreen.h"
#include "effects/Parallax.h"
#include "effects/Rotate.h"
#include "engine/gfx/NullGraphics.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/host/HeadlessHost.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/UICanvas.h"

namespace crux {
namespace {

// One frame runs before this returns, so the components have done their start-up work and, for
// those that move, a first step.
void RunScene(engine::HeadlessHost& host, std::function<void(Scene&)> build) {
  host.engine().scenes().Register("Test", std::move(build));
  host.engine().scenes().LoadScene("Test");
  host.RunFrame();
}

TEST(ScreenFitComponents, ParallaxSlidesLeftAndWrapsWithGameTime) {
  engine::HeadlessHost host;
  host.SetFrameTime(0.5f);
  Parallax* parallax = nullptr;
  GameObject* background = nullptr;
  RunScene(host, [&](Scene& scene) {
    background = &scene.CreateObject("Background");
    background->transform().SetLocalPosition({10, 2, 3});
    parallax = &background->AddComponent<Parallax>();
    parallax->scrollSpeed = 1.0f;
    parallax->tileSizeZ = 4.0f;
  });
  const Time& time = host.engine().time();
  // Guards against a hollow pass: the position checks below sit inside conditions, and without
  // these flags a clock that never hit 2.5 or 4.5 would go unnoticed.
  bool saw25 = false, saw45 = false;
  for (int frame = 0; frame < 12; ++frame) {
    host.RunFrame();
    const Vec3 p = background->transform().localPosition();
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 3.0f);
    // Comparing floats exactly works here because sums of 0.5 have no rounding error. At 2.5 s the
    // shift is 2.5, so x = 10 - 2.5 = 7.5.
    if (time.time() == 2.5f) {
      saw25 = true;
      EXPECT_FLOAT_EQ(p.x, 7.5f);
    }
    if (time.time() == 4.5f) {
      saw45 = true;
      // 4.5 s is past the 4-unit tile, so the shift wraps to 0.5 and x = 10 - 0.5 = 9.5.
      EXPECT_FLOAT_EQ(p.x, 9.5f);
    }
  }
  EXPECT_TRUE(saw25 && saw45);
  // The start position stays as placed while the object moves; shifts are taken from it, not from
  // the last position.
  EXPECT_EQ(parallax->startPosition, (Vec3{10, 2, 3}));

  // The slide follows scaled game time, so a scale of zero must hold the background still while
  // frames go on.
  host.engine().time().SetTimeScale(0.0f);
  const Vec3 before = background->transform().localPosition();
  host.RunFrames(3);
  EXPECT_EQ(background->transform().localPosition(), before);
}

TEST(ScreenFitComponents, RotateSpinsAboutTheVerticalAtAHundredDegreesASecond) {
  engine::HeadlessHost host;
  host.SetFrameTime(0.1f);
  GameObject* deco = nullptr;
  RunScene(host, [&](Scene& scene) {
    deco = &scene.CreateObject(ObjectDef{.name = "Deco", .rotation = Quat::Euler(20, 30, 0)});
    deco->AddComponent<Rotate>();
  });
  // The first frame took the placed angles at start and turned them once.
  const Vec3 start = deco->transform().eulerAngles();
  // The placed 30 degrees plus one frame: 100 degrees a second × 0.1 s = 10.
  EXPECT_NEAR(start.y, 40.0f, 1e-3f);
  host.RunFrames(5);
  const Vec3 now = deco->transform().eulerAngles();
  EXPECT_NEAR(now.x, 20.0f, 1e-3f);  // the tilt stays
  EXPECT_NEAR(now.z, 0.0f, 1e-3f);
  // Five more frames make 50 degrees. Adding 360 before the remainder keeps the difference
  // positive if the angle has wrapped past 360 in between.
  EXPECT_NEAR(std::fmod(now.y - start.y + 360.0f, 360.0f), 50.0f, 1e-2f);
}

// A headless host whose graphics have a screen of the given size and draw nothing.
struct ScreenHost {
  // Declared before the host so that it is built first and destroyed last: the host's render
  // system works on it.
  engine::gfx::NullGraphics graphics;
  engine::HeadlessHost host;
  explicit ScreenHost(gfx::TextureSize screen) : graphics(screen) {
    host.engine().AddSystem<engine::gfx::RenderSystem>(graphics, nullptr);
  }
  // Runs before the members are destroyed, so the scene's objects go while host and graphics both
  // still exist.
  ~ScreenHost() { host.engine().scenes().UnloadAll(); }
};

TEST(ScreenFitComponents, MatchScreenSizesTheCameraOnceAtCreation) {
  struct Case {
    int width, height;
    float size;
  };
  // Half of a 5.9-unit scene width times height over width: 2.95 × 1920 / 1080 = 5.2444, and 2.95
  // × 2340 / 1080 = 6.3917.
  for (const Case c : {Case{1080, 1920, 5.2444444f}, Case{1080, 2340, 6.3916667f}}) {
    ScreenHost screen({c.width, c.height});
    Camera* camera = nullptr;
    RunScene(screen.host, [&](Scene& scene) {
      camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
      scene.CreateObject("Fit").AddComponent<MatchScreen>().cam = camera;
    });
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-5f);
    // A value the fit would never choose, so a second fit in the next frames would show.
    camera->orthographicSize = 1.0f;
    screen.host.RunFrames(2);
    EXPECT_EQ(camera->orthographicSize, 1.0f);  // not again every frame
  }
}

TEST(ScreenFitComponents, MatchScreenWithoutACameraOrScreenLogsAndLeavesThingsAlone) {
  testing::LogCapture log;
  // A screen with no width, for which no camera size can be worked out.
  ScreenHost minimised({0, 1920});
  Camera* camera = nullptr;
  RunScene(minimised.host, [&](Scene& scene) {
    scene.CreateObject("Unset").AddComponent<MatchScreen>();
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    scene.CreateObject("Fit").AddComponent<MatchScreen>().cam = camera;
  });
  // Still the size the camera was created with. The two log lines come in creation order: the
  // component without a camera by its object's name, then the one with the unusable screen by its
  // size.
  EXPECT_EQ(camera->orthographicSize, 5.0f);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("Unset"), std::string::npos);
  EXPECT_NE(log.lines[1].find("0x1920"), std::string::npos);

  // Nothing renders: no screen to fit, and nothing to say about it.
  log.lines.clear();
  // This host gets no render system, unlike ScreenHost.
  engine::HeadlessHost headless;
  RunScene(headless, [&](Scene& scene) {
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    scene.CreateObject("Fit").AddComponent<MatchScreen>().cam = camera;
  });
  EXPECT_EQ(camera->orthographicSize, 5.0f);
  EXPECT_TRUE(log.lines.empty());
}

TEST(ScreenFitComponents, MatchCanvasFitsWidthOnPhonesNarrowerThanNineBySixteen) {
  struct Case {
    int width, height;
    float match, aspect;
  };
  // 1080 / 1920 is exactly 9:16 and still matches the height (1); 1080 / 2340 is about 0.46 and
  // matches the width (0).
  for (const Case c : {Case{1080, 1920, 1.0f, 0.5625f}, Case{1080, 2340, 0.0f, 1080.0f / 2340.0f}}) {
    ScreenHost screen({c.width, c.height});
    ui::CanvasScaler* scaler = nullptr;
    MatchCanvas* match = nullptr;
    RunScene(screen.host, [&](Scene& scene) {
      GameObject& root = scene.CreateObject("Canvas");
      root.AddComponent<ui::Canvas>();
      scaler = &root.AddComponent<ui::CanvasScaler>();
      // Neither of the expected results, so both cases prove that the component wrote the value.
      scaler->SetMatchWidthOrHeight(0.5f);
      match = &scene.CreateObject("Fit").AddComponent<MatchCanvas>();
      match->canvasScaler = scaler;
    });
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(match->aspect, c.aspect);
  }
}

TEST(ScreenFitComponents, MatchCanvasWithoutAScalerLogsAndWithoutGraphicsUsesTheCanvasScreen) {
  testing::LogCapture log;
  engine::HeadlessHost headless;
  ui::CanvasScaler* scaler = nullptr;
  RunScene(headless, [&](Scene& scene) {
    scene.CreateObject("Unset").AddComponent<MatchCanvas>();
    GameObject& root = scene.CreateObject("Canvas");
    // With no render system to ask, the size has to come from the canvas. 1080 / 2400 = 0.45 is
    // narrower than 9:16, so the scaler must go from the 1 set below to 0.
    root.AddComponent<ui::Canvas>().SetScreenSize({1080, 2400});
    scaler = &root.AddComponent<ui::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(1.0f);
    scene.CreateObject("Fit").AddComponent<MatchCanvas>().canvasScaler = scaler;
  });
  // Only the missing scaler is worth a line; falling back to the canvas's size is silent.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Unset"), std::string::npos);
  EXPECT_EQ(scaler->matchWidthOrHeight(), 0.0f);
}

}  // namespace
}  // namespace crux
