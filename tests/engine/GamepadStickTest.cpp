#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SceneTestKit.h"
#include "climber/Joystick.h"
#include "climber/OneStick.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/GamepadStickTarget.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using Phase = ui::PointerInput::Phase;
using ui::Vec2;

// What a touch area heard, as the stick's handler hears it.
struct Heard {
  std::string what;
  int pointerId;
  Vec2 at;
  friend bool operator==(const Heard&, const Heard&) = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << h.what << " #" << h.pointerId << " (" << h.at.x << ", " << h.at.y << ")";
}

class TouchLog : public Behaviour<TouchLog>, public ui::PointerHandler {
 public:
  std::vector<Heard> heard;
  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  float DragThreshold() const override { return 0; }
  void OnPointerDown(const ui::PointerEvent& e) override { heard.push_back({"down", e.pointerId, e.position}); }
  void OnDrag(const ui::PointerEvent& e) override { heard.push_back({"drag", e.pointerId, e.position}); }
  void OnPointerUp(const ui::PointerEvent& e) override { heard.push_back({"up", e.pointerId, e.position}); }
  void OnPointerClick(const ui::PointerEvent& e) override { heard.push_back({"click", e.pointerId, e.position}); }
};

// A 1080 x 1920 screen designed at 540 x 960, so a canvas unit is two pixels: the stick's range of
// 50 units is 100 pixels. The stick's knob rests at (240, 360) on screen; a button sits at the top.
constexpr Vec2 kRest{240, 360};
constexpr float kRange = 100;
constexpr int kPad = engine::kGamepadPointerBase;

class GamepadStick : public ::testing::Test {
 protected:
  explicit GamepadStick(bool gamepads = false, bool keyboardStick = false) {
    input = &host.engine().AddSystem<engine::InputSystem>(
        engine::InputSystemDef{.gamepads = gamepads, .keyboardStick = keyboardStick});
    ui = &host.engine().AddSystem<ui::UISystem>(Vec2{1080, 1920});
    LoadTestScene(host, [this](Scene& s) {
      GameObject& root = s.CreateObject("Canvas");
      root.AddComponent<ui::Canvas>();
      root.AddComponent<ui::CanvasScaler>().referenceResolution = {540, 960};
      GameObject& area = ui::AddElement(root, "StickArea", {.anchoredPosition = {-150, -300}, .sizeDelta = {150, 150}});
      area.AddComponent<ui::Image>();
      stick = &area.AddComponent<TouchLog>();
      GameObject& knob = ui::AddElement(area, "Knob", {.sizeDelta = {40, 40}});
      knob.AddComponent<ui::Image>().raycastTarget = false;
      target = &area.AddComponent<GamepadStickTarget>();
      target->knob = ui::RectOf(knob);
      target->movementRange = 50;
      GameObject& pause = ui::AddElement(root, "Pause", {.anchoredPosition = {200, 400}, .sizeDelta = {80, 80}});
      pause.AddComponent<ui::Image>();
      button = &pause.AddComponent<TouchLog>();
    });
    host.RunFrame(1.0f / 30);
  }

  void Frame() { host.RunFrame(1.0f / 30); }

  engine::HeadlessHost host;
  engine::InputSystem* input = nullptr;
  ui::UISystem* ui = nullptr;
  TouchLog* stick = nullptr;
  TouchLog* button = nullptr;
  GamepadStickTarget* target = nullptr;
};

TEST_F(GamepadStick, TheTargetGivesTheKnobsRestAndTheRangeInScreenPixels) {
  ASSERT_TRUE(target->restScreen());
  EXPECT_EQ(*target->restScreen(), kRest);
  EXPECT_EQ(target->rangePixels(), kRange);
}

// The pointer on its own: a table of pad states, frame by frame, and what each frame sends.
TEST_F(GamepadStick, PressDragsAndReleaseFollowTheStickOutsideTheDeadZone) {
  struct Step {
    const char* why;
    Vec2 stick;
    bool a;
    std::vector<ui::PointerInput> sent;
  };
  const float d = 0.70710677f * kRange;
  const std::vector<Step> steps = {
      {"inside the dead zone: nothing", {0.2f, 0.1f}, false, {}},
      {"out of it: pressed at rest, dragged out",
       {0.5f, 0},
       false,
       {{kPad, Phase::Down, kRest}, {kPad, Phase::Move, kRest + Vec2{50, 0}}}},
      {"a corner is held to the circle", {1, 1}, false, {{kPad, Phase::Move, kRest + Vec2{d, d}}}},
      {"held still: nothing new", {1, 1}, false, {}},
      {"back in the dead zone: lifted where it was", {0.1f, 0}, false, {{kPad, Phase::Up, kRest + Vec2{d, d}}}},
      {"A alone presses at rest", {0, 0}, true, {{kPad, Phase::Down, kRest}}},
      {"A held, stick down", {0, -0.8f}, true, {{kPad, Phase::Move, kRest + Vec2{0, -80}}}},
      {"A held, stick let go: it may be springing back, so wait a frame", {0, 0.1f}, true, {}},
      {"still centred: back to rest", {0, 0.1f}, true, {{kPad, Phase::Move, kRest}}},
      {"A up", {0, 0}, false, {{kPad, Phase::Up, kRest}}},
  };
  engine::GamepadPointer pad(kPad);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.why);
    pad.SetStick(step.stick);
    pad.SetButton(step.a);
    std::vector<ui::PointerInput> sent;
    pad.Update(target, sent);
    ASSERT_EQ(sent.size(), step.sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].pointerId, step.sent[i].pointerId);
      EXPECT_EQ(sent[i].phase, step.sent[i].phase);
      EXPECT_NEAR(sent[i].position.x, step.sent[i].position.x, 1e-3f);
      EXPECT_NEAR(sent[i].position.y, step.sent[i].position.y, 1e-3f);
    }
  }
}

// A spring-loaded stick let go is caught on its way back now and then: the release keeps the
// full aim. A quick deliberate move inward is followed, a frame late; a slow one at once.
TEST_F(GamepadStick, AStickSpringingBackReleasesAtTheFullAim) {
  struct Case {
    const char* why;
    std::vector<float> frames;  // the stick's x, frame by frame
    std::vector<float> moves;   // where the pointer went, in ranges right of rest
    float releasedAt;           // NaN: still held
  };
  const float held = std::nanf("");
  const std::vector<Case> cases = {
      {"caught half-way back", {1, 0.4f, 0}, {1}, 1},
      {"a quick move inward", {1, 0.3f, 0.3f}, {1, 0.3f}, held},
      {"a slow pull in", {1, 0.8f, 0.6f, 0.4f, 0}, {1, 0.8f, 0.6f, 0.4f}, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    engine::GamepadPointer pad(kPad);
    std::vector<ui::PointerInput> sent;
    for (float x : c.frames) {
      pad.SetStick({x, 0});
      pad.Update(target, sent);
    }
    std::vector<float> moves;
    float releasedAt = held;
    for (const auto& p : sent) {
      if (p.phase == Phase::Move) moves.push_back(std::round((p.position.x - kRest.x) / kRange * 100) / 100);
      if (p.phase == Phase::Up) releasedAt = std::round((p.position.x - kRest.x) / kRange * 100) / 100;
    }
    EXPECT_EQ(moves, c.moves);
    if (std::isnan(c.releasedAt))
      EXPECT_TRUE(pad.pressed());
    else
      EXPECT_EQ(releasedAt, c.releasedAt);
  }
}

TEST_F(GamepadStick, WithoutAStickOnScreenThePressWaitsForOne) {
  engine::GamepadPointer pad(kPad);
  pad.SetStick({0.9f, 0});
  std::vector<ui::PointerInput> sent;
  pad.Update(nullptr, sent);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(pad.pressed());
  pad.Update(target, sent);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].phase, Phase::Down);
  pad.Cancel(sent);
  EXPECT_EQ(sent.back().phase, Phase::Cancel);
  EXPECT_FALSE(pad.pressed());
}

// The climb's own stick: its touch area carries the target, and the pad's press, drags and release
// move the knob and publish the axes exactly as a finger's would.
TEST_F(GamepadStick, TheClimbsStickPublishesThePadsAimOnItsAxes) {
  Input::ResetVirtualAxes();
  Joystick* joy = nullptr;
  GamepadStickTarget* climbTarget = nullptr;
  LoadTestScene(
      host,
      [&](Scene& s) {
        GameObject& root = s.CreateObject("Canvas");
        root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::CanvasScaler>().referenceResolution = {540, 960};
        GameObject& area =
            ui::AddElement(root, "TouchArea", {.anchoredPosition = {-150, -300}, .sizeDelta = {150, 150}});
        area.AddComponent<ui::Image>();
        auto& touch = area.AddComponent<OneStick>();
        GameObject& knob = ui::AddElement(area, "Knob", {.sizeDelta = {40, 40}});
        knob.AddComponent<ui::Image>();
        joy = &knob.AddComponent<Joystick>();
        joy->MovementRange = 50;
        joy->parentCanvas = ui::RectOf(root);
        touch.joy = joy;
        climbTarget = &area.AddComponent<GamepadStickTarget>();
        climbTarget->knob = ui::RectOf(knob);
        climbTarget->movementRange = static_cast<float>(joy->MovementRange);
      },
      "Climb");
  Frame();
  Frame();
  ASSERT_EQ(joy->customMovementRange, static_cast<int>(climbTarget->rangePixels()));
  EXPECT_EQ((Vec2{joy->m_StartPos.x, joy->m_StartPos.y}), *climbTarget->restScreen());

  struct Step {
    Vec2 stick;
    float horizontal, vertical;
  };
  engine::GamepadPointer pad(kPad);
  for (const Step& step :
       {Step{{1, 0}, 1, 0}, Step{{0, -0.5f}, 0, -0.5f}, Step{{-0.6f, 0.8f}, -0.6f, 0.8f}, Step{{0, 0}, 0, 0}}) {
    pad.SetStick(step.stick);
    std::vector<ui::PointerInput> sent;
    for (int frame = 0; frame < 2; ++frame) pad.Update(climbTarget, sent);  // held a moment
    for (const auto& p : sent) ui->Feed(p);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), step.horizontal, 1e-3f) << step.stick.x << ", " << step.stick.y;
    EXPECT_NEAR(Input::GetAxis("Vertical"), step.vertical, 1e-3f) << step.stick.x << ", " << step.stick.y;
  }
  EXPECT_NEAR(joy->joyDelta, 0.8f, 1e-3f) << "kept from the last aim";
  Input::ResetVirtualAxes();
}

// The whole road, with a gamepad that SDL makes up: plugged in, steered, used beside the mouse,
// pulled out in the middle of an aim.
class KeyboardStick : public GamepadStick {
 protected:
  KeyboardStick() : GamepadStick(false, true) {}
  void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    input->HandleEvent(e);
  }
};

// W, A, S, D pull the knob, Shift halves the pull, and letting go of every key releases it where
// it was aimed, so the jump keeps the keys' aim.
TEST_F(KeyboardStick, StickKeysPressAimAndReleaseTheStickAsAFingerWould) {
  constexpr int kKeys = engine::kKeyboardPointerId;
  const float d = 0.70710677f * kRange;
  Key(SDLK_s, true);
  Frame();
  Key(SDLK_LSHIFT, true);
  Frame();  // a sudden fall of the pull waits a frame to see whether it is a release
  Frame();
  Key(SDLK_LSHIFT, false);
  Key(SDLK_d, true);
  Frame();
  Key(SDLK_s, false);
  Key(SDLK_d, false);
  Frame();
  const std::vector<Heard> expected = {{"down", kKeys, kRest},
                                       {"drag", kKeys, kRest + Vec2{0, -kRange}},
                                       {"drag", kKeys, kRest + Vec2{0, -kRange / 2}},
                                       {"drag", kKeys, kRest + Vec2{d, -d}},
                                       {"up", kKeys, kRest + Vec2{d, -d}},
                                       {"click", kKeys, kRest + Vec2{d, -d}}};
  ASSERT_EQ(stick->heard.size(), expected.size()) << ::testing::PrintToString(stick->heard);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stick->heard[i].what, expected[i].what) << i;
    EXPECT_EQ(stick->heard[i].pointerId, expected[i].pointerId) << i;
    EXPECT_NEAR(stick->heard[i].at.x, expected[i].at.x, 1e-3f) << i;
    EXPECT_NEAR(stick->heard[i].at.y, expected[i].at.y, 1e-3f) << i;
  }
}

TEST_F(KeyboardStick, ALostFocusLetsGoOfTheKeysWithoutAJump) {
  Key(SDLK_w, true);
  Frame();
  ASSERT_TRUE(input->keyboardPointer().pressed());
  input->FocusLost();
  Frame();
  EXPECT_FALSE(input->keyboardPointer().pressed());
  Key(SDLK_w, false);
  Frame();
  for (const Heard& h : stick->heard) EXPECT_NE(h.what, "up") << "the interface cancels the press itself";
}

// Screenshots and the autopilot take no keys for the stick.
TEST_F(GamepadStick, WithoutStickKeysTheKeyboardLeavesTheStickAlone) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_s;
  input->HandleEvent(e);
  Frame();
  EXPECT_TRUE(stick->heard.empty());
}

class VirtualGamepad : public GamepadStick {
 protected:
  VirtualGamepad() : GamepadStick(true) {}
  ~VirtualGamepad() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }

  bool Plug() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) return false;
    joystick = SDL_JoystickOpen(device);
    return joystick != nullptr;
  }
  void Unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
  }
  // SDL's events since the last frame go to the input system, as the window host hands them over.
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input->HandleEvent(e);
  }
  void PumpedFrame() {
    Pump();
    Frame();
  }
  void Stick(Sint16 x, Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
  }
  SDL_JoystickID Instance() const { return SDL_JoystickInstanceID(joystick); }

  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualGamepad, HotPluggedPadSteersTheStickBesideTheMouseAndLetsGoWhenPulledOut) {
  LogCapture log;
  if (!Plug()) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  PumpedFrame();
  ASSERT_EQ(input->gamepadCount(), 1u);
  ASSERT_NE(input->Gamepad(Instance()), nullptr);
  EXPECT_EQ(input->Gamepad(Instance())->pointerId(), kPad);

  Stick(6000, 0);  // inside the dead zone
  PumpedFrame();
  EXPECT_TRUE(stick->heard.empty());

  Stick(16384, -32767);  // half right, fully up (SDL's y points down): held to the circle
  PumpedFrame();
  ASSERT_EQ(stick->heard.size(), 2u);
  EXPECT_EQ(stick->heard[0], (Heard{"down", kPad, kRest}));
  EXPECT_EQ(stick->heard[1].what, "drag");
  const Vec2 aim = stick->heard[1].at - kRest;
  EXPECT_NEAR(std::atan2(aim.y, aim.x), std::atan2(1.0f, 0.5f), 1e-3f);
  EXPECT_NEAR(ui::Length(aim), kRange, 1e-2f);

  // The mouse presses the pause button while the pad holds the stick: each keeps its own.
  ui->QueuePointer({ui::kMousePointerId, Phase::Down, {940, 1760}});
  Stick(-32767, 0);
  PumpedFrame();
  ui->QueuePointer({ui::kMousePointerId, Phase::Up, {940, 1760}});
  PumpedFrame();
  EXPECT_EQ(button->heard, (std::vector<Heard>{{"down", ui::kMousePointerId, {940, 1760}},
                                               {"up", ui::kMousePointerId, {940, 1760}},
                                               {"click", ui::kMousePointerId, {940, 1760}}}));
  ASSERT_EQ(stick->heard.size(), 3u);
  EXPECT_EQ(stick->heard[2], (Heard{"drag", kPad, kRest + Vec2{-kRange, 0}}));

  Stick(0, 0);  // back to the centre: released where it was aimed (inside the area: a click too)
  PumpedFrame();
  ASSERT_EQ(stick->heard.size(), 5u) << ::testing::PrintToString(stick->heard);
  EXPECT_EQ(stick->heard[3], (Heard{"up", kPad, kRest + Vec2{-kRange, 0}}));
  EXPECT_EQ(stick->heard[4].what, "click");
  stick->heard.clear();

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  PumpedFrame();
  ASSERT_EQ(stick->heard.size(), 1u);
  EXPECT_EQ(stick->heard[0], (Heard{"down", kPad, kRest}));
  EXPECT_EQ(ui->router().pressedCount(), 1u);

  Unplug();  // in the middle of the aim: the press ends, without a click
  PumpedFrame();
  EXPECT_EQ(input->gamepadCount(), 0u);
  EXPECT_EQ(stick->heard, (std::vector<Heard>{{"down", kPad, kRest}, {"up", kPad, kRest}}));
  EXPECT_EQ(ui->router().pressedCount(), 0u);
  PumpedFrame();
  EXPECT_EQ(stick->heard.size(), 2u);

  int plugged = 0, removed = 0;
  for (const std::string& line : log.lines) {
    plugged += line.find("gamepad 0:") != std::string::npos;
    removed += line.find("gamepad 0 removed") != std::string::npos;
  }
  EXPECT_EQ(plugged, 1);
  EXPECT_EQ(removed, 1);
}

TEST_F(VirtualGamepad, StartIsBackAndALostFocusDropsTheHeldStick) {
  if (!Plug()) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  PumpedFrame();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  Pump();
  Frame();
  EXPECT_TRUE(Input::GetActionDown("Back"));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
  PumpedFrame();
  EXPECT_FALSE(Input::GetAction("Back"));

  Stick(32767, 0);
  PumpedFrame();
  EXPECT_EQ(ui->router().pressedCount(), 1u);
  // What the window host does on a focus loss: the interface ends the press, input forgets it.
  ui->router().CancelAll();
  input->FocusLost();
  PumpedFrame();
  EXPECT_EQ(ui->router().pressedCount(), 0u);
  EXPECT_FALSE(input->Gamepad(Instance())->pressed());
}

}  // namespace
}  // namespace crux::testing
