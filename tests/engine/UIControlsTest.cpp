/*
 * Checks sliders and dropdowns both through calls from code and through simulated presses, drags
 * and taps at screen positions. Each fixture builds one control under the root and records its
 * change events in a vector, so a test can compare the exact sequence of events as well as the
 * final value. Pointer positions are computed from the layout, which ties the helpers to the sizes
 * and offsets used in the constructors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestKit.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::RectOf;
using ui::Vec2;

// Boxes are offset from this point and y grows upwards, so a box at {0, 300} is tapped at {540,
// 1260}.
constexpr Vec2 kCentre{540, 960};

// A volume slider as the settings panels have it: a 600-unit track at the centre of the screen
// with a fill area and a handle area inside, both inset by 20 at each end.
class SliderTest : public UITest {
 protected:
  SliderTest() {
    GameObject& e = Box(*root, "slider", {0, 0}, {600, 60});
    e.AddComponent<ui::Image>();
    // Stretched anchors with a size delta of -40 make the area 600 - 40 = 560 wide. The handle
    // area uses the same inset, so fill and handle share one scale.
    GameObject& fillArea =
        ui::AddElement(e, "Fill Area", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, 0}});
    // The fill starts with both x anchors at 0, so it has no width until the slider moves an
    // anchor.
    GameObject& fill =
        ui::AddElement(fillArea, "Fill", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .sizeDelta = {0, 0}});
    fill.AddComponent<ui::Image>();
    GameObject& handleArea =
        ui::AddElement(e, "Handle Slide Area", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, 0}});
    GameObject& handle =
        ui::AddElement(handleArea, "Handle", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .sizeDelta = {40, 0}});
    handle.AddComponent<ui::Image>();
    slider = &e.AddComponent<ui::Slider>();
    slider->fillRect = RectOf(fill);
    slider->handleRect = RectOf(handle);
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  // Screen x of a fraction of the track.
  static float TrackX(float fraction) { return 540 - 280 + 560 * fraction; }

  ui::Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, CodeChangesRaiseTheEventOnlyWhenTheValueChanges) {
  slider->SetValue(1);
  slider->SetValue(1);  // same value: no event
  slider->SetValue(0.5f);
  slider->SetValue(7);              // clamped to 1
  slider->SetValue(-3);             // clamped to 0
  slider->SetValue(0);              // already 0
  // NaN differs from every number, itself included, so a plain "has it changed" test would raise
  // an event for it.
  slider->SetValue(std::nanf(""));  // ignored
  EXPECT_EQ(changes, (std::vector<float>{1, 0.5f, 1, 0}));
  slider->SetValueWithoutNotify(0.25f);
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->SetValue(0.25f);
  const ui::RectTransform* fill = slider->fillRect.Get();
  const ui::RectTransform* handle = slider->handleRect.Get();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.0f);
  // A quarter of the 560-unit area is 140, and the handle's centre sits where the fill ends, at
  // 260 + 140 = 400.
  EXPECT_NEAR(ScreenRect(fill->gameObject()).width, 560 * 0.25f, 1e-3f);
  EXPECT_NEAR(handle->screenPosition().x, TrackX(0.25f), 1e-3f);
}

TEST_F(SliderTest, PressAndDragAlongTheTrack) {
  // The press alone moves the value, before any drag.
  Press({TrackX(0.5f), 960});
  EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);
  Move({TrackX(0.75f), 1100});  // off the track vertically still drags
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  Move({TrackX(0) - 300, 960});  // beyond the end: clamped
  EXPECT_EQ(slider->value(), 0.0f);
  Move({TrackX(0) - 400, 960});  // still 0: no second event
  Lift({TrackX(0) - 400, 960});
  // Press, drag and the first clamped move give one event each; the second move past the end and
  // the lift add none.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 0.5f, 1e-5f);
  EXPECT_NEAR(changes[1], 0.75f, 1e-5f);
  EXPECT_EQ(changes[2], 0.0f);
}

TEST_F(SliderTest, ReversedAndWholeNumberSliders) {
  slider->direction = ui::Slider::Direction::RightToLeft;
  Press({TrackX(0.25f), 960});
  Lift({TrackX(0.25f), 960});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  // From right to left, a point a quarter along the track means 0.75. The fill then hangs on the
  // right end, so its left anchor moves to 1 - 0.75 = 0.25.
  EXPECT_NEAR(slider->fillRect->anchorMin.x, 0.25f, 1e-5f);

  slider->direction = ui::Slider::Direction::LeftToRight;
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // Whole numbers round within the new 0 to 10 range, so 3.4 becomes 3.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->value(), 3.0f);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->SetInteractable(false);
  Press({TrackX(0.5f), 960});
  Move({TrackX(0.9f), 960});
  Lift({TrackX(0.9f), 960});
  EXPECT_TRUE(changes.empty());
}

// A dropdown with eight options, indexes 0 to 7, above the centre of the screen. The constructor
// runs one frame before the test body starts.
class DropdownTest : public UITest {
 protected:
  DropdownTest() {
    GameObject& e = Box(*root, "langDrop", {0, 300}, {400, 60});
    e.AddComponent<ui::Image>();
    GameObject& label = ui::AddElement(e, "Label", ui::RectSpec::Stretch());
    caption = &label.AddComponent<ui::Text>();
    dropdown = &e.AddComponent<ui::Dropdown>();
    dropdown->options = {"English", "Русский", "Deutsch", "Français", "Italiano", "Español", "Português", "中文"};
    dropdown->captionText = caption;
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    Frame();
  }
  // The item pointer is used unchecked, so call this only while the list is open.
  Vec2 ItemCentre(int index) const {
    const ui::RectTransform* item = dropdown->ListItem(index);
    return item->LocalToScreen(item->localRect().center());
  }

  ui::Dropdown* dropdown = nullptr;
  ui::Text* caption = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, CodeChangesAreKeptInRangeAndShown) {
  EXPECT_EQ(caption->text, "English");
  dropdown->SetValue(7);
  dropdown->SetValue(7);
  dropdown->SetValue(12);  // beyond the options: the last one, already set
  dropdown->SetValue(-1);  // the first
  // 12 is clamped to 7, which is already set, so only the first call and the -1 raise events.
  EXPECT_EQ(changes, (std::vector<int>{7, 0}));
  dropdown->SetValueWithoutNotify(1);
  // Skipping the event does not skip the caption.
  EXPECT_EQ(caption->text, "Русский");
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(DropdownTest, OpensAListAndPicksAnOption) {
  const Vec2 control = kCentre + Vec2{0, 300};
  Tap(control);
  ASSERT_TRUE(dropdown->isExpanded());
  // The list hangs under the control, one item per option.
  EXPECT_LT(ItemCentre(0).y, control.y);
  EXPECT_GT(ItemCentre(0).y, ItemCentre(1).y);
  Tap(ItemCentre(2));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "Deutsch");
  EXPECT_EQ(changes, (std::vector<int>{2}));

  // Picking the option already chosen closes the list without an event.
  Tap(control);
  Tap(ItemCentre(2));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(changes.size(), 1u);
  Frame();  // the closed list is released
  // Only the dropdown itself is left under the root. The frame before this is needed because
  // closing does not release the list at once.
  EXPECT_EQ(root->transform().childCount(), 1u);
}

TEST_F(DropdownTest, APressBesideTheOpenListClosesItAndPressesNothingElse) {
  PointerLog& behind = Target(*root, "behind", {0, -700}, {400, 100});
  Tap(kCentre + Vec2{0, 300});
  ASSERT_TRUE(dropdown->isExpanded());
  Tap(kCentre + Vec2{0, -700});
  EXPECT_FALSE(dropdown->isExpanded());
  // The tap lands exactly on this target, so an empty log means the open list took the press.
  EXPECT_TRUE(behind.heard.empty());
  EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, NearTheBottomTheListOpensAbove) {
  // This puts the control at y = 60, too low for eight items beneath it.
  RectOf(dropdown->gameObject()).SetAnchoredPosition({0, -900});
  Tap(kCentre + Vec2{0, -900});
  ASSERT_TRUE(dropdown->isExpanded());
  // Item 7 is the lowest in the list, so if it is above the control the whole list is.
  EXPECT_GT(ItemCentre(7).y, kCentre.y - 900);
}

}  // namespace
}  // namespace crux::testing
