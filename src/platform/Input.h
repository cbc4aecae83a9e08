#pragma once
// The input kit's named virtual axes. A control (the on-screen stick) registers an axis under a
// name and writes it as it moves; any reader gets the value by name: the climber reads
// "Horizontal" and "Vertical" once per frame. Class-wide for the program run; main thread only.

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
};

}  // namespace crux
