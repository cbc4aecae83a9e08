/*
 * Plays an animator's states on a menu box and checks the position, alpha, scale, colour and event
 * calls that result. The fixture builds the box and the controller in its constructor, and the
 * event handler raises a shared counter. A test sets a trigger, lets time pass, then reads the
 * state and the box. Time comes either from whole frames, which go through the engine clock, or
 * from a direct Advance call with an exact duration. A trigger stays set until a transition takes
 * it or it is reset.
 */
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
    menu = &ui::RectOf(Box(*root, "menu", {0, 0}, {600, 800}));
    menu->gameObject().AddComponent<ui::Image>().color = {1, 1, 1, 1};
    anim = &root->AddComponent<ui::Animator>();
    const Ref<ui::RectTransform> target = menu;
    anim->AddState("Idle");
    // The slide runs from 0 to 0.5 s and the fade only over the second half, 0.25 to 0.5 s, so a
    // check at 0.3 s sees them at different fractions.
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
                              .events = {Event(0.2f, [this] { ++swipes; })}});
    anim->AddState("Opened", {.tweens = {{.target = target,
                                          .property = ui::Tween::Property::Position,
                                          .duration = 0.5f,
                                          .from = {-1000, 0},
                                          .to = {0, 0}}}});
    // "Close" names no source state and is taken from "Idle" below, while "Open" is tied to
    // "Closed". The waiting-trigger test depends on this difference.
    anim->AddTransition({.trigger = "Close", .to = "Closed"});
    anim->AddTransition({.from = "Closed", .trigger = "Open", .to = "Opened"});
  }
  // The handler is a list of listeners, so it is filled after the event is built rather than in
  // the initializer.
  static ui::AnimationEvent Event(float time, std::function<void()> handler) {
    ui::AnimationEvent event{.time = time};
    event.handler.AddListener(std::move(handler));
    return event;
  }
  float X() const { return menu->anchoredPosition().x; }

  ui::RectTransform* menu = nullptr;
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
  // The slide is 0.3 / 0.5 = 60 % done, giving -600. The fade is (0.3 - 0.25) / 0.25 = 20 % done,
  // giving 0.8. The frame that takes the trigger therefore already counts its full 0.1 s.
  EXPECT_NEAR(X(), -600, 1e-3f);
  EXPECT_NEAR(menu->alpha, 0.8f, 1e-4f);
  EXPECT_EQ(swipes, 1);
  Frames(10, 0.1f);  // past the end: holds the end values, the event stays fired
  EXPECT_NEAR(X(), -1000, 1e-3f);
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
  Frame(0.1f);
  EXPECT_EQ(anim->currentState(), "Closed");
  // Each frame here takes one transition. "Closed" is left after 0.1 s of its 0.5 s clip, so a
  // transition does not wait for the clip to end.
  Frame(0.1f);
  EXPECT_EQ(anim->currentState(), "Opened") << "the waiting trigger took the next way out";

  // Cleared before it is used, a trigger does nothing.
  anim->SetTrigger("Close");
  anim->ResetTrigger("Close");
  Frame(0.1f);
  EXPECT_EQ(anim->currentState(), "Opened");
}

TEST_F(AnimatorTest, GameTimeOrWallClockPerController) {
  anim->SetTrigger("Close");
  engine().time().SetTimeScale(0);
  Frames(5);  // paused: game time stands still, but the trigger is taken
  EXPECT_EQ(anim->currentState(), "Closed");
  EXPECT_EQ(anim->stateTime(), 0.0f);
  EXPECT_EQ(X(), 0.0f);

  // The mode changes in the middle of a state whose time is still 0, so 0.3 s of wall clock lands
  // on the same -600 as in the unpaused test.
  anim->updateMode = ui::Animator::UpdateMode::UnscaledTime;
  Frames(3, 0.1f);
  EXPECT_NEAR(X(), -600, 1e-3f);
  EXPECT_EQ(swipes, 1);
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsEveryPass) {
  int beats = 0;
  anim->AddState(
      "Pulse",
      {.tweens =
           {{.target = menu, .property = ui::Tween::Property::Scale, .duration = 1, .from = {1, 1}, .to = {2, 2}}},
       .events = {Event(0.5f, [&] { ++beats; })},
       .loop = true});
  anim->AddTransition({.trigger = "HaveCoins", .to = "Pulse"});
  anim->SetTrigger("HaveCoins");
  // The event at 0.5 s is passed at 0.5, 1.5 and 2.5 s, hence 3 beats. The last pass is 0.75 done,
  // so the scale is 1 + 0.75. Advance also takes the waiting trigger, as no frame runs here.
  anim->Advance(2.75f);  // one long frame covers two and three quarter passes
  EXPECT_EQ(beats, 3);
  EXPECT_NEAR(menu->localScale().x, 1.75f, 1e-4f);
}

TEST_F(AnimatorTest, ColourTweensTintTheGraphicAndGoneTargetsAreSkipped) {
  GameObject& badge = Box(*root, "badge", {0, 0}, {50, 50});
  ui::Image& image = badge.AddComponent<ui::Image>();
  anim->AddState("Red", {.tweens = {{.target = ui::RectOf(badge),
                                     .property = ui::Tween::Property::Color,
                                     .duration = 1,
                                     .from = {1, 1, 1, 1},
                                     .to = {1, 0, 0, 1}}}});
  anim->AddTransition({.trigger = "Red", .to = "Red"});
  anim->SetTrigger("Red");
  anim->Advance(0.5f);
  // Green goes from 1 to 0 and shows the halfway point; red is 1 at both ends and would prove
  // nothing.
  EXPECT_NEAR(image.color.g, 0.5f, 1e-5f);
  engine().Destroy(badge);
  anim->Advance(0.25f);  // must not touch the destroyed badge
  // State time still moves on from 0.5 to 0.75 although the only tween has lost its target. The
  // image reference must not be read after the Destroy.
  EXPECT_NEAR(anim->stateTime(), 0.75f, 1e-5f);
}

}  // namespace
}  // namespace crux::testing
