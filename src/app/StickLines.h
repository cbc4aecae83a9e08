#pragma once
// `--events` stick lines: where the climb's stick rests and how far it travels, in the screen
// pixels a stick script uses (y up from the lower left):
//   {"event":"stick","frame":1,"time":0.033333335,"x":270.0,"y":155.0,"range":90.0,"screen":[540.0,960.0]}
// A line when a climb first shows its stick, and again whenever the rest or the travel moves (the
// window was resized or went fullscreen), so a driver outside the game never presses where the
// knob used to be.

#include <optional>
#include <string>

namespace crux {
class Engine;
}

namespace crux::app {

class StickLines {
 public:
  // The line for the stick as it is now, or none when there is no stick or it is where the last
  // line said.
  std::optional<std::string> Next(Engine& engine);
  // A new scene: its stick gets a line of its own, even in the same place.
  void Reset() { printed_.reset(); }
  bool shown() const { return printed_.has_value(); }

 private:
  struct Place {
    float x, y, range, width, height;
    bool operator==(const Place&) const = default;
  };
  std::optional<Place> printed_;
};

}  // namespace crux::app
