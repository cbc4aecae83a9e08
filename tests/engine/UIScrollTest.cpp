/*
 * Drives a horizontal ScrollRect by position and by finger, and compares where the content's left
 * edge lands on the screen. The fixture builds viewport, content and cards on the canvas of
 * UITest, and the tests then either set the normalized position or send Press, Move and Lift.
 * Dragging tests run frames between the pointer events, since the glide and the spring back happen
 * over time.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::RectOf;
using ui::Vec2;

constexpr Vec2 kCentre{540, 960};

// The climbers roster: a 1000-unit viewport over a row of ten 300-unit cards (3000 units, so
// 2000 hidden).
class ScrollTest : public UITest {
 protected:
  ScrollTest() {
    GameObject& view = Box(*root, "peopleScroll", {0, 0}, {1000, 600});
    // The image is what lets the pointer hit the viewport.
    view.AddComponent<ui::Image>();
    RectOf(view).clipsChildren = true;
    // Pinned to the viewport's left edge with no width of its own; the layout below makes it as
    // wide as its cards.
    GameObject& content = ui::AddElement(
        view, "Content", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {0, 0}});
    content.AddComponent<ui::HorizontalLayout>();
    for (int i = 0; i < 10; ++i) ui::AddElement(content, "card", {.sizeDelta = {300, 600}});
    scroll = &view.AddComponent<ui::ScrollRect>();
    scroll->content = RectOf(content);
    // Settles the layout now, so a test can read positions before it has run a frame.
    ui->Refresh();
  }
  float ContentLeft() const {
    const ui::RectTransform* c = scroll->content.Get();
    return c->LocalToScreen(c->localRect().min()).x;
  }

  ui::ScrollRect* scroll = nullptr;
  // The viewport is centred on a screen 1080 wide: (1080 - 1000) / 2 = 40.
  static constexpr float kViewLeft = 40;
};

TEST_F(ScrollTest, NormalizedPositionMapsToTheContentOffset) {
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  EXPECT_NEAR(ContentLeft(), kViewLeft, 1e-3f);
  struct Case {
    float set, read, contentLeft;
  };
  // The left edge sits at 40 - 2000 * position, so 0.1 gives -160.
  const Case cases[] = {
      {1.0f, 1.0f, kViewLeft - 2000}, {0.5f, 0.5f, kViewLeft - 1000},
      {0.1f, 0.1f, kViewLeft - 200},  {-0.3f, 0.0f, kViewLeft},  // the ends hold
      {1.7f, 1.0f, kViewLeft - 2000},
  };
  for (const Case& c : cases) {
    scroll->SetHorizontalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.read, 1e-5f) << c.set;
    EXPECT_NEAR(ContentLeft(), c.contentLeft, 1e-2f) << c.set;
  }
}

TEST_F(ScrollTest, StepsOfATenthFromTheLeftEnd) {
  // The roster's swipe buttons step the position and test it against 0.05 and 0.85.
  scroll->SetHorizontalNormalizedPosition(0);
  // A step past the end must not be remembered: if the position went to -0.1 here, the nine steps
  // to the right would end at 0.8.
  scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition() - 0.1f);
  EXPECT_LT(scroll->horizontalNormalizedPosition(), 0.05f);
  for (int i = 0; i < 9; ++i) scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition() + 0.1f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.9f, 1e-4f);
}

TEST_F(ScrollTest, ContentNoWiderThanTheViewportStaysPut) {
  // A copy of the list, since destroying cards may change the original. Three cards stay, 900
  // units in a viewport of 1000, so there is nothing to scroll.
  const std::vector<Transform*> cards = scroll->content->transform().children();
  for (int i = 0; i < 7; ++i) engine().Destroy(cards[i]->gameObject());
  Frame();
  scroll->SetHorizontalNormalizedPosition(0.7f);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  EXPECT_NEAR(ContentLeft(), kViewLeft, 1e-3f);
}

TEST_F(ScrollTest, DragMovesTheContentAndGlidesAfterTheRelease) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  Press(kCentre);
  Move(kCentre + Vec2{-20, 0});
  Frame();
  Move(kCentre + Vec2{-120, 0});
  Frame();
  Move(kCentre + Vec2{-220, 0});
  Frame();
  // Under the finger: 220 pixels left of where the press began.
  EXPECT_NEAR(ContentLeft(), kViewLeft - 1000 - 220, 1e-2f);
  Lift(kCentre + Vec2{-220, 0});
  const float released = ContentLeft();
  EXPECT_LT(scroll->velocity(), 0.0f);
  Frames(3);
  EXPECT_LT(ContentLeft(), released) << "the content glides on";
  Frames(300);
  // Compared exactly: after ten seconds the speed has to be zero, not just small.
  EXPECT_EQ(scroll->velocity(), 0.0f) << "and comes to rest";
}

TEST_F(ScrollTest, OverdragStretchesAndSpringsBack) {
  Press(kCentre);
  Move(kCentre + Vec2{400, 0});  // pull the left end in
  const float pulled = ContentLeft() - kViewLeft;
  EXPECT_GT(pulled, 0.0f);
  EXPECT_LT(pulled, 390.0f) << "the content follows less than the finger beyond the end";
  Lift(kCentre + Vec2{400, 0});
  Frames(60);
  EXPECT_NEAR(ContentLeft(), kViewLeft, 0.5f);
  // The content may still be up to half a pixel off, but the position is held within 0 to 1 and
  // reads exactly 0.
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollTest, GlidesWhileTheGameIsPaused) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  Press(kCentre);
  Move(kCentre + Vec2{-100, 0});
  Frame();
  Lift(kCentre + Vec2{-100, 0});
  const float released = ContentLeft();
  engine().time().SetTimeScale(0);
  Frame();  // game time frozen, wall clock running
  EXPECT_LT(ContentLeft(), released);
}

}  // namespace
}  // namespace crux::testing
