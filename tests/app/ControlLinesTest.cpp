// The `--events` control lines: one line per change of the controls shown, in window pixels.

#include <gtest/gtest.h>

#include <vector>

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

// A panel sliding in from off the left edge: the button is listed only once it is mostly on the
// screen, a line comes at most every few frames while it moves and one more when it stops.
TEST(ControlLines, ASlidingControlIsListedOnceOnScreenAndSparinglyWhileMoving) {
  engine::HeadlessHost host;
  host.engine().AddSystem<ui::UISystem>(ui::Vec2{1080, 1920});
  GameObject* play = nullptr;
  testing::LoadTestScene(host, [&](Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::CanvasScaler>();
    play = &ui::AddElement(root, "PlayButton",
                           {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                            .anchoredPosition = {-490, 500}, .sizeDelta = {400, 100}});
    play->AddComponent<ui::Image>();
    play->AddComponent<ui::Button>();
  });
  ControlLines lines;
  std::vector<nlohmann::json> printed;
  auto frame = [&] {
    host.RunFrame();
    if (auto line = lines.Next(host.engine(), {1080, 1920}, {1080, 1920})) printed.push_back(nlohmann::json::parse(*line));
  };
  frame();
  auto* rect = play->GetComponent<ui::RectTransform>();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0]["controls"].empty()) << "off the screen, not pressable";
  // Three pixels a frame from x = -490 to x = 110, then still.
  for (float x = -490; x < 110; x += 3) {
    rect->SetAnchoredPosition({x, 500});
    frame();
  }
  rect->SetAnchoredPosition({110, 500});
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_LE(printed.size(), 2 + 200 / ControlLines::kMovingEvery) << "not a line a frame";
  ASSERT_GE(printed.size(), 2u);
  for (const auto& line : printed)
    for (const auto& c : line["controls"]) EXPECT_GE(c["rect"][0].get<long>(), -200) << "listed while mostly off";
  EXPECT_EQ(printed.back()["controls"][0]["rect"], nlohmann::json::parse("[110, 1320, 400, 100]"))
      << "the line at rest names where it stopped";
  // A drift under a pixel is no change.
  const std::size_t before = printed.size();
  rect->SetAnchoredPosition({110.4f, 500});
  frame();
  frame();
  EXPECT_EQ(printed.size(), before);
}

}  // namespace
}  // namespace crux::app
