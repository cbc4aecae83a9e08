/*
 * Checks the climbing HUD without a renderer: BuildClimbHud lays it out in a headless engine, and
 * the tests read rectangles, component links and input axes instead of pixels. One fixture holds
 * the HUD alone. The other puts it beside a real climber, handing the widgets over through the rig
 * before the climber is wired to them. Touches go in through the UI system in screen coordinates,
 * so a test first turns a widget's rectangle into screen space and then presses there. The last
 * test needs no scene and measures the drawn pictures directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "climber/ClimbTestKit.h"
#include "climber/ClimberRig.h"
#include "climber/Joystick.h"
#include "climber/OneStick.h"
#include "climber/PlayerController.h"
#include "effects/MatchCanvas.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/UISystem.h"
#include "platform/GamepadStickTarget.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "climb_screens/ClimbHud.h"
#include "look/HudArt.h"

namespace crux::testing {
namespace {

using ui::Vec2;

// A headless run with the HUD alone on a screen of a given size, one frame in.
struct HudScene {
  // The UI system gets its screen size before the scene loads, so the HUD is built against that
  // size. The scene callback captures this and fills hud, so the fixture has to stay at one
  // address, and hud is ready for use after the frame has run.
  explicit HudScene(Vec2 screen) {
    ui = &host.engine().AddSystem<ui::UISystem>(screen);
    host.engine().scenes().Register("Hud", [this](Scene& s) { hud = BuildClimbHud(s); });
    host.engine().scenes().LoadScene("Hud");
    host.RunFrame();
  }
  // The virtual axes are reached through static calls and outlive the scene, so a deflection left
  // by one test would otherwise show up in the next.
  ~HudScene() { Input::ResetVirtualAxes(); }
  // The pointer id is the same in every call, so a Down and a later Up belong to one gesture.
  void Feed(ui::PointerInput::Phase phase, Vec2 at) { ui->Feed({.pointerId = 0, .phase = phase, .position = at}); }

  // The host is declared first and therefore destroyed last; ui and the pointers in hud refer to
  // objects that live inside it.
  engine::HeadlessHost host;
  ui::UISystem* ui = nullptr;
  ClimbHud hud;
};

// Maps two opposite corners and sorts them, so width and height never come out negative. This is
// exact for unrotated rectangles only: a square turned by 45 degrees would have both corners on
// one vertical line and report a width of zero.
ui::Rect ScreenRectOf(const ui::RectTransform& r) {
  const ui::Rect local = r.localRect();
  const Vec2 a = r.LocalToScreen(local.min()), b = r.LocalToScreen(local.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
// The comparisons are strict, so widgets that merely touch do not overlap: spans 0 to 10 and 10 to
// 20 fail the test 10 < 10.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// The result is in screen coordinates and can be passed to Feed as it is.
Vec2 Centre(const ui::RectTransform& r) { return ScreenRectOf(r).center(); }
ui::RectTransform& RectOfComponent(const Component& c) { return *c.gameObject().GetComponent<ui::RectTransform>(); }

TEST(ClimbHud, FillsEveryIndicatorOfTheRigOnItsOwnCanvas) {
  HudScene s({1080, 1920});
  ClimberRig rig;
  s.hud.FillRig(rig);
  // Fatal on purpose, because the checks below dereference these pointers.
  ASSERT_TRUE(rig.meter && rig.timer && rig.healthBar && rig.lhandMeter && rig.rhandMeter && rig.lfootIcon &&
              rig.rfootIcon && rig.joystick && rig.stick && rig.jumpCanvas && rig.jumpArrow);
  ASSERT_TRUE(s.hud.pauseButton && s.hud.giveUpButton);
  // The jump overlay is left out of this list since it has a canvas of its own, which is checked
  // at the end of the test.
  for (const Component* c : std::initializer_list<const Component*>{rig.meter, rig.timer, rig.healthBar, rig.lhandMeter,
                                                                    rig.rhandMeter, rig.lfootIcon, rig.rfootIcon,
                                                                    rig.joystick, rig.stick, s.hud.pauseButton})
    EXPECT_EQ(RectOfComponent(*c).canvas(), s.hud.canvas) << c->name();
  EXPECT_NE(rig.lhandMeter, rig.rhandMeter);
  EXPECT_NE(rig.lfootIcon, rig.rfootIcon);

  // The meters drain: filled images, empty and healed at the start; the boots healed.
  for (ui::Image* m : {rig.lhandMeter, rig.rhandMeter}) {
    EXPECT_EQ(m->type, ui::Image::Type::Filled);
    EXPECT_EQ(m->fillAmount(), 0);
    EXPECT_EQ(m->color, (ui::Color{0.365f, 0.463f, 0.831f, 0.812f}));
  }
  for (ui::Image* f : {rig.lfootIcon, rig.rfootIcon}) EXPECT_EQ(f->color, (ui::Color{0.247f, 0.208f, 0.173f, 1}));
  EXPECT_EQ(rig.healthBar->type, ui::Image::Type::Filled);
  EXPECT_EQ(rig.healthBar->fillMethod, ui::Image::FillMethod::Horizontal);

  // 1080 / 6 = 180; the gamepad target below has to agree with this range, or the two inputs would
  // reach full deflection at different distances.
  EXPECT_EQ(rig.joystick->MovementRange, 180) << "a sixth of the screen's short side";
  EXPECT_EQ(rig.joystick->parentCanvas.Get(), &ui::RectOf(*s.hud.root));
  EXPECT_EQ(rig.stick->joy.Get(), rig.joystick);
  // A gamepad finds the stick on its touch area and rests where the knob rests.
  const auto* pad = rig.stick->GetComponent<GamepadStickTarget>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->knob.Get(), &ui::RectOf(rig.joystick->gameObject()));
  EXPECT_EQ(pad->movementRange, 180);

  // The overlay is a world-space layer of its own, hidden until the climber aims.
  ASSERT_NE(rig.jumpCanvas->canvas(), nullptr);
  EXPECT_EQ(rig.jumpCanvas->canvas()->renderMode, ui::RenderMode::WorldSpace);
  EXPECT_FALSE(rig.jumpCanvas->gameObject().activeSelf());
  EXPECT_EQ(rig.jumpArrow->parentRect(), rig.jumpCanvas);
  EXPECT_FLOAT_EQ(rig.jumpCanvas->transform().position().z, -6);
}

TEST(ClimbHud, TheArrowGrowsOutOfItsBaseAndPointsUpUnrotated) {
  HudScene s({1080, 1920});
  ui::RectTransform& arrow = *s.hud.jumpArrow;
  // With the pivot at the bottom middle, a height of 200 spans local y from 0 to 200, so changing
  // the length moves the tip and leaves the base in place.
  EXPECT_EQ(arrow.pivot, (Vec2{0.5f, 0}));
  // As the climber sets it: a long arrow, then the same arrow turned a quarter.
  arrow.sizeDelta = {25, 200};
  const Vec2 base = arrow.LocalToScreen({0, 0});
  const ui::Rect r = arrow.localRect();
  EXPECT_FLOAT_EQ(r.y, 0) << "nothing of the shaft below its base";
  const Vec2 tip = arrow.LocalToScreen({0, r.y + r.height});
  EXPECT_GT(tip.y - base.y, 1.9f) << "200 units up, two world units at the overlay's scale";
  EXPECT_NEAR(tip.x, base.x, 1e-4f);
  // A quarter turn counter-clockwise takes the tip from (0, 200) to (-200, 0) around the pivot,
  // about two world units to the left of the base.
  arrow.SetRotation(90);
  const Vec2 turnedTip = arrow.LocalToScreen({0, r.height});
  EXPECT_NEAR(arrow.LocalToScreen({0, 0}).x, base.x, 1e-4f) << "it turns about its base";
  EXPECT_LT(turnedTip.x, base.x - 1.9f) << "counter-clockwise: pointing left";
}

TEST(ClimbHud, EveryWidgetStaysOnScreenAtEveryPhoneShape) {
  struct Case {
    Vec2 screen;
    float match;  // 0 fits the width, 1 the height
  };
  // Screens of 9:16 or wider expect a match of 1, taller ones 0: 1080 / 1920 is 0.5625 and fits
  // the height, 1080 / 2340 is about 0.46 and fits the width.
  const Case cases[] = {{{1080, 1920}, 1}, {{1080, 2340}, 0}, {{1440, 1920}, 1}, {{540, 960}, 1}, {{720, 1560}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    HudScene s(c.screen);
    EXPECT_EQ(s.hud.scaler->matchWidthOrHeight(), c.match);
    const ui::Rect screen{0, 0, c.screen.x, c.screen.y};
    int drawn = 0;
    for (ui::Graphic* g : s.host.engine().scenes().activeScene()->FindObjectsOfType<ui::Graphic>()) {
      const ui::RectTransform& r = RectOfComponent(*g);
      // The search covers the whole scene, and graphics on another canvas, such as the world-space
      // arrow, are not bound to the screen's edges.
      if (r.canvas() != s.hud.canvas) continue;
      ++drawn;
      const ui::Rect box = ScreenRectOf(r);
      // Half a pixel of slack on each side absorbs rounding in the canvas scaling.
      EXPECT_GE(box.x, screen.x - 0.5f) << g->name();
      EXPECT_GE(box.y, screen.y - 0.5f) << g->name();
      EXPECT_LE(box.x + box.width, screen.width + 0.5f) << g->name();
      EXPECT_LE(box.y + box.height, screen.height + 0.5f) << g->name();
    }
    // Without this count the bounds checks would pass even if the loop had found no graphics.
    EXPECT_GT(drawn, 30);

    // The pieces of the top do not sit on each other, and the stick is in the lower part.
    auto rect = [&](const char* name) {
      // Find's result is dereferenced at once, so each name passed in has to exist in the built
      // scene.
      return ScreenRectOf(ui::RectOf(*s.host.engine().scenes().activeScene()->Find(name)));
    };
    // The two hint cards must stay last and in this order, because the checks further down pick
    // them by their place from the end.
    const std::vector<ui::Rect> tops = {rect("PauseButton"), rect("GiveUpButton"), rect("TopBar"),
                                        rect("Health"),      rect("LeftLimbs"),    rect("RightLimbs"),
                                        ScreenRectOf(ui::RectOf(*s.hud.pullHint)),
                                        ScreenRectOf(ui::RectOf(*s.hud.crackHint))};
    // Starting j after i compares each pair once and never a rectangle with itself: eight entries
    // give 28 pairs.
    for (std::size_t i = 0; i < tops.size(); ++i)
      for (std::size_t j = i + 1; j < tops.size(); ++j) EXPECT_FALSE(Overlap(tops[i], tops[j])) << i << " and " << j;
    const ui::Rect base = ScreenRectOf(*s.hud.stickBase);
    const ui::Rect area = ScreenRectOf(*s.hud.touchArea);
    EXPECT_GE(base.y, area.y);
    EXPECT_LE(base.y + base.height, area.y + area.height);
    // Screen y grows upwards, so this compares the touch area's top edge with the bottom edge of
    // the limb panel.
    EXPECT_LT(area.y + area.height, rect("LeftLimbs").y) << "the touch area leaves the top alone";
    EXPECT_FALSE(Overlap(tops[tops.size() - 2], base)) << "the tutorial's card leaves the stick in sight";
    EXPECT_FALSE(Overlap(tops.back(), base)) << "the crack's card leaves the stick in sight";
  }
}

TEST(ClimbHud, TheButtonsAreHooksThatClickThroughTheRouting) {
  HudScene s({1080, 2340});
  int paused = 0, gaveUp = 0;
  s.hud.pauseButton->onClick.AddListener([&] { ++paused; });
  s.hud.giveUpButton->onClick.AddListener([&] { ++gaveUp; });
  const Vec2 pause = Centre(RectOfComponent(*s.hud.pauseButton));
  const Vec2 giveUp = Centre(RectOfComponent(*s.hud.giveUpButton));
  // Pressing pause, give up and pause again expects counts of 2 and 1, which shows that each click
  // reaches its own button and that a button can be clicked again.
  for (Vec2 at : {pause, giveUp, pause}) {
    s.Feed(ui::PointerInput::Phase::Down, at);
    s.Feed(ui::PointerInput::Phase::Up, at);
  }
  EXPECT_EQ(paused, 2);
  EXPECT_EQ(gaveUp, 1);
}

// The HUD in a climb scene with the real climber, wired through the rig as the climb scene does.
class HudClimb : public ClimbTestScene {
 public:
  // The order inside the callback matters. The kit's stick is switched off while rig.joystick
  // still points at it, FillRig then replaces that pointer with the HUD's joystick, and
  // WireClimber comes last so that the climber receives the HUD's widgets.
  explicit HudClimb(Vec2 screen) {
    engine().AddSystem<ui::UISystem>(screen);
    Build({.extra = [this](Scene& s) {
      rig.joystick->gameObject().SetActive(false);  // the kit's stand-in stick
      hud = BuildClimbHud(s);
      hud.FillRig(rig);
      WireClimber(*player, rig);
    }});
  }
  void Feed(ui::PointerInput::Phase phase, Vec2 at) {
    engine().GetSystem<ui::UISystem>()->Feed({.pointerId = 0, .phase = phase, .position = at});
  }
  ClimbHud hud;
};

TEST(ClimbHudStick, PressDragAndReleaseOnTheTouchAreaDriveTheAxes) {
  // The knob travels a sixth of the screen's short side, whatever the screen.
  struct Case {
    Vec2 screen;
    int range;
  };
  // Portrait and landscape both occur, so the short side is sometimes the width and sometimes the
  // height; 768x1024 gives 768 / 6 = 128.
  for (const Case& c : {Case{{1080, 1920}, 180}, Case{{540, 960}, 90}, Case{{1080, 2340}, 180}, Case{{1920, 1080}, 180},
                        Case{{768, 1024}, 128}}) {
    SCOPED_TRACE(c.screen.y);
    HudClimb s(c.screen);
    Joystick& joy = *s.hud.joystick;
    // These two links join stick and climber in both directions; the input checks below mean
    // nothing without them.
    ASSERT_EQ(s.player->joystick.Get(), &joy);
    ASSERT_EQ(s.hud.stick->player.Get(), s.player);
    const int range = c.range;
    ASSERT_EQ(joy.customMovementRange, range);
    // The resting point is in screen coordinates, so touches can be placed relative to it.
    const Vec2 rest{joy.m_StartPos.x, joy.m_StartPos.y};
    EXPECT_TRUE(ScreenRectOf(*s.hud.touchArea).Contains(rest));
    EXPECT_GT(rest.y - static_cast<float>(range), 0) << "a full pull down stays on the screen";

    // Half the reach to the right of the knob.
    s.Feed(ui::PointerInput::Phase::Down, rest + Vec2{range * 0.5f, 0});
    // The press alone deflects the stick, with no Move needed: at a range of 180 the touch lands
    // 90 to the right, and 90 / 180 = 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0, 1e-5f);
    EXPECT_NEAR(joy.joyDelta, 0.5f, 1e-5f);
    EXPECT_TRUE(s.player->isControlled);
    // Pulled far down, out of the knob's circle: the knob stops at its reach.
    s.Feed(ui::PointerInput::Phase::Move, rest + Vec2{0, -3.0f * range});
    // The pull is three times the range, 540 for a range of 180, yet the axis ends at -1 and the
    // knob 180 below its rest. The sideways part of the earlier press has to be gone as well.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1, 1e-5f);
    EXPECT_NEAR(joy.transform().position().y, rest.y - range, 1e-3f);
    s.Feed(ui::PointerInput::Phase::Up, rest + Vec2{0, -3.0f * range});
    // Compared exactly, since a release must leave no remainder on the axes.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_FALSE(s.player->isControlled);
    EXPECT_FALSE(s.hud.jumpCanvas->gameObject().activeSelf());
    EXPECT_NEAR(joy.transform().position().x, rest.x, 1e-3f) << "the knob is back";
  }
}

TEST(ClimbHudStick, TheTravelAndTheRestFollowAResize) {
  HudClimb s({540, 960});
  Joystick& joy = *s.hud.joystick;
  ASSERT_EQ(joy.customMovementRange, 90);
  // One scene goes through all the sizes in turn, switching between portrait and landscape, so a
  // value kept from the previous size would fail the next round.
  for (Vec2 screen : {Vec2{1920, 1080}, Vec2{720, 1280}, Vec2{1600, 900}, Vec2{1024, 768}, Vec2{2560, 1080}}) {
    SCOPED_TRACE(screen.x);
    s.engine().GetSystem<ui::UISystem>()->SetScreenSize(screen);
    // The checks look at the state two frames after the resize, which leaves the layout and the
    // stick time to take up the new size.
    s.host.RunFrames(2);
    EXPECT_EQ(joy.customMovementRange, static_cast<int>(std::min(screen.x, screen.y) / 6));
    const Vec2 knob = Centre(ui::RectOf(joy.gameObject()));
    EXPECT_NEAR(joy.m_StartPos.x, knob.x, 0.5f) << "the rest is where the knob shows";
    EXPECT_NEAR(joy.m_StartPos.y, knob.y, 0.5f);
    const ui::Rect disc = ScreenRectOf(*s.hud.stickBase);
    if (screen.x < screen.y) {
      EXPECT_NEAR(knob.x, screen.x / 2, 0.5f) << "portrait: in the middle";
    } else {
      // Landscape: the climber in the middle stays in sight, and a full pull every way stays on
      // the screen.
      EXPECT_GT(disc.x, screen.x * 0.65f);
      // The rest plus the full range has to stay left of the screen's edge, or the stick could not
      // be pulled fully to the right.
      EXPECT_LT(knob.x + static_cast<float>(joy.customMovementRange), screen.x);
    }
  }
}

// The checks stand between Down and Up because a release clears isControlled anyway; made
// afterwards, they would pass even if the press had reached the stick.
TEST(ClimbHudStick, APressOnAButtonLeavesTheStickAlone) {
  HudClimb s({1080, 1920});
  const Vec2 pause = Centre(RectOfComponent(*s.hud.pauseButton));
  s.Feed(ui::PointerInput::Phase::Down, pause);
  EXPECT_FALSE(s.player->isControlled);
  EXPECT_EQ(s.hud.joystick->joyDelta, 0);
  s.Feed(ui::PointerInput::Phase::Up, pause);
}

TEST(HudArt, EveryPictureHasInkAndRoomAroundIt) {
  struct Case {
    const char* name;
    std::function<gfx::Image()> draw;
    // Bounds on the value of hudart::Coverage, both inclusive. The lower one catches a picture
    // that came out blank or too thin, and an upper one below 1 catches a shape that fills its
    // whole image.
    float minInk, maxInk;
  };
  const Case cases[] = {
      {"panel", [] { return hudart::Panel(120, 60, {}); }, 0.9f, 1.0f},
      {"shadow", [] { return hudart::Shadow(60, 60, 10, 12, 0.5f); }, 0.5f, 1.0f},
      {"bar",
       [] {
         return hudart::GlossyBar(200, 40, {1, 0, 0, 1}, {0.5f, 0, 0, 1});
       },
       0.8f, 1.0f},
      {"ring", [] { return hudart::Ring(100, 12); }, 0.3f, 0.6f},
      {"hand", [] { return hudart::Hand(80); }, 0.25f, 0.7f},
      {"boot", [] { return hudart::Boot(100); }, 0.25f, 0.7f},
      {"pause", [] { return hudart::PauseGlyph(80); }, 0.1f, 0.4f},
      {"flag", [] { return hudart::FlagGlyph(80); }, 0.1f, 0.5f},
      {"shaft", [] { return hudart::ArrowShaft(32, 128); }, 0.9f, 1.0f},
      {"head", [] { return hudart::ArrowHead(96, 80); }, 0.35f, 0.6f},
  };
  for (const Case& c : cases) {
    const gfx::Image image = c.draw();
    ASSERT_FALSE(image.Empty()) << c.name;
    // Four bytes per pixel. The width is widened before multiplying, so the product is not
    // computed in int.
    ASSERT_EQ(image.rgba.size(), std::size_t(image.width) * image.height * 4);
    const float ink = hudart::Coverage(image);
    EXPECT_GE(ink, c.minInk) << c.name;
    EXPECT_LE(ink, c.maxInk) << c.name;
  }
  // The arrow's head points up: its top row is all but empty, its bottom row wide.
  const gfx::Image head = hudart::ArrowHead(96, 80);
  // Counts the pixels in a row whose alpha is above 128, so faint antialiased edges do not count
  // as ink.
  auto rowInk = [&](int y) {
    int n = 0;
    for (int x = 0; x < head.width; ++x) n += head.Pixel(x, y)[3] > 128;
    return n;
  };
  // Rows are counted from the top. Both samples sit a few rows inside the image, away from its
  // outermost edge; at a width of 96 the lower one needs more than 72 inked pixels.
  EXPECT_LT(rowInk(3), 8);
  EXPECT_GT(rowInk(head.height - 4), head.width * 3 / 4);
}

}  // namespace
}  // namespace crux::testing
