// The `--events` stick lines on the real climb scene: one when the climb shows its stick, none
// while it stays put, and a new one when a resize moves it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TempDataDir.h"
#include "app/StickLines.h"
#include "climb/ClimbScene.h"
#include "climb_screens/UI.h"
#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"

namespace crux::app {
namespace {

// Drives one StickLines object over a headless climb and checks when it has something to say. Each
// call to Next gives a JSON line if the stick's place is news and nothing otherwise, so the order
// of the calls is what the test is about: ask, ask again, resize, ask, reset, ask.
TEST(StickLines, ALineWhenTheClimbShowsItsStickAndAgainWhenAResizeMovesIt) {
  testing::TempDataDir dir;
  const TutorialRead read;
  engine::HeadlessHost host;
  engine::InstallGameSystems(host.engine(), {.audioDevice = false});
  host.engine().scenes().Register("Climb", [](Scene& s) { BuildClimbScene(s, 0); });
  host.engine().scenes().LoadScene("Climb");
  host.RunFrame();
  StickLines lines;
  const auto first = lines.Next(host.engine());
  ASSERT_TRUE(first);
  const auto portrait = nlohmann::json::parse(*first);
  EXPECT_EQ(portrait["event"], "stick");
  EXPECT_FALSE(lines.Next(host.engine())) << "the stick has not moved";

  // Turns the screen to landscape. The new size reaches the stick through the frames run next, so
  // Next is asked only after them.
  host.engine().GetSystem<ui::UISystem>()->SetScreenSize({1920, 1080});
  host.RunFrames(2);
  const auto moved = lines.Next(host.engine());
  ASSERT_TRUE(moved) << "turned on its side, the stick is elsewhere";
  const auto landscape = nlohmann::json::parse(*moved);
  EXPECT_EQ(landscape["screen"], nlohmann::json::parse("[1920.0, 1080.0]"));
  EXPECT_NE(landscape["x"], portrait["x"]);
  // The stick's whole reach, not just its centre, stays in the half of the screen with the smaller
  // y.
  EXPECT_LT(float(landscape["y"]) + float(landscape["range"]), 1080.0f / 2);
  EXPECT_FALSE(lines.Next(host.engine()));

  lines.Reset();
  EXPECT_TRUE(lines.Next(host.engine())) << "a new scene says where its stick is";
  Input::ResetVirtualAxes();
}

}  // namespace
}  // namespace crux::app
