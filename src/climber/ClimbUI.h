#pragma once
// What the climber and the goal cup call on the climb screens: the end of a run. The climb
// screens' controller (climb_screens/UI.h) implements it, in the window and headless alike.
//
// An implementation reports the outcome to the climb log (ClimbEventKind::Outcome) when OpenEnd
// is called, so every status ("Win", "Lose", "Die") is logged in one place.

#include <memory>
#include <string>

#include "platform/Component.h"

namespace crux {

inline constexpr const char* kOutcomeWin = "Win";
inline constexpr const char* kOutcomeLose = "Lose";
inline constexpr const char* kOutcomeDie = "Die";

class ClimbUI : public Component {
 public:
  // Freezes the climb and ends the run with the status.
  virtual void OpenEnd(const std::string& status) = 0;

 protected:
  ClimbUI() = default;
  ClimbUI(const ClimbUI&) = default;
};

}  // namespace crux
