// The `--events` control lines: one line per change of the controls shown, in window pixels.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/SceneTestKit.h"
#include "app/ControlLines.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/UISystem.h"
#include "platform/UI.h"

namespace crux::app {
namespace {

TEST(ControlLines, ALineWhenTheShownControlsChangeInWindowPixelsFromTheTopLeft) {
  engine::HeadlessHost host;
  host.engine().AddSystem<ui::UISystem>(ui::Vec2{1080, 1920});
  GameObject* pause = nullptr;
  testing::LoadTestScene(host, [&](Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::CanvasScaler>();
    // 200 x 100 at the lower left corner, 20 pixels in from both edges.
    pause = &ui::AddElement(root, "PauseButton",
                            {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                             .anchoredPosition = {20, 20}, .sizeDelta = {200, 100}});
    pause->AddComponent<ui::Image>();
    pause->AddComponent<ui::Button>();
  });
  host.RunFrame();
  ControlLines lines;
  // A window of half the drawable's pixels (a high-DPI screen).
  const auto line = lines.Next(host.engine(), {540, 960}, {1080, 1920});
  ASSERT_TRUE(line);
  const auto j = nlohmann::json::parse(*line);
  EXPECT_EQ(j["event"], "controls");
  ASSERT_EQ(j["controls"].size(), 1u);
  EXPECT_EQ(j["controls"][0]["name"], "PauseButton");
  EXPECT_EQ(j["controls"][0]["kind"], "button");
  EXPECT_EQ(j["controls"][0]["rect"], nlohmann::json::parse("[10, 900, 100, 50]"));
  EXPECT_FALSE(lines.Next(host.engine(), {540, 960}, {1080, 1920})) << "nothing changed, no line";
  pause->SetActive(false);
  const auto none = lines.Next(host.engine(), {540, 960}, {1080, 1920});
  ASSERT_TRUE(none);
  EXPECT_TRUE(nlohmann::json::parse(*none)["controls"].empty());
}

}  // namespace
}  // namespace crux::app
