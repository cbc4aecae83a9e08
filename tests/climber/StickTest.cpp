// The stick and the jump: the knob's maths and axes, aiming, the legs, the slingshot impulse, the
// jump pose and the cool-down.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ClimbTestKit.h"
#include "engine/ui/UISystem.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

// A stick alone: a canvas of some scale and the knob resting at (200, 200) pixels.
struct StickScene {
  // The host owns the engine and its scene; joy only points into it and is valid as long as this
  // struct lives.
  engine::HeadlessHost host;
  Joystick* joy = nullptr;
  explicit StickScene(float canvasScale = 1, int range = 100, AxisOption axes = AxisOption::Both) {
    // Virtual axes are static state on Input, shared by every stick in the process. They are
    // cleared here and again in the destructor, so an axis left by one test can't satisfy
    // AxisExists in the next.
    Input::ResetVirtualAxes();
    // The constructor's arguments are captured by copy because the engine keeps this builder, and
    // a later load of the scene would run it after they are gone.
    host.engine().scenes().Register("Stick", [&, canvasScale, range, axes](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      ui::RectOf(canvas).SetLocalScale({canvasScale, canvasScale});
      GameObject& knob = s.CreateObject(ObjectDef{.name = "Knob", .position = {200, 200, 0}});
      joy = &knob.AddComponent<Joystick>();
      joy->parentCanvas = &ui::RectOf(canvas);
      joy->MovementRange = range;
      joy->axesToUse = axes;
    });
    host.engine().scenes().LoadScene("Stick");
    // The tests read customMovementRange and press the knob right after construction, so the first
    // frame has to have run by then.
    host.RunFrame();
  }
  ~StickScene() { Input::ResetVirtualAxes(); }
  static ui::PointerEvent At(float x, float y) { return {.position = {x, y}}; }
  Vec3 Knob() const { return joy->transform().position(); }
};

// Offsets are measured from the rest position in whole pixels and divided by the range. The axes
// come from the offset after it is cut to the circle, but the deflection does not: at (500, 500)
// each axis is 0.7071 while the deflection is 1, the larger single-axis offset held to the range.
// For (230, 160) the offsets are 30 and -40, so the deflection is 0.4.
TEST(Joystick, PressAndDragMoveTheKnobWithinItsCircleAndPublishTheAxes) {
  struct Case {
    float x, y;
    float joyDelta, h, v;
    Vec3 knob;
  } cases[] = {
      {250, 200, 0.5f, 0.5f, 0, {250, 200, 0}},                              // 50 px right of rest
      {500, 500, 1, 0.70710677f, 0.70710677f, {270.71068f, 270.71068f, 0}},  // far out on the diagonal
      {150.7f, 200, 0.49f, -0.49f, 0, {151, 200, 0}},                        // offsets truncate toward zero
      {200, 120, 0.8f, 0, -0.8f, {200, 120, 0}},
      {230, 160, 0.4f, 0.3f, -0.4f, {230, 160, 0}},  // the larger deflection of the two
  };
  StickScene s;
  ASSERT_EQ(s.joy->customMovementRange, 100);
  // The rows share one stick with no release between them, so each press must be measured from the
  // rest position and not from where the previous row left the knob.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    s.joy->DownFix(StickScene::At(c.x, c.y));
    EXPECT_NEAR(s.joy->GetDelta(), c.joyDelta, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.h, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.v, 1e-5f);
    EXPECT_NEAR(s.Knob().x, c.knob.x, 1e-3f);
    EXPECT_NEAR(s.Knob().y, c.knob.y, 1e-3f);
    s.joy->DragFix(StickScene::At(c.x, c.y));
    EXPECT_NEAR(s.joy->GetDelta(), c.joyDelta, 1e-5f) << "a drag does the same";
  }
  // The release returns the knob and zeroes the axes, not the deflection.
  s.joy->DownFix(StickScene::At(300, 300));
  s.joy->UpFix(StickScene::At(300, 300));
  EXPECT_EQ(s.Knob(), (Vec3{200, 200, 0}));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  // The deflection stays at its last value after a release, so joyDelta can't be used to tell
  // whether the stick is held.
  EXPECT_FLOAT_EQ(s.joy->joyDelta, 1);
}

// The range in pixels is the canvas scale times MovementRange. 0.5 x 101 is 50.5 and goes to the
// even 50, 0.5 x 103 is 51.5 and goes to 52, and 2.5 x 1 goes to 2 where rounding halves up would
// give 3.
TEST(Joystick, MovementRangeInPixelsRoundsHalvesToEven) {
  struct Case {
    float scale;
    int range, pixels;
  } cases[] = {{0.5f, 101, 50}, {0.5f, 103, 52}, {1.5f, 101, 152}, {2.5f, 1, 2}, {2, 100, 200}};
  for (const Case& c : cases) {
    StickScene s(c.scale, c.range);
    EXPECT_EQ(s.joy->customMovementRange, c.pixels) << c.scale << " x " << c.range;
  }
}

TEST(Joystick, OneAxisSticksLeaveTheOtherAloneAndDisablingRemovesTheirAxes) {
  StickScene s(1, 100, AxisOption::OnlyHorizontal);
  EXPECT_TRUE(Input::AxisExists("Horizontal"));
  EXPECT_FALSE(Input::AxisExists("Vertical"));
  // The press is 50 px right and 100 px up. A deflection of 0.5 and not 1 shows that the unused
  // axis is left out of it as well.
  s.joy->DownFix(StickScene::At(250, 300));
  EXPECT_FLOAT_EQ(s.joy->joyDelta, 0.5f);
  EXPECT_EQ(s.Knob(), (Vec3{250, 200, 0})) << "only x moves";
  // Disabling must unregister the axis, or a reader would go on seeing a stick that is no longer
  // there.
  s.joy->SetEnabled(false);
  EXPECT_FALSE(Input::AxisExists("Horizontal"));
}

TEST(Joystick, ACanvasScaledToNothingGivesNoTravelInsteadOfNaN) {
  // 0.001 x 100 is 0.1 and rounds to a range of 0. Dividing the offset, itself cut to 0, by that
  // range would give NaN, which would spread to the axes and the knob's position.
  StickScene s(0.001f);
  ASSERT_EQ(s.joy->customMovementRange, 0);
  s.joy->DownFix(StickScene::At(300, 300));
  EXPECT_EQ(s.joy->joyDelta, 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(s.Knob(), (Vec3{200, 200, 0}));
}

class StickTest : public ClimbTest {
 protected:
  // Sets the contact flags by hand instead of landing the body on a rock. A jump clears the flag
  // of each working foot, so this is called again before the next one.
  void Stand() { rig.lFootCollision->grounded = rig.rFootCollision->grounded = true; }
  // Writes the aim the climber last read, bypassing the stick and its axes. While the stick isn't
  // held the values stay across frames, which lets a test aim once and release later.
  void Aim(float h, float v) {
    player->horizontal = h;
    player->vertical = v;
  }
};

// The impulse is the reversed stick times 0.9 per working foot times groundKoeff. For (0, -1) with
// two feet and a factor of 2.5 that is 1 x 0.9 x 2 x 2.5 = 4.5 upwards. With one foot and a factor
// of 3, a stick at (1, 0) gives -2.7 in x.
TEST_F(StickTest, JumpImpulseIsTheStickReversedScaledByTheWorkingFeet) {
  struct Case {
    float h, v, koeff;
    bool leftCracked, rightCracked;
    Vec3 impulse;
    int feet;
  } cases[] = {
      // First, while the hands still hold from the start: no working foot, no push, but a jump.
      {0.6f, -0.8f, 1, true, true, {0, 0, 0}, 0},   {0, -1, 1, false, false, {0, 1.8f, 0}, 2},
      {0, -1, 2.5f, false, false, {0, 4.5f, 0}, 2}, {1, 0, 1, true, false, {-0.9f, 0, 0}, 1},
      {1, 0, 3, false, true, {-2.7f, 0, 0}, 1},
  };
  Build();
  // Checked once, before the loop: the first row's jump makes the hands let go, and the later rows
  // start with them already off.
  ASSERT_TRUE(rig.leftHand->isActive && rig.rightHand->isActive);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.h << "," << c.v << " k " << c.koeff);
    events.events.clear();
    // No frames run between rows, so the cool-down can't end by itself and is lifted by hand.
    player->readyToJump = true;
    player->groundKoeff = c.koeff;
    rig.lFootCollision->cracked = c.leftCracked;
    rig.rFootCollision->cracked = c.rightCracked;
    Stand();
    Aim(c.h, c.v);
    // Momentum from the previous row is cleared so that the velocity read afterwards comes from
    // this impulse alone: 1.8 over a mass of 8 is 0.225.
    player->spineRB->SetVelocity({});
    player->StickReleased();
    ASSERT_EQ(events.Count(ClimbEventKind::Jump), 1);
    const ClimbEvent jump = events.Of(ClimbEventKind::Jump)[0];
    EXPECT_NEAR(jump.impulse.x, c.impulse.x, 1e-5f);
    EXPECT_NEAR(jump.impulse.y, c.impulse.y, 1e-5f);
    EXPECT_EQ(jump.impulse.z, 0);
    EXPECT_EQ(jump.feet, c.feet);
    // The body takes it at once: momentum over the spine's mass.
    EXPECT_NEAR(player->spineRB->velocity().y, c.impulse.y / 8, 1e-3f);
    // A cracked foot takes no part in the push and keeps the flag that Stand set, so the expected
    // value equals its cracked flag.
    EXPECT_EQ(rig.lFootCollision->grounded, c.leftCracked) << "a working foot pushes off";
    EXPECT_EQ(rig.rFootCollision->grounded, c.rightCracked);
    EXPECT_FALSE(rig.leftHand->isActive || rig.rightHand->isActive) << "the hands let go";
    EXPECT_FLOAT_EQ(player->leftSpringHand->spring().targetPosition, 120) << "the arms take the pose";
    EXPECT_FLOAT_EQ(player->rightSpringHand->spring().targetPosition, -120);
    EXPECT_FALSE(player->readyToJump) << "the cool-down started";
  }
}

TEST_F(StickTest, JumpLetsGoTakesThePoseFreesThePelvisOnceAndCoolsDown) {
  Build();
  // The pelvis is pinned until the first jump; unless that jump freed it, the body would hang
  // where it started.
  ASSERT_EQ(player->pelvisRB->constraints(), kFreezeAll);
  ASSERT_TRUE(rig.leftHand->isActive);
  Stand();
  Aim(0, -1);
  player->StickReleased();
  EXPECT_FALSE(player->isFirstJump);
  EXPECT_EQ(player->pelvisRB->constraints(), kConstraintsNone);
  EXPECT_FALSE(rig.leftHand->isActive || rig.rightHand->isActive);
  EXPECT_FALSE(player->lefthandWasActive || player->righthandWasActive);
  // In the order of Hinges(): the legs first, with 45 at the second and fourth joint, then 120 and
  // -120 for each pair of arm joints.
  const float pose[8] = {0, 45, 0, 45, 120, -120, 120, -120};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(Hinges()[i]->spring().targetPosition, pose[i]) << i;
  // The climber keeps its own copy of the joint's spring, and the pose has to reach that copy as
  // well as the joint.
  EXPECT_FLOAT_EQ(player->leftjointDown.targetPosition, 45);

  // A release during the cool-down only hides the overlay.
  player->pelvisRB->SetConstraints(kFreezeRotation);
  Stand();
  // Switched on by hand so that the hiding can be seen; the grounded flag that survives below
  // shows that no foot pushed off.
  rig.jumpCanvas->gameObject().SetActive(true);
  Frames(5);
  player->StickReleased();
  EXPECT_FALSE(rig.jumpCanvas->gameObject().activeSelf());
  EXPECT_EQ(events.Count(ClimbEventKind::Jump), 1);
  EXPECT_TRUE(rig.lFootCollision->grounded);
  // Paused, the cool-down waits too.
  engine().time().SetTimeScale(0);
  // Sixty frames at the starting 1/30 s are two seconds of real time, well past the cool-down, so
  // a timer that ignored the time scale would have finished here.
  Frames(60);
  EXPECT_FALSE(player->readyToJump);
  engine().time().SetTimeScale(1);
  // Millisecond frames see the end of the cool-down to within a frame.
  host.SetFrameTime(0.001f);
  // The limit is 1500 frames of a millisecond each, more than the part of the cool-down still
  // left, so a timer that doesn't end can't hang the test.
  host.RunUntil([&] { return player->readyToJump; }, 1500);
  // This clock follows the time scale, so the paused frames add nothing. Taking off the frame
  // before the jump leaves the cool-down's length, about 0.85 s.
  const double cooled = engine().time().timeAsDouble() - 1.0 / 30;  // the jump came after the first frame
  EXPECT_GT(cooled, 0.848);
  EXPECT_LT(cooled, 0.852);
  Stand();
  player->StickReleased();
  EXPECT_EQ(events.Count(ClimbEventKind::Jump), 2);
  // The rotation freeze set earlier works as a marker: it differs from both the starting freeze
  // and the freed state, so a second unlocking would overwrite it and show.
  EXPECT_EQ(player->pelvisRB->constraints(), kFreezeRotation) << "later jumps leave the pelvis alone";
}

TEST_F(StickTest, NoJumpInTheAirOrWithoutHealth) {
  Build();
  Aim(0, -1);
  player->StickReleased();  // nothing holds, nothing stands
  // Now the feet do stand, so lack of health is the only thing left to refuse the jump.
  player->health = 0;
  Stand();
  player->StickReleased();
  EXPECT_EQ(events.Count(ClimbEventKind::Jump), 0);
  // A refused release must spend nothing: no cool-down starts, the feet keep their contact, and
  // the first jump, which frees the pelvis, is still to come.
  EXPECT_TRUE(player->readyToJump);
  EXPECT_TRUE(player->isFirstJump);
  EXPECT_TRUE(rig.rFootCollision->grounded);
}

TEST_F(StickTest, PressAimsTheArrowOnTheClimberAndTheStickBendsTheLimbs) {
  Build();
  Stand();
  // The stick is pressed 50 px right of rest; the climber last read (1, 0).
  Aim(1, 0);
  // The arrow mixes two sources. Its length of 100 comes from the new deflection, 200 x 0.5, so
  // the stick must handle the press before the climber does. Its angle of 90 comes from the aim
  // last read, as the axes are not read until the next frame step.
  rig.stick->OnPointerDown({.position = {250, 200}});
  EXPECT_TRUE(player->isControlled);
  ASSERT_TRUE(rig.jumpCanvas->gameObject().activeSelf());
  const Vec3 at = rig.spineRB->transform().position();
  EXPECT_EQ(rig.jumpCanvas->transform().position(), (Vec3{at.x, at.y, -6}));
  EXPECT_EQ(rig.jumpArrow->sizeDelta, (ui::Vec2{25, 100})) << "the press reached the stick first";
  EXPECT_FLOAT_EQ(rig.jumpArrow->rotation(), 90);
  // Held for a second: the frame steps read the axes and bend the legs.
  Seconds(1);
  EXPECT_NEAR(player->horizontal, 0.5f, 1e-5f);
  rig.stick->OnDrag({.position = {300, 200}});
  // The joints move towards their targets over many frames, so the angles are checked only after
  // the full pull has been held for a while.
  Seconds(1.5f);
  EXPECT_NEAR(rig.rightSpringUp->spring().targetPosition, -90, 0.5f);
  EXPECT_NEAR(rig.leftSpringUp->spring().targetPosition, 0, 0.01f);
  EXPECT_NEAR(rig.rightSpringDown->spring().targetPosition, 0, 0.01f);
  // In the air the overlay hides.
  rig.lFootCollision->grounded = rig.rFootCollision->grounded = false;
  host.RunFrame();
  EXPECT_FALSE(rig.jumpCanvas->gameObject().activeSelf());
  rig.stick->OnPointerUp({.position = {300, 200}});
  EXPECT_FALSE(player->isControlled);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

// The falling check guards the press alone. The release looks at neither isFalling nor
// isControlled, so with both feet standing it still jumps.
TEST_F(StickTest, APressWhileFallingIsIgnoredButTheReleaseStillTries) {
  Build();
  player->isFalling = true;
  player->StickPressed();
  EXPECT_FALSE(player->isControlled);
  EXPECT_FALSE(rig.jumpCanvas->gameObject().activeSelf());
  Stand();
  Aim(0, -1);
  player->StickReleased();
  EXPECT_EQ(events.Count(ClimbEventKind::Jump), 1);
}

// A stick to the right lifts the right leg to -90, to the left lifts the left leg to 90, and
// pulling down bends both lower joints to 90. Pushing up moves nothing.
TEST_F(StickTest, LegsFollowTheStickAndACrackedLegDoesNot) {
  struct Case {
    float h, v;
    float rightUp, rightDown, leftUp, leftDown;
  } cases[] = {
      {1, 0, -90, 0, 0, 0},
      {-1, 0, 0, 0, 90, 0},
      {0, -1, 0, 90, 0, 90},
      {0, 1, 0, 0, 0, 0},
  };
  Build();
  for (const Case& c : cases) {
    Aim(c.h, c.v);
    // Each call covers part of the way, so 90 calls stand in for frames. The joints are not reset
    // between rows: the second row must also bring the right leg back from -90.
    for (int i = 0; i < 90; ++i) player->FootsControl();
    EXPECT_NEAR(rig.rightSpringUp->spring().targetPosition, c.rightUp, 0.01f) << c.h << "," << c.v;
    EXPECT_NEAR(rig.rightSpringDown->spring().targetPosition, c.rightDown, 0.01f);
    EXPECT_NEAR(rig.leftSpringUp->spring().targetPosition, c.leftUp, 0.01f);
    EXPECT_NEAR(rig.leftSpringDown->spring().targetPosition, c.leftDown, 0.01f);
  }
  // The last row left all four joints at 0, so a right leg still at 0 was not driven, while the
  // left one shows that the same calls do work.
  rig.rFootCollision->cracked = true;
  Aim(1, -1);
  for (int i = 0; i < 90; ++i) player->FootsControl();
  EXPECT_NEAR(rig.rightSpringUp->spring().targetPosition, 0, 0.01f);
  EXPECT_NEAR(rig.rightSpringDown->spring().targetPosition, 0, 0.01f);
  EXPECT_NEAR(rig.leftSpringDown->spring().targetPosition, 90, 0.01f);
}

// A phone screen at half the canvas's designed size, with the stick on a touch area in its middle:
// the stick's 100 units are 50 pixels.
class TouchStickTest : public StickTest {
 protected:
  // These three pointers are filled in by BuildTouch and own nothing; the engine and its scene do.
  ui::UISystem* screen = nullptr;
  Joystick* joy = nullptr;
  GameObject* root = nullptr;

  // Builds the usual rig but puts a canvas stick in place of its own, wired like a real screen:
  // the touch area passes pointer events on to the joystick and the climber. Tests must call this
  // and not Build.
  void BuildTouch() {
    screen = &engine().AddSystem<ui::UISystem>(ui::Vec2{540, 960});
    Build({.extra = [&](Scene& s) {
      root = &s.CreateObject("Canvas");
      root->AddComponent<ui::Canvas>();
      root->AddComponent<ui::CanvasScaler>();
      GameObject& area = ui::AddElement(*root, "TouchArea", {.sizeDelta = {600, 600}});
      area.AddComponent<ui::Image>();
      auto& touch = area.AddComponent<OneStick>();
      GameObject& knob = ui::AddElement(area, "Knob", {.sizeDelta = {80, 80}});
      // The rig's own joystick goes off before the new one is added. A disabled joystick takes its
      // axes away, and both use the same two names, so the other order could remove the axes the
      // new stick had just registered.
      rig.joystick->gameObject().SetActive(false);
      joy = &knob.AddComponent<Joystick>();
      joy->parentCanvas = &ui::RectOf(*root);
      touch.joy = joy;
      touch.player = player;
      // The climber reads its deflection from this reference, so it has to follow the swap.
      player->joystick = joy;
    }});
    Frames(1);
  }
  // Feeds one pointer event to the screen, which handles it when a frame runs. Two calls with no
  // frame between them make a gesture that begins and ends within one frame. The pointer id is
  // fixed, so there is one finger.
  void Finger(ui::PointerInput::Phase phase, float x, float y) {
    screen->Feed({.pointerId = 0, .phase = phase, .position = {x, y}});
  }
  // Puts both hands in the holding state directly, with no rock in reach, so a test can see
  // whether a release makes them let go.
  void HoldBothHands() {
    for (HandCollision* hand : {rig.leftHand, rig.rightHand}) {
      hand->isActive = true;
      hand->taked = true;
    }
  }
};

TEST_F(TouchStickTest, AFingerOnTheTouchAreaAimsAndJumps) {
  BuildTouch();
  ASSERT_EQ(joy->customMovementRange, 50);
  ASSERT_NEAR(joy->m_StartPos.x, 270, 0.01f);
  Stand();
  // 25 px right of the rest over a travel of 50 px is 0.5, and the arrow is 200 x 0.5 = 100 long.
  Finger(ui::PointerInput::Phase::Down, 295, 480);
  Frames(1);
  EXPECT_TRUE(player->isControlled);
  EXPECT_NEAR(player->horizontal, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(rig.jumpArrow->sizeDelta.y, 100);
  // This is 100 px below the rest, twice the travel, so the vertical axis stops at -1.
  Finger(ui::PointerInput::Phase::Move, 270, 380);
  Frames(1);
  EXPECT_NEAR(player->vertical, -1, 1e-5f);
  EXPECT_NEAR(player->horizontal, 0, 1e-5f);
  Stand();
  Finger(ui::PointerInput::Phase::Up, 270, 380);
  Frames(1);
  EXPECT_FALSE(player->isControlled);
  ASSERT_EQ(events.Count(ClimbEventKind::Jump), 1);
  // The release sets the axes to zero in the same frame, so the jump has to use the aim read
  // before it. Reading the axes again at that point would give no push.
  EXPECT_NEAR(events.Of(ClimbEventKind::Jump)[0].impulse.y, 1.8f, 1e-5f) << "the aim of the last held frame";
  EXPECT_EQ(joy->transform().position().y, joy->m_StartPos.y) << "the knob is back";
}

TEST_F(TouchStickTest, AReleaseWithNoPullCancelsTheAimAndTheHandsKeepHolding) {
  // Each gesture ends with the climber's last read aim inside the dead zone.
  struct Gesture {
    // Printed by SCOPED_TRACE to tell which gesture failed.
    const char* what;
    std::vector<std::pair<float, float>> held;  // finger positions, one frame each, after the press
  } gestures[] = {
      {"a tap on the knob, down and up within a frame", {}},
      {"a tap well off the knob, within a frame", {}},
      {"a pull brought back to the knob", {{270, 430}, {270, 478}}},
      {"a nudge smaller than the dead zone", {{274, 477}}},
  };
  BuildTouch();
  int i = 0;
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.what);
    Stand();
    HoldBothHands();
    // Only the second gesture presses off the knob, so this depends on the table's order. From x =
    // 200 the stick is pulled fully left, yet press and release share a frame and the climber does
    // not read that pull.
    const float pressX = i++ == 1 ? 200.0f : 270.0f;
    Finger(ui::PointerInput::Phase::Down, pressX, 480);
    // The press has no frame of its own, so it lands in the same frame as the first move. The last
    // positions leave the aim at -0.04 vertically, and at 0.08 and -0.06, all inside the dead
    // zone.
    for (auto [x, y] : g.held) {
      Finger(ui::PointerInput::Phase::Move, x, y);
      Frames(1);
    }
    const float upX = g.held.empty() ? pressX : g.held.back().first;
    const float upY = g.held.empty() ? 480 : g.held.back().second;
    Finger(ui::PointerInput::Phase::Up, upX, upY);
    Frames(1);
    EXPECT_FALSE(player->isControlled);
    EXPECT_FALSE(rig.jumpCanvas->gameObject().activeSelf());
    // The events are not cleared between gestures, so this count covers all the gestures so far.
    EXPECT_EQ(events.Count(ClimbEventKind::Jump), 0);
    EXPECT_TRUE(rig.leftHand->isActive && rig.rightHand->isActive) << "the hands still hold";
    EXPECT_TRUE(player->readyToJump);
    EXPECT_TRUE(player->isFirstJump);
  }
  // Just past the dead zone, the pull is a jump.
  Stand();
  Finger(ui::PointerInput::Phase::Down, 270, 480);
  // 10 px of 50 is a pull of 0.2, already outside the dead zone. With two feet at 0.9 each the
  // impulse is 0.2 x 1.8 = 0.36.
  Finger(ui::PointerInput::Phase::Move, 270, 470);
  Frames(1);
  Finger(ui::PointerInput::Phase::Up, 270, 470);
  Frames(1);
  ASSERT_EQ(events.Count(ClimbEventKind::Jump), 1);
  EXPECT_NEAR(events.Of(ClimbEventKind::Jump)[0].impulse.y, 0.36f, 1e-5f);
}

TEST_F(TouchStickTest, TheRestAndTheTravelFollowTheScreenThroughAResize) {
  BuildTouch();
  // Taller and wider, as after going fullscreen: the canvas scales by the height, the knob moves.
  screen->SetScreenSize({720, 1280});
  Frames(1);
  ASSERT_EQ(joy->customMovementRange, 67) << "100 units at 1280 / 1920";
  ASSERT_NEAR(joy->m_StartPos.x, 360, 0.01f);
  ASSERT_NEAR(joy->m_StartPos.y, 640, 0.01f);
  // A straight pull down from the knob where it now shows jumps straight up.
  Stand();
  Finger(ui::PointerInput::Phase::Down, 360, 640);
  // 67 px is the whole travel on this screen. Measured from the old rest at (270, 480), the same
  // finger would lie to the upper right and the jump would go the wrong way.
  Finger(ui::PointerInput::Phase::Move, 360, 640 - 67);
  Frames(1);
  EXPECT_NEAR(player->horizontal, 0, 1e-5f);
  EXPECT_NEAR(player->vertical, -1, 1e-5f);
  // Resized again while the finger holds: the pull keeps its measure until the release.
  screen->SetScreenSize({540, 960});
  Frames(1);
  // Were the new rest and range taken up while the finger is down, it would sit 90 px right of and
  // 93 px above the rest, turning a pull down into a push up.
  EXPECT_NEAR(player->vertical, -1, 1e-5f);
  Finger(ui::PointerInput::Phase::Up, 360, 640 - 67);
  Frames(1);
  ASSERT_EQ(events.Count(ClimbEventKind::Jump), 1);
  const Vec3 impulse = events.Of(ClimbEventKind::Jump)[0].impulse;
  EXPECT_NEAR(impulse.x, 0, 1e-5f);
  EXPECT_NEAR(impulse.y, 1.8f, 1e-5f);
  // And the knob goes home to where the new screen puts its rest.
  Frames(1);
  // The new measure is taken up only once the finger has lifted, so the range, the rest and the
  // knob itself are checked a frame after the release.
  EXPECT_EQ(joy->customMovementRange, 50);
  EXPECT_NEAR(joy->m_StartPos.x, 270, 0.01f);
  EXPECT_NEAR(joy->transform().position().x, 270, 0.01f);
  EXPECT_NEAR(joy->transform().position().y, 480, 0.01f);
}

}  // namespace
}  // namespace crux::testing
