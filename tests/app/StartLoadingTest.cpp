// A window start's loading screen: up before the first scene is built, the scene built behind it
// a step a picture, and gone before the scene's first frame, which is the same picture on the
// same frame as a start without it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/StartLoading.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace crux::app {
namespace {

struct FirstFrame {
  gfx::Image picture;
  int stepsBeforeIt = 0;
  bool loadingScreenLeft = true;
  std::int64_t frame = 0;
};

// A scene of three coloured bands, each added by a step of its building.
std::optional<FirstFrame> StartScene(bool behindLoadingScreen) {
  auto host = engine::WindowHost::Create({.width = 90, .height = 160, .resizable = false, .vsync = false});
  if (!host) return std::nullopt;
  engine::InstallGameSystems(*host, {.audioDevice = false, .gamepads = false});
  host->SetFrameTime(1.0f / 30);
  int steps = 0;
  host->engine().scenes().Register("Bands", [&steps](Scene& s) {
    s.CreateObject("Canvas").AddComponent<ui::Canvas>();
    for (int i = 0; i < 3; ++i)
      s.BuildLater([&steps, i](Scene& scene) {
        ++steps;
        const float low = static_cast<float>(i) / 3;
        GameObject& band = ui::AddElement(*scene.Find("Canvas"), "Band" + std::to_string(i),
                                          {.anchorMin = {0, low}, .anchorMax = {1, low + 1.0f / 3}, .sizeDelta = {0, 0}});
        band.AddComponent<ui::Image>().color = {0.2f * static_cast<float>(i + 1), 0.5f, 0.9f, 1};
      });
  });
  auto load = host->engine().scenes().LoadScene("Bands");
  FirstFrame out;
  if (behindLoadingScreen) {
    BuildBehindLoadingScreen(*host, *load);
    EXPECT_FALSE(load->isDone()) << "the scene waits for its first frame to run";
  }
  out.stepsBeforeIt = steps;
  host->RunFrame(false);
  EXPECT_TRUE(load->isDone());
  out.frame = host->engine().time().frameCount();
  out.loadingScreenLeft = false;
  for (GameObject* o : host->engine().scenes().persistentScene().objects())
    out.loadingScreenLeft = out.loadingScreenLeft || o->name() == "StartLoading";
  auto picture = host->graphics().ReadPixels({});
  if (!picture) return std::nullopt;
  out.picture = std::move(*picture);
  return out;
}

TEST(StartLoading, TheScenesFirstFrameIsTheSameBehindTheLoadingScreen) {
  const std::optional<FirstFrame> plain = StartScene(false), loaded = StartScene(true);
  if (!plain || !loaded) GTEST_SKIP() << "no window (SDL_VIDEODRIVER=offscreen needs EGL on Mesa)";
  EXPECT_EQ(plain->stepsBeforeIt, 0);
  EXPECT_EQ(loaded->stepsBeforeIt, 3) << "built behind the loading screen";
  EXPECT_EQ(loaded->frame, plain->frame);
  EXPECT_FALSE(loaded->loadingScreenLeft);
  EXPECT_EQ(loaded->picture.rgba, plain->picture.rgba) << "the loading screen shows in the first frame";
}

}  // namespace
}  // namespace crux::app
