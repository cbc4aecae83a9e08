#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::Vec2;

// The menu's controller: "Idle", then "Close" slides the menu out over half a second and calls
// the swipe sound at 0.2 s; "Open" brings it back.
class AnimatorTest : public UITest {
 protected:
  AnimatorTest() {
    menu = &Box(canvas.root(), "menu", {0, 0}, {600, 800});
    menu->Add<ui::Image>().color = {1, 1, 1, 1};
    anim = &canvas.root().Add<ui::Animator>();
    const ui::UIRef<ui::Element> target = ui::RefOf(*menu);
    anim->AddState("Idle");
    anim->AddState("Closed", {.tweens = {{.target = target,
                                          .property = ui::Tween::Property::Position,
                                          .duration = 0.5f,
                                          .from = {0, 0},
                                          .to = {-1000, 0}},
                                         {.target = target,
                                          .property = ui::Tween::Property::Alpha,
                                          .start = 0.25f,
                                          .duration = 0.25f,
                                          .from = {1},
                                          .to = {0}}},
                              .events = {{.time = 0.2f, .handler = [this] { ++swipes; }}}});
    anim->AddState("Opened", {.tweens = {{.target = target,
                                          .property = ui::Tween::Property::Position,
                                          .duration = 0.5f,
                                          .from = {-1000, 0},
                                          .to = {0, 0}}}});
    anim->AddTransition({.trigger = "Close", .to = "Closed"});
    anim->AddTransition({.from = "Closed", .trigger = "Open", .to = "Opened"});
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt, dt);
  }

  ui::Element* menu = nullptr;
  ui::Animator* anim = nullptr;
  int swipes = 0;
};

TEST_F(AnimatorTest, ATriggerPlaysItsTweenAndFiresItsEventOnce) {
  Frame();
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetTrigger("Close");
  Frames(3, 0.1f);  // 0.3 s in
  EXPECT_EQ(anim->currentState(), "Closed");
  EXPECT_FALSE(anim->IsTriggerSet("Close"));
  EXPECT_NEAR(menu->rect.anchoredPosition.x, -600, 1e-3f);
  EXPECT_NEAR(menu->alpha, 0.8f, 1e-4f);
  EXPECT_EQ(swipes, 1);
  Frames(10, 0.1f);  // past the end: holds the end values, the event stays fired
  EXPECT_NEAR(menu->rect.anchoredPosition.x, -1000, 1e-3f);
  EXPECT_EQ(menu->alpha, 0.0f);
  EXPECT_EQ(swipes, 1);
}

TEST_F(AnimatorTest, ATriggerTheStateDoesNotAnswerWaits) {
  // "Open" has no way out of "Idle": it stays set and fires once the menu is closed.
  anim->SetTrigger("Open");
  Frames(2, 0.1f);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_TRUE(anim->IsTriggerSet("Open"));
  anim->SetTrigger("Close");
  Frame(0.1f, 0.1f);
  EXPECT_EQ(anim->currentState(), "Closed");
  Frame(0.1f, 0.1f);
  EXPECT_EQ(anim->currentState(), "Opened") << "the waiting trigger took the next way out";

  // Cleared before it is used, a trigger does nothing.
  anim->SetTrigger("Close");
  anim->ResetTrigger("Close");
  Frame(0.1f, 0.1f);
  EXPECT_EQ(anim->currentState(), "Opened");
}

TEST_F(AnimatorTest, GameTimeOrWallClockPerController) {
  anim->SetTrigger("Close");
  Frames(5, 0);  // paused: game time stands still, but the trigger is taken
  EXPECT_EQ(anim->currentState(), "Closed");
  EXPECT_EQ(anim->stateTime(), 0.0f);
  EXPECT_EQ(menu->rect.anchoredPosition.x, 0.0f);

  anim->updateMode = ui::Animator::UpdateMode::UnscaledTime;
  for (int i = 0; i < 3; ++i) Frame(0, 0.1f);
  EXPECT_NEAR(menu->rect.anchoredPosition.x, -600, 1e-3f);
  EXPECT_EQ(swipes, 1);
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsEveryPass) {
  int beats = 0;
  anim->AddState("Pulse", {.tweens = {{.target = ui::RefOf(*menu),
                                      .property = ui::Tween::Property::Scale,
                                      .duration = 1,
                                      .from = {1, 1},
                                      .to = {2, 2}}},
                           .events = {{.time = 0.5f, .handler = [&] { ++beats; }}},
                           .loop = true});
  anim->AddTransition({.trigger = "HaveCoins", .to = "Pulse"});
  anim->SetTrigger("HaveCoins");
  anim->Advance(2.75f);  // one long frame covers two and three quarter passes
  EXPECT_EQ(beats, 3);
  EXPECT_NEAR(menu->rect.localScale.x, 1.75f, 1e-4f);
}

TEST_F(AnimatorTest, ColourTweensTintTheGraphicAndGoneTargetsAreSkipped) {
  ui::Element& badge = Box(canvas.root(), "badge", {0, 0}, {50, 50});
  ui::Image& image = badge.Add<ui::Image>();
  anim->AddState("Red", {.tweens = {{.target = ui::RefOf(badge),
                                     .property = ui::Tween::Property::Color,
                                     .duration = 1,
                                     .from = {1, 1, 1, 1},
                                     .to = {1, 0, 0, 1}}}});
  anim->AddTransition({.trigger = "Red", .to = "Red"});
  anim->SetTrigger("Red");
  anim->Advance(0.5f);
  EXPECT_NEAR(image.color.g, 0.5f, 1e-5f);
  badge.Destroy();
  anim->Advance(0.25f);  // must not touch the destroyed badge
  EXPECT_NEAR(anim->stateTime(), 0.75f, 1e-5f);
}

}  // namespace
}  // namespace crux::testing
