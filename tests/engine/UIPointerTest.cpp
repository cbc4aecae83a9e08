/*
 * Drives pointers through the canvas and checks which widget hears them, and in what order. A
 * typical test lays out widgets that write what they hear into a log, sends presses, moves and
 * lifts at points about the screen centre, then compares the whole log, so a missing, extra or
 * misplaced event fails it. The logs grow across taps, which is why a test that taps the same
 * widget again clears its log first. The later tests cover the canvas order that decides who is on
 * top, button tints, and presses ended by a cancel or a scene change.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::RectOf;
using ui::Vec2;

// Canvas units equal pixels here; the canvas centre is (540, 960) on screen.
constexpr Vec2 kCentre{540, 960};

TEST_F(UITest, PressGoesToTheTopmostOfOverlappingWidgets) {
  // About the centre, this one spans x from -200 to 200 and the next from -100 to 300, so -50 lies
  // in both and -180 in this one alone.
  PointerLog& below = Target(*root, "below", {0, 0}, {400, 400});
  PointerLog& above = Target(*root, "above", {100, 0}, {400, 400});
  Tap(kCentre + Vec2{-50, 0});  // both cover it: the later sibling is on top
  EXPECT_EQ(above.heard, Heard({"down", "up", "click"}));
  EXPECT_TRUE(below.heard.empty());
  Tap(kCentre + Vec2{-180, 0});  // only the lower one is there
  EXPECT_EQ(below.heard, Heard({"down", "up", "click"}));
  Tap(kCentre + Vec2{500, 500});  // nothing there
  EXPECT_EQ(ui->router().pressedCount(), 0u);
}

TEST_F(UITest, HiddenPanelsGetNothing) {
  // It lies under the panel's button at the tapped point, so the first tap shows that a hidden
  // panel lets the press through to what it covered.
  PointerLog& behind = Target(*root, "behind", {0, 0}, {800, 800});
  GameObject& panel = Box(*root, "panel", {0, 0}, {600, 600});
  PointerLog& button = Target(panel, "button", {0, 0}, {200, 200});
  panel.SetActive(false);
  Tap(kCentre);
  EXPECT_TRUE(button.heard.empty());
  EXPECT_EQ(behind.heard, Heard({"down", "up", "click"}));
  panel.SetActive(true);
  Tap(kCentre);
  EXPECT_EQ(button.heard, Heard({"down", "up", "click"}));
}

TEST_F(UITest, APictureOverAButtonBlocksItUnlessItLetsThePointerThrough) {
  PointerLog& button = Target(*root, "button", {0, 0}, {200, 200});
  GameObject& cover = Box(*root, "cover", {0, 0}, {600, 600});
  ui::Image& picture = cover.AddComponent<ui::Image>();
  Tap(kCentre);
  EXPECT_TRUE(button.heard.empty()) << "the picture catches the press and nobody takes it";

  picture.raycastTarget = false;
  Tap(kCentre);
  EXPECT_EQ(button.heard, Heard({"down", "up", "click"}));

  // A whole subtree can pass the pointer too.
  picture.raycastTarget = true;
  // The picture is a target again, so this flag alone has to let the tap through.
  RectOf(cover).blocksPointer = false;
  button.heard.clear();
  Tap(kCentre);
  EXPECT_EQ(button.heard, Heard({"down", "up", "click"}));
}

TEST_F(UITest, PressBubblesToTheNearestHandlerAbove) {
  PointerLog& card = Target(*root, "card", {0, 0}, {400, 400});
  GameObject& icon = Box(card.gameObject(), "icon", {0, 0}, {100, 100});
  // The image gives the press something to hit, but the icon has no handler of its own, so the
  // press climbs to the card and still ends as a click there.
  icon.AddComponent<ui::Image>();
  Tap(kCentre);
  EXPECT_EQ(card.heard, Heard({"down", "up", "click"}));
}

TEST_F(UITest, DragAndReleaseGoToThePressedWidgetEvenOutsideIt) {
  PointerLog& stick = Target(*root, "stick", {0, 0}, {200, 200});
  stick.drag = true;
  // With no threshold the first move already begins the drag.
  stick.threshold = 0;
  PointerLog& other = Target(*root, "other", {400, 0}, {200, 200});
  Press(kCentre);
  Move(kCentre + Vec2{400, 0});  // over the other widget
  // The stick spans only 100 either side of the centre, yet it keeps getting positions far outside
  // itself.
  EXPECT_EQ(stick.lastPosition, (kCentre + Vec2{400, 0}));
  Lift(kCentre + Vec2{400, 0});
  // No click: the release was not over the pressed widget.
  EXPECT_EQ(stick.heard, Heard({"down", "begin", "drag", "up", "end"}));
  EXPECT_TRUE(other.heard.empty());
}

TEST_F(UITest, ADragTakenByAParentEndsThePressWithoutAClick) {
  // A card's button inside a scroll view: a swipe scrolls and does not press the button.
  PointerLog& scroller = Target(*root, "scroller", {0, 0}, {1000, 600});
  // The scroller takes drags but not presses, so one touch has two receivers: the button hears the
  // press and the scroller the drag.
  scroller.press = false;
  scroller.drag = true;
  PointerLog& button = Target(scroller.gameObject(), "button", {0, 0}, {200, 200});
  Press(kCentre);
  Move(kCentre + Vec2{5, 0});  // under the threshold: still a press
  EXPECT_EQ(scroller.heard, Heard({}));
  Move(kCentre + Vec2{60, 0});
  Lift(kCentre + Vec2{60, 0});
  // The lift at 60 is still over the button, which reaches 100 to each side, so it is the drag
  // that costs it the click and not the place of the release.
  EXPECT_EQ(button.heard, Heard({"down", "up"}));
  EXPECT_EQ(scroller.heard, Heard({"begin", "drag", "end"}));
}

TEST_F(UITest, EachFingerIsRoutedOnItsOwn) {
  PointerLog& left = Target(*root, "left", {-300, 0}, {200, 200});
  PointerLog& right = Target(*root, "right", {300, 0}, {200, 200});
  left.drag = right.drag = true;
  left.threshold = right.threshold = 0;
  Press(kCentre + Vec2{-300, 0}, 0);
  Press(kCentre + Vec2{300, 0}, 1);
  EXPECT_EQ(ui->router().pressedCount(), 2u);
  Move(kCentre + Vec2{-250, 0}, 0);
  // The right finger never moved, so its lift is a click even though its widget takes drags; the
  // left drag stays open.
  Lift(kCentre + Vec2{300, 0}, 1);
  EXPECT_EQ(left.heard, Heard({"down", "begin", "drag"}));
  EXPECT_EQ(right.heard, Heard({"down", "up", "click"}));
  EXPECT_EQ(ui->router().pressedCount(), 1u);
}

TEST_F(UITest, AWidgetHiddenOrDestroyedMidPressHearsNoMore) {
  PointerLog& a = Target(*root, "a", {0, 0}, {200, 200});
  a.drag = true;
  a.threshold = 0;
  Press(kCentre);
  a.gameObject().SetActive(false);
  Move(kCentre + Vec2{20, 0});
  Lift(kCentre + Vec2{20, 0});
  // Hiding cuts the widget off without an "up" or an "end", so it can't count on a release to
  // reset its state.
  EXPECT_EQ(a.heard, Heard({"down"}));

  PointerLog& b = Target(*root, "b", {0, 0}, {200, 200});
  Press(kCentre);
  engine().Destroy(b.gameObject());
  Lift(kCentre);  // must not touch the destroyed widget
  // The log of b lives on the destroyed object, so from here only the router's count can be
  // checked.
  Frame();        // releases it
  EXPECT_EQ(ui->router().pressedCount(), 0u);
}

TEST_F(UITest, ClippingParentsHideWhatLiesOutsideThem) {
  GameObject& viewport = Box(*root, "viewport", {0, 0}, {400, 400});
  RectOf(viewport).clipsChildren = true;
  // The viewport ends 200 right of the centre and the card runs from 100 to 500: a tap at 350 is
  // on the card but clipped away, one at 150 is inside both.
  PointerLog& card = Target(viewport, "card", {300, 0}, {400, 400});  // half outside
  Tap(kCentre + Vec2{350, 0});
  EXPECT_TRUE(card.heard.empty());
  Tap(kCentre + Vec2{150, 0});
  EXPECT_EQ(card.heard, Heard({"down", "up", "click"}));
}

TEST_F(UITest, HigherSortingOrderCanvasIsOnTop) {
  GameObject& overlay = engine().CreateObject({.name = "Overlay"});
  overlay.AddComponent<ui::Canvas>().sortingOrder = 5;
  // Both widgets fill the same square, so only the order of their canvases can decide who gets the
  // tap.
  PointerLog& top = Target(overlay, "top", {0, 0}, {200, 200});
  PointerLog& bottom = Target(*root, "bottom", {0, 0}, {200, 200});
  Tap(kCentre);
  EXPECT_EQ(top.heard, Heard({"down", "up", "click"}));
  EXPECT_TRUE(bottom.heard.empty());
  // A hidden canvas catches nothing.
  overlay.SetActive(false);
  Tap(kCentre);
  EXPECT_EQ(bottom.heard, Heard({"down", "up", "click"}));
}

// The list of canvases is kept between frames; every change to which canvases count, and in
// which order, shows at once.
TEST_F(UITest, CanvasListFollowsCanvasesMadeSwitchedNestedAndDestroyed) {
  using List = std::vector<ui::Canvas*>;
  EXPECT_EQ(ui->Canvases(), List{canvas});
  GameObject& overlay = engine().CreateObject({.name = "Overlay"});
  // An object without a canvas component doesn't count.
  EXPECT_EQ(ui->Canvases(), List{canvas});
  ui::Canvas& second = overlay.AddComponent<ui::Canvas>();
  second.sortingOrder = 5;
  // The list runs from back to front: the higher sorting order comes last.
  EXPECT_EQ(ui->Canvases(), (List{canvas, &second})) << "made";
  Frame();
  // No frame runs between this assignment and the check, so a list kept from the last frame has to
  // notice the new order by itself.
  second.sortingOrder = -1;
  EXPECT_EQ(ui->Canvases(), (List{&second, canvas})) << "reordered";
  second.SetEnabled(false);
  EXPECT_EQ(ui->Canvases(), List{canvas}) << "switched off";
  second.SetEnabled(true);
  overlay.SetActive(false);
  EXPECT_EQ(ui->Canvases(), List{canvas}) << "object hidden";
  overlay.SetActive(true);
  overlay.transform().SetParent(&root->transform());
  EXPECT_EQ(ui->Canvases(), List{canvas}) << "nested under another canvas";
  overlay.transform().SetParent(nullptr);
  EXPECT_EQ(ui->Canvases(), (List{&second, canvas})) << "a root again";
  engine().Destroy(overlay);
  // The canvas leaves the list at once, before the next frame, so nobody is handed one that is
  // about to go.
  EXPECT_EQ(ui->Canvases(), List{canvas}) << "destroyed";
  Frame();
  EXPECT_EQ(ui->Canvases(), List{canvas});
}

TEST_F(UITest, RotatedAndScaledWidgetsAreHitWhereTheyAreDrawn) {
  // A 400 x 40 bar turned upright: tall and thin on screen.
  PointerLog& bar = Target(*root, "bar", {0, 0}, {400, 40});
  // Upright, the bar reaches 20 to each side and 200 up and down, so 150 to the right misses and
  // 150 up hits; unrotated it would be the other way round.
  RectOf(bar.gameObject()).SetRotation(90);
  Tap(kCentre + Vec2{150, 0});
  EXPECT_TRUE(bar.heard.empty());
  Tap(kCentre + Vec2{0, 150});
  EXPECT_EQ(bar.heard, Heard({"down", "up", "click"}));
  // A collapsed widget is hit nowhere.
  RectOf(bar.gameObject()).SetLocalScale({0, 1});
  bar.heard.clear();
  Tap(kCentre);
  EXPECT_TRUE(bar.heard.empty());
}

TEST_F(UITest, ButtonClicksAndTintsByState) {
  GameObject& e = Box(*root, "button", {0, 0}, {200, 100});
  ui::Image& image = e.AddComponent<ui::Image>();
  ui::Button& button = e.AddComponent<ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Press(kCentre);
  EXPECT_EQ(image.tint(), button.colors.pressedColor);
  Lift(kCentre);
  EXPECT_EQ(clicks, 1);
  // The release was over the button, yet the tint goes back to normal and not to highlighted; the
  // highlight is checked next with the mouse's own pointer id.
  EXPECT_EQ(image.tint(), button.colors.normalColor);

  // The mouse hovers.
  ui->Feed({.pointerId = ui::kMousePointerId, .phase = ui::PointerInput::Phase::Move, .position = kCentre});
  EXPECT_EQ(image.tint(), button.colors.highlightedColor);
  ui->Feed({.pointerId = ui::kMousePointerId, .phase = ui::PointerInput::Phase::Move, .position = {0, 0}});
  EXPECT_EQ(image.tint(), button.colors.normalColor);

  // Not interactable: still catches the press, does nothing.
  button.SetInteractable(false);
  // The tint follows the switch at once, with no frame or pointer event between.
  EXPECT_EQ(image.tint(), button.colors.disabledColor);
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);

  // Pressed, then released beside it: no click.
  button.SetInteractable(true);
  Press(kCentre);
  Lift({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, CancelAllEndsPressesWithoutClicks) {
  PointerLog& a = Target(*root, "a", {0, 0}, {200, 200});
  Press(kCentre, 3);
  ui->router().CancelAll();
  // The widget hears "up", so it can let go of its pressed state, but no "click", although the
  // pointer never left it.
  EXPECT_EQ(a.heard, Heard({"down", "up"}));
  EXPECT_EQ(ui->router().pressedCount(), 0u);
}

TEST_F(UITest, QueuedInputArrivesAtTheStartOfTheNextFrame) {
  PointerLog& a = Target(*root, "a", {0, 0}, {200, 200});
  ui->QueuePointer({.pointerId = 0, .phase = ui::PointerInput::Phase::Down, .position = kCentre});
  ui->QueuePointer({.pointerId = 0, .phase = ui::PointerInput::Phase::Up, .position = kCentre});
  // Queued input waits for the frame, unlike Feed, whose effect on the tint is checked above
  // without one. Both events then arrive in the one frame, in the order queued.
  EXPECT_TRUE(a.heard.empty());
  Frame();
  EXPECT_EQ(a.heard, Heard({"down", "up", "click"}));
}

TEST_F(UITest, ALeavingSceneTakesItsPressesWithoutReleases) {
  // A release during the scene change would make the stick jump on the way out.
  std::vector<std::string> heard;
  // The widget goes with its scene, so what it hears is also written to a list owned by the test,
  // which can still be read afterwards.
  Target(*root, "stick", {0, 0}, {200, 200}).copy = &heard;
  Press(kCentre);
  LoadTestScene(
      host, [](Scene&) {}, "Next");
  Frame();
  // Unlike CancelAll, the scene change drops the press without sending "up".
  EXPECT_EQ(heard, Heard({"down"}));
  EXPECT_EQ(ui->router().pressedCount(), 0u);
  Lift(kCentre);  // the finger lifts over the new scene: nothing there, nothing breaks
}

}  // namespace
}  // namespace crux::testing
