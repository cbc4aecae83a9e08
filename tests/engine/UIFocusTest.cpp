// Keyboard and gamepad focus: it wakes on the first arrow, moves to the nearest control that way,
// stays among the controls of the panel on top, presses with Confirm, steps sliders, sleeps at a
// pointer press and frames the focused control.

#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/Input.h"

namespace crux {
namespace {

class UIFocus : public testing::UITest {
 protected:
  UIFocus() { Input::ResetActions(); }
  ~UIFocus() override { Input::ResetActions(); }

  // One frame in which the action went down.
  void Key(const char* action) {
    Input::BeginActionFrame();
    Input::PressAction(action);
    Frame();
    Input::ReleaseAction(action);
    Input::BeginActionFrame();
  }
  ui::Button& Button(GameObject& parent, const char* name, ui::Vec2 centre, std::vector<std::string>& clicks) {
    GameObject& o = Box(parent, name, centre, {300, 120});
    o.AddComponent<ui::Image>();
    auto& b = o.AddComponent<ui::Button>();
    b.onClick.AddListener([&clicks, name] { clicks.emplace_back(name); });
    return b;
  }
  const ui::Selectable* Focused() { return ui->focus().focused(); }
  std::string FocusedName() { return Focused() ? Focused()->name() : "none"; }
};

TEST_F(UIFocus, ArrowsAndEnterWakeTheFocusArrowsMoveItAndConfirmPresses) {
  std::vector<std::string> clicks;
  // A cross of buttons round the middle one.
  Button(*root, "Middle", {0, -100}, clicks);
  Button(*root, "Above", {0, 300}, clicks);
  Button(*root, "Below", {0, -500}, clicks);
  Button(*root, "Right", {400, -60}, clicks);
  Button(*root, "FarRight", {400, -700}, clicks);
  Frame();
  Key("Confirm");
  EXPECT_TRUE(clicks.empty()) << "Enter with the focus asleep presses nothing";
  EXPECT_EQ(FocusedName(), "Middle") << "it only shows the focus, nearest the middle";
  struct Step {
    const char* key;
    const char* then;
  } steps[] = {{"Up", "Above"}, {"Up", "Above"}, {"Down", "Middle"}, {"Right", "Right"},
               {"Down", "FarRight"}, {"Left", "Below"}, {"Up", "Middle"}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(FocusedName(), s.then) << s.key;
  }
  Key("Confirm");
  EXPECT_EQ(clicks, std::vector<std::string>{"Middle"});

  ui::UIDrawList list;
  ui->BuildDrawList(list);
  int frameQuads = 0;
  for (const auto& c : list.commands) frameQuads += c.source == nullptr && !c.texture;
  EXPECT_EQ(frameQuads, 4) << "a frame round the focused control";

  Press({540, 1700});
  Frame();
  EXPECT_EQ(FocusedName(), "none") << "a pointer press puts the focus to sleep";
  list.Clear();
  ui->BuildDrawList(list);
  for (const auto& c : list.commands) EXPECT_NE(c.source, nullptr);
}

TEST_F(UIFocus, APanelOnTopKeepsTheFocusAndItsClosingHandsItBack) {
  std::vector<std::string> clicks;
  Button(*root, "Behind", {0, 0}, clicks);
  Frame();
  Key("Down");
  ASSERT_EQ(FocusedName(), "Behind");
  // A shade over the whole screen with two answers on it.
  GameObject& shade = ui::AddElement(*root, "Shade", ui::RectSpec::Stretch());
  shade.AddComponent<ui::Image>().color = {0, 0, 0, 0.5f};
  Button(shade, "Yes", {-200, -300}, clicks);
  Button(shade, "No", {200, -300}, clicks).SetInteractable(false);
  Frame();
  Key("Left");
  EXPECT_EQ(FocusedName(), "Yes") << "the covered control gives the focus up";
  Key("Right");
  EXPECT_EQ(FocusedName(), "Yes") << "a control that cannot be pressed is skipped";
  shade.SetActive(false);
  Frame();
  Key("Up");
  EXPECT_EQ(FocusedName(), "Behind");
}

// A card's buy button pressed with Enter goes, and its way on appears in its place; arrows either
// side stand nearer the middle of the screen. The focus goes where the player looks next: the way
// on, whether the buy was at once (coins) or behind a panel that came and went (a video).
TEST_F(UIFocus, AControlThatGoesHandsTheFocusToTheOneInItsPlace) {
  struct Case {
    const char* what;
    bool behindPanel;
    int framesBetween;  // frames between the panel going and the buy button going
  } cases[] = {{"paid at once", false, 0},
               {"panel and button go in one frame", true, 0},
               {"the button goes a frame after the panel", true, 1},
               {"the button goes some frames after", true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> clicks;
    GameObject& card = Box(*root, "Card", {0, 0}, {800, 1400});
    Button(card, "LeftArrow", {-500, 0}, clicks);
    Button(card, "RightArrow", {500, 0}, clicks);
    ui::Button& buy = Button(card, "Buy", {0, -600}, clicks);
    ui::Button& select = Button(card, "Select", {0, -600}, clicks);
    select.gameObject().SetActive(false);
    GameObject* shade = nullptr;
    auto bought = [&] {
      buy.gameObject().SetActive(false);
      select.gameObject().SetActive(true);
    };
    if (c.behindPanel) {
      shade = &ui::AddElement(*root, "Shade", ui::RectSpec::Stretch());
      shade->AddComponent<ui::Image>().color = {0, 0, 0, 0.5f};
      Button(*shade, "Close", {0, 100}, clicks);
      shade->SetActive(false);
      buy.onClick.AddListener([shade] { shade->SetActive(true); });
    } else {
      buy.onClick.AddListener(bought);
    }
    Frame();
    Key("Down");
    Key("Down");
    ASSERT_EQ(FocusedName(), "Buy");
    Key("Confirm");
    if (shade) {
      Frame();
      EXPECT_EQ(FocusedName(), "Close") << "the panel takes the focus";
      shade->SetActive(false);
      if (c.framesBetween == 0) bought();
      Frame();
      for (int i = 0; i < c.framesBetween; ++i) Frame();
      if (c.framesBetween > 0) bought();
    }
    Frame();
    EXPECT_EQ(FocusedName(), "Select");
    engine().Destroy(card);
    if (shade) engine().Destroy(*shade);
    Frame();
    Input::ResetActions();
  }
}

// Two panels deep: each one closed hands the focus back to what it covered.
TEST_F(UIFocus, ClosedPanelsHandTheFocusBackInTurn) {
  std::vector<std::string> clicks;
  Button(*root, "Open", {0, -700}, clicks);
  Button(*root, "Middle", {0, 0}, clicks);
  Frame();
  Key("Down");
  Key("Down");
  ASSERT_EQ(FocusedName(), "Open");
  GameObject& first = ui::AddElement(*root, "First", ui::RectSpec::Stretch());
  first.AddComponent<ui::Image>().color = {0, 0, 0, 0.5f};
  Button(first, "More", {0, -300}, clicks);
  Frame();
  EXPECT_EQ(FocusedName(), "More");
  GameObject& second = ui::AddElement(*root, "Second", ui::RectSpec::Stretch());
  second.AddComponent<ui::Image>().color = {0, 0, 0, 0.5f};
  Button(second, "Ok", {300, 300}, clicks);
  Frame();
  EXPECT_EQ(FocusedName(), "Ok");
  second.SetActive(false);
  Frame();
  EXPECT_EQ(FocusedName(), "More");
  first.SetActive(false);
  Frame();
  EXPECT_EQ(FocusedName(), "Open") << "not the control nearest the middle";
}

TEST_F(UIFocus, SidewaysArrowsStepAFocusedSlider) {
  GameObject& o = Box(*root, "Slider", {0, 0}, {600, 80});
  o.AddComponent<ui::Image>();
  auto& slider = o.AddComponent<ui::Slider>();
  slider.SetValue(0.5f);
  Frame();
  Key("Down");
  ASSERT_EQ(FocusedName(), "Slider");
  Key("Right");
  EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
  for (int i = 0; i < 8; ++i) Key("Left");
  EXPECT_FLOAT_EQ(slider.value(), 0);
}

}  // namespace
}  // namespace crux
