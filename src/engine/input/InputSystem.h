#pragma once
// Keys and gamepads in the frame loop. The window host hands over the events it does not handle
// itself (HandleEvent); at the start of each frame, before any component runs, the system turns
// the keys of the frame into actions ("Back", "Confirm"; platform/Input.h) and brings each
// gamepad's virtual pointer up to date with its left stick and A button.
//
// A gamepad steers the on-screen stick the way a finger does: its pointer (its own id, below
// kGamepadPointerBase, so a mouse or a finger at the same time is routed apart) goes down at the
// rest of the scene's GamepadStickTarget when the stick leaves its dead zone or A goes down,
// follows rest + stick x range while either holds, and comes up when both have let go. Only the
// state at the start of a frame counts, and a sudden fall of the deflection is held back one
// frame: a stick that springs back to the centre after the thumb let go lifts the pointer where
// it was aimed, so the jump keeps the aim of the last frame it was held, not a weaker one caught
// on the way back.
//
// The pointers go into the interface system's queue, so the system is added before it (the
// interface delivers them in the same frame). Start and B on a gamepad are "Back", A is also
// "Confirm" and the D-pad gives "Up", "Down", "Left" and "Right".
//
// The keyboard has a stick of its own, for a player without mouse, touch or pad: W, A, S and D
// hold the knob pulled up, left, down or right (two at once pull diagonally), Shift halves the
// pull, and letting go of them all releases the stick: the jump goes the opposite way, as it
// does for a finger. It is a pad pointer like the others, so it presses and aims the same way.

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/UIGeometry.h"

namespace crux {
class GamepadStickTarget;
}

namespace crux::ui {
struct PointerInput;
}

namespace crux::engine {

// Gamepad n (0 for the first plugged in) points with id kGamepadPointerBase - n.
inline constexpr int kGamepadPointerBase = -100;
// The keyboard's stick keys point with this id.
inline constexpr int kKeyboardPointerId = -90;
// Part of the stick's travel that counts as centred: worn sticks rest a little off the middle.
inline constexpr float kDefaultStickDeadZone = 0.24f;
// A fall of the deflection within one frame by more than this is taken for a stick springing back
// after the thumb let go (see GamepadPointer::Update).
inline constexpr float kSpringBack = 0.35f;

// One gamepad's stick and A button as a pointer; no SDL, so tests drive it directly.
class GamepadPointer {
 public:
  explicit GamepadPointer(int pointerId, float deadZone = kDefaultStickDeadZone)
      : pointerId_(pointerId), deadZone_(deadZone) {}

  int pointerId() const { return pointerId_; }
  // The stick, each axis -1..1, y up (as on screen).
  void SetStick(ui::Vec2 stick) { stick_ = stick; }
  void SetButton(bool down) { button_ = down; }

  // The pointer input that brings the pointer up to date, appended to `out`. Without a target
  // (no stick on screen) a press waits for one.
  void Update(const GamepadStickTarget* target, std::vector<ui::PointerInput>& out);
  // Ends a press at once with a cancel (the gamepad went away); nothing when none is held.
  void Cancel(std::vector<ui::PointerInput>& out);
  // Forgets the press without a word and lets go of stick and button (the interface ended the
  // press itself: a lost focus, a scene change).
  void Forget(bool neutral);
  bool pressed() const { return pressed_; }

 private:
  bool Wanted() const;
  ui::Vec2 Aim() const;

  int pointerId_;
  float deadZone_;
  ui::Vec2 stick_{};
  bool button_ = false;
  bool pressed_ = false;
  ui::Vec2 rest_{};
  float range_ = 0;
  ui::Vec2 last_{};
  ui::Vec2 lastAim_{};
  bool heldBack_ = false;
};

struct InputSystemDef {
  // Opens SDL's game-controller subsystem and the gamepads it finds (windowed runs).
  bool gamepads = false;
  // W, A, S, D and Shift steer the on-screen stick (windowed runs a player drives).
  bool keyboardStick = false;
  float stickDeadZone = kDefaultStickDeadZone;
};

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(const InputSystemDef& def = {});
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Keys, gamepad hot-plug, buttons and axes; other events are ignored. Between frames.
  void HandleEvent(const SDL_Event& event);
  // An action press or release delivered at the next frame's start (headless runs, tests).
  void QueueAction(std::string name, bool down);
  // Every key and button let go, every gamepad press forgotten (the interface cancels the
  // pointers itself), and "Pause" goes down in the next frame.
  void FocusLost();

  std::size_t gamepadCount() const { return pads_.size(); }
  const GamepadPointer& keyboardPointer() const { return keyboard_; }
  // The pointer of a gamepad by its SDL instance id; nullptr when it is not open.
  const GamepadPointer* Gamepad(SDL_JoystickID instance) const;

  void OnFrameBegin() override;
  void OnSceneUnload(Scene& scene) override;

 private:
  struct Pad {
    SDL_JoystickID instance = -1;
    SDL_GameController* controller = nullptr;
    int slot = 0;
    GamepadPointer pointer;
    ui::Vec2 stick{};
  };
  bool pauseWanted_ = false;
  // Whether a stick key went down and has not come up.
  bool HandleStickKey(SDL_Keycode key, bool down);
  ui::Vec2 KeyboardStick() const;
  enum StickKey { kKeyUp, kKeyLeft, kKeyDown, kKeyRight, kKeyHalf, kStickKeys };
  bool stickKeys_[kStickKeys] = {};
  GamepadPointer keyboard_{kKeyboardPointerId, 0.0f};
  Pad* Find(SDL_JoystickID instance);
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID instance);
  const GamepadStickTarget* Target() const;

  InputSystemDef def_;
  bool subsystem_ = false;
  std::vector<std::pair<std::string, bool>> actions_;
  std::vector<Pad> pads_;
  std::vector<ui::PointerInput> pointers_;  // waiting for the frame's start
};

}  // namespace crux::engine
