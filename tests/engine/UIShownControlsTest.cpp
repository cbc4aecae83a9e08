// The controls a press would reach now: shown, pressable, not under a panel.

#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/UI.h"
#include "platform/UIShownControls.h"

namespace crux::testing {
namespace {

using Kind = ui::ShownControl::Kind;

TEST_F(UITest, ShownControlsAreThoseAPressWouldReach) {
  auto button = [&](GameObject& parent, const char* name, ui::Vec2 at) -> GameObject& {
    GameObject& o = Box(parent, name, at, {200, 100});
    o.AddComponent<ui::Image>();
    o.AddComponent<ui::Button>();
    return o;
  };
  button(*root, "Play", {0, 400});
  button(*root, "Covered", {0, 0});
  GameObject& hidden = button(*root, "Hidden", {0, -400});
  GameObject& off = button(*root, "Off", {300, -400});
  GameObject& slider = Box(*root, "Volume", {0, -700}, {600, 60});
  slider.AddComponent<ui::Image>();
  slider.AddComponent<ui::Slider>();
  // A panel over the middle button catches the pointer; a button on it is shown.
  GameObject& panel = Box(*root, "Panel", {0, 0}, {400, 300});
  panel.AddComponent<ui::Image>();
  button(panel, "OnPanel", {0, 100});
  hidden.SetActive(false);
  off.GetComponent<ui::Button>()->SetInteractable(false);
  Frame();

  const auto shown = ui::ShownControls(engine());
  std::vector<std::string> names;
  for (const auto& c : shown) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Play", "Volume", "OnPanel"}));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].kind, Kind::Slider);
  EXPECT_EQ(std::string(ui::KindName(shown[0].kind)), "button");
  // Screen pixels, y up: the canvas is the screen here, so the centre is (540, 960).
  EXPECT_FLOAT_EQ(shown[0].rect.x, 540 - 100);
  EXPECT_FLOAT_EQ(shown[0].rect.y, 960 + 400 - 50);
  EXPECT_FLOAT_EQ(shown[0].rect.width, 200);
  EXPECT_FLOAT_EQ(shown[0].rect.height, 100);

  panel.SetActive(false);
  const auto after = ui::ShownControls(engine());
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[1].name, "Covered") << "the panel gone, the button under it shows";
}

}  // namespace
}  // namespace crux::testing
