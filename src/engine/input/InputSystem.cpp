/*
 * Turns keyboard and gamepad events into named actions and into pointer presses that drag the
 * on-screen stick. HandleEvent only records: actions are queued, stick and button states stored.
 * OnFrameBegin then applies the actions, lets each GamepadPointer compare its state with its
 * current press, and hands the resulting pointer events to the interface. Losing the focus or
 * unloading a scene resets the pointers without sending events, while removing a pad queues a
 * cancel.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/GamepadStickTarget.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace crux::engine {

using Phase = ui::PointerInput::Phase;

// The button alone is enough: it presses the stick at its rest position without moving it.
bool GamepadPointer::Wanted() const { return button_ || ui::Length(stick_) > deadZone_; }

ui::Vec2 GamepadPointer::Aim() const {
  const float length = ui::Length(stick_);
  // A full diagonal of (1, 1) has length 1.41 and becomes about (0.71, 0.71).
  if (length <= deadZone_) return {};
  // Corners of a square stick reach past 1: the knob moves within its circle.
  return length > 1.0f ? stick_ * (1.0f / length) : stick_;
}

// Runs once a frame and appends at most a Down and a Move, or one Up. The target is needed only to
// begin a press; after that it may be null.
void GamepadPointer::Update(const GamepadStickTarget* target, std::vector<ui::PointerInput>& out) {
  if (!pressed_) {
    if (!Wanted() || !target) return;
    auto rest = target->restScreen();
    if (!rest) return;
    // Rest position and range are fixed for the whole press, so a knob that follows the pointer
    // does not shift its own origin.
    rest_ = *rest;
    range_ = target->rangePixels();
    pressed_ = true;
    last_ = rest_;
    // Cleared so that the first aim is not compared with the end of the previous press. The code
    // then goes on, and a deflected stick gets its Move in the same frame as the Down.
    lastAim_ = {};
    heldBack_ = false;
    out.push_back({.pointerId = pointerId_, .phase = Phase::Down, .position = rest_});
  } else if (!Wanted()) {
    pressed_ = false;
    heldBack_ = false;
    // The release happens at the last position sent, so a fall that was held back never shows.
    out.push_back({.pointerId = pointerId_, .phase = Phase::Up, .position = last_});
    return;
  }
  const ui::Vec2 aim = Aim();
  // A thumb that lets go of a stick leaves it to spring back, and a frame may catch it on its
  // way to the centre: a sudden fall of the deflection waits one frame to see whether it ends in
  // the dead zone (a release at the full aim) or stays (a quick move, followed a frame late).
  if (ui::Length(aim) < ui::Length(lastAim_) - kSpringBack && !heldBack_) {
    heldBack_ = true;
    return;
  }
  // Reached also on the frame after a hold, whatever the aim is then: a fall is delayed by one
  // frame, never two.
  heldBack_ = false;
  lastAim_ = aim;
  const ui::Vec2 at = rest_ + aim * range_;
  if (at == last_) return;
  last_ = at;
  out.push_back({.pointerId = pointerId_, .phase = Phase::Move, .position = at});
}

void GamepadPointer::Cancel(std::vector<ui::PointerInput>& out) {
  if (!pressed_) return;
  pressed_ = false;
  out.push_back({.pointerId = pointerId_, .phase = Phase::Cancel, .position = last_});
}

// Unlike Cancel this sends nothing. Without neutral the stick and button states survive, so the
// next Update can press again with no new event from the device.
void GamepadPointer::Forget(bool neutral) {
  pressed_ = false;
  if (neutral) {
    stick_ = {};
    button_ = false;
  }
}

namespace {

const char* KeyAction(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back key
      return "Back";
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return "Confirm";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    default:
      return nullptr;
  }
}

// The raw range is lopsided: 32767 gives 1, but -32768 would give slightly less than -1 and is
// clamped.
float AxisValue(Sint16 raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }

const char* PadAction(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "Confirm";
    case SDL_CONTROLLER_BUTTON_B:
      return "Back";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "Right";
    default:
      return nullptr;
  }
}

}  // namespace

InputSystem::InputSystem(const InputSystemDef& def) : def_(def) {
  if (!def_.gamepads) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::Warning(std::string("no gamepads: ") + SDL_GetError());
    return;
  }
  // Stays false after a failure, which makes Add ignore devices and keeps the destructor from
  // closing a subsystem it never opened.
  subsystem_ = true;
  // Pads plugged in already are announced with SDL_CONTROLLERDEVICEADDED as well.
}

InputSystem::~InputSystem() {
  for (Pad& p : pads_)
    if (p.controller) SDL_GameControllerClose(p.controller);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

InputSystem::Pad* InputSystem::Find(SDL_JoystickID instance) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
  return it == pads_.end() ? nullptr : &*it;
}

// The pointer lies inside the pad list and holds only until a pad is added or removed.
const GamepadPointer* InputSystem::Gamepad(SDL_JoystickID instance) const {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
  return it == pads_.end() ? nullptr : &it->pointer;
}

void InputSystem::Add(int deviceIndex) {
  if (!subsystem_) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log::Warning(std::string("cannot open gamepad: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(instance)) {  // opening again only counted a reference up
    SDL_GameControllerClose(controller);
    return;
  }
  // Takes the lowest free slot: with 0 and 2 in use the new pad gets 1. Since the slot is
  // subtracted from the base id, no two connected pads share a pointer id.
  int slot = 0;
  while (std::any_of(pads_.begin(), pads_.end(), [slot](const Pad& p) { return p.slot == slot; })) ++slot;
  pads_.push_back(Pad{.instance = instance,
                      .controller = controller,
                      .slot = slot,
                      .pointer = GamepadPointer(kGamepadPointerBase - slot, def_.stickDeadZone)});
  const char* name = SDL_GameControllerName(controller);
  log::Info(std::string("gamepad ") + std::to_string(slot) + ": " + (name ? name : "unnamed"));
}

void InputSystem::Remove(SDL_JoystickID instance) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
  if (it == pads_.end()) return;
  // Queued before the pad is erased; OnFrameBegin still delivers it, even when no pad is left.
  it->pointer.Cancel(pointers_);
  if (it->controller) SDL_GameControllerClose(it->controller);
  log::Info("gamepad " + std::to_string(it->slot) + " removed");
  pads_.erase(it);
}

void InputSystem::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) return;
      if (def_.keyboardStick && HandleStickKey(event.key.keysym.sym, event.type == SDL_KEYDOWN)) return;
      if (const char* action = KeyAction(event.key.keysym.sym)) QueueAction(action, event.type == SDL_KEYDOWN);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      Add(event.cdevice.which);  // a device index here
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(event.cdevice.which);  // an instance id here
      return;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.caxis.which);
      if (!pad) return;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->stick.x = AxisValue(event.caxis.value);
      // Both sources of a stick use y up, so the keyboard's W and a stick pushed forward agree.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->stick.y = -AxisValue(event.caxis.value);  // SDL: y down
      pad->pointer.SetStick(pad->stick);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      if (!pad) return;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) pad->pointer.SetButton(down);
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) QueueAction("Back", down);
      // A also confirms the focused control of a screen; B goes back, as on a phone.
      if (const char* action = PadAction(event.cbutton.button)) QueueAction(action, down);
      return;
    }
    default:
      return;
  }
}

// True means the key belongs to the stick and must not become an action as well.
bool InputSystem::HandleStickKey(SDL_Keycode key, bool down) {
  StickKey which;
  switch (key) {
    case SDLK_w: which = kKeyUp; break;
    case SDLK_a: which = kKeyLeft; break;
    case SDLK_s: which = kKeyDown; break;
    case SDLK_d: which = kKeyRight; break;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: which = kKeyHalf; break;
    default: return false;
  }
  stickKeys_[which] = down;
  keyboard_.SetStick(KeyboardStick());
  return true;
}

// Opposite keys cancel out. W with D pulls (1, 1), which is scaled to about (0.71, 0.71), or
// (0.35, 0.35) with Shift, so a diagonal is no stronger than a single key.
ui::Vec2 InputSystem::KeyboardStick() const {
  const ui::Vec2 pull{float(stickKeys_[kKeyRight]) - float(stickKeys_[kKeyLeft]),
                      float(stickKeys_[kKeyUp]) - float(stickKeys_[kKeyDown])};
  const float length = ui::Length(pull);
  if (length == 0) return {};
  return pull * ((stickKeys_[kKeyHalf] ? 0.5f : 1.0f) / length);
}

void InputSystem::QueueAction(std::string name, bool down) { actions_.emplace_back(std::move(name), down); }

// Releases may never arrive while another window has the focus, so everything held is dropped
// here. A stick still deflected counts as centred until its next event.
void InputSystem::FocusLost() {
  actions_.clear();
  Input::ReleaseAllActions();
  // Only noted: a press made now would lose its down mark when the next frame begins.
  pauseWanted_ = true;
  for (Pad& p : pads_) p.pointer.Forget(true);
  for (Pad& p : pads_) p.stick = {};
  for (bool& key : stickKeys_) key = false;
  keyboard_.Forget(true);
}

const GamepadStickTarget* InputSystem::Target() const {
  for (const GamepadStickTarget* t : engine().FindObjectsOfType<GamepadStickTarget>(false))
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

void InputSystem::OnFrameBegin() {
  Input::BeginActionFrame();
  // Applied in order of arrival, so a tap that began and ended since the last frame still counts
  // as down for this one.
  for (const auto& [name, down] : actions_) down ? Input::PressAction(name) : Input::ReleaseAction(name);
  actions_.clear();
  if (pauseWanted_) {
    // Went down for this frame only: nothing holds a lost focus.
    Input::PressAction("Pause");
    Input::ReleaseAction("Pause");
    pauseWanted_ = false;
  }

  if (!pads_.empty() || def_.keyboardStick) {
    const GamepadStickTarget* target = nullptr;
    // The scene is searched at most once a frame, and only if some pointer is not pressed; a
    // pressed one ignores the target.
    bool looked = false;
    auto update = [&](GamepadPointer& pointer) {
      if (!pointer.pressed() && !looked) {
        target = Target();
        looked = true;
      }
      pointer.Update(target, pointers_);
    };
    for (Pad& p : pads_) update(p.pointer);
    if (def_.keyboardStick) update(keyboard_);
  }
  if (pointers_.empty()) return;
  if (auto* ui = engine().GetSystem<ui::UISystem>())
    for (const ui::PointerInput& input : pointers_) ui->QueuePointer(input);
  // Cleared even when there is no interface to take the events, so they do not pile up.
  pointers_.clear();
}

void InputSystem::OnSceneUnload(Scene& /*scene*/) {
  // The interface forgets the scene's presses; a stick still held presses again in the next one.
  for (Pad& p : pads_) p.pointer.Forget(false);
  keyboard_.Forget(false);
  // Events not yet delivered were aimed at the scene that is going.
  pointers_.clear();
}

}  // namespace crux::engine
