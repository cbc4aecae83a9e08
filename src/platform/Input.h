#pragma once
// The input kit's named virtual axes and actions. A control (the on-screen stick) registers an
// axis under a name and writes it as it moves; any reader gets the value by name: the climber
// reads "Horizontal" and "Vertical" once per frame. Class-wide for the program run; main thread
// only.
//
// Actions are named buttons the game asks about instead of keys: "Back" (Escape, the phone's back
// key, a gamepad's B or Start), "Confirm" (Enter, keypad Enter, a gamepad's A), "Up", "Down",
// "Left", "Right" (the arrow keys, a gamepad's D-pad), which move the interface's focus
// (engine/ui/FocusNavigator.h), and "Pause" (the window lost the focus, the phone sent the game to
// the background: down for one frame, never held). The engine's input system
// (engine/input/InputSystem.h) feeds them from the window's keys and gamepads at the start of each
// frame, before any component runs, so every component sees the same answer for the whole frame.

#include <cstdint>
#include <string_view>

namespace crux {

// The registration of one axis, kept by the control that writes it. It reads as gone once that
// axis is removed or its name is registered anew, so a control left over from before cannot move
// or remove its successor's axis. Zero means none.
struct VirtualAxisId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(VirtualAxisId, VirtualAxisId) = default;
};

class Input {
 public:
  // The value of the named axis; 0 for a name nobody registered.
  static float GetAxis(std::string_view name);
  static bool AxisExists(std::string_view name);

  // Registers an axis under name with the value 0. A name that is already registered is taken
  // over (with a log line): the newest control is the one on screen, so it wins; the earlier
  // registration reads as gone and its value is dropped. Controls that mean to replace an axis
  // remove it first and get no log line.
  static VirtualAxisId RegisterVirtualAxis(std::string_view name);
  // Removes the axis under name, whoever registered it; false when there was none.
  static bool UnregisterVirtualAxis(std::string_view name);
  // Removes the axis only while id is still its registration; false otherwise.
  static bool UnregisterVirtualAxis(VirtualAxisId id);
  // Whether id is still the registration of its axis.
  static bool IsRegistered(VirtualAxisId id);

  // Writes the axis of a registration; false, changing nothing, when id is gone. A value that is
  // not a finite number is stored as 0: the climber turns the axes into an impulse, and a NaN
  // there would wreck the physics.
  static bool SetAxis(VirtualAxisId id, float value);

  // Forgets every axis (between tests). Registrations from before stay gone.
  static void ResetVirtualAxes();

  // True for the whole frame in which the action went down (once per press: key repeat does not
  // count), even when it came up again before that frame ran. False for a name nobody fed.
  static bool GetActionDown(std::string_view name);
  // True while the action is held.
  static bool GetAction(std::string_view name);

  // Feeding, for the input system and for headless runs and tests. A press or release counts
  // from now until the next BeginActionFrame; BeginActionFrame ends the "went down" of the frame
  // before, so call it first thing in a frame, then feed.
  static void PressAction(std::string_view name);
  static void ReleaseAction(std::string_view name);
  static void BeginActionFrame();
  // The press of this frame has been answered (by a card over the game, before any component
  // ran): for the rest of the frame the action reads as not gone down, though still held.
  static void SwallowActionDown(std::string_view name);
  // Lets go of every held action without a "went down" (the window lost the focus: a key let go
  // elsewhere is never heard).
  static void ReleaseAllActions();
  // Forgets every action (between tests).
  static void ResetActions();
};

}  // namespace crux
