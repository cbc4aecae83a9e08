#pragma once
// A climb's stick input as timed finger events, the file `crux run` replays and `--record` writes.
//
// The format is plain text, one item a line, easy to write by hand:
//
//   # anything after a hash is a comment; blank lines are skipped
//   screen 540 960          the screen the positions are in, in pixels (first, exactly once)
//   30 press 270 200        FRAME VERB X Y
//   45 drag 270 120
//   75 release 270 120
//
// FRAME is the engine frame that delivers the event, counted from 1 (the climb scene's first
// frame); frames never go backwards and several events may share one. VERB is press, drag or
// release, and they follow a finger's life: press, any number of drags, release; a drag or a
// release needs a finger down, a press needs it up. X and Y are screen pixels from the lower left
// corner, y up, within the screen. The script may end with the finger still down.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crux {

enum class StickVerb : std::uint8_t { Press, Drag, Release };

struct StickEvent {
  std::int64_t frame = 1;
  StickVerb verb = StickVerb::Press;
  float x = 0, y = 0;
  friend bool operator==(const StickEvent&, const StickEvent&) = default;
};

// The largest frame a script may name: a day of play at 30 frames a second.
inline constexpr std::int64_t kMaxScriptFrame = 30LL * 60 * 60 * 24;
// A finger gives a press, a drag and a release at most in one frame; a few more are allowed for
// hand-written scripts, but not the millions that would stall a run.
inline constexpr int kMaxEventsPerFrame = 8;
// A day of play at the most events a frame is far less; a larger file is refused unread.
inline constexpr std::size_t kMaxStickScriptBytes = 64u * 1024 * 1024;

struct StickScript {
  float screenWidth = 540, screenHeight = 960;
  std::vector<StickEvent> events;
  friend bool operator==(const StickScript&, const StickScript&) = default;
};

struct StickScriptError {
  int line = 0;  // 1-based; 0 for a problem of the whole file
  std::string message;
  // "line 3: expected ..." as the command prints it after the file name.
  std::string Text() const;
};

struct StickScriptParse {
  std::optional<StickScript> script;
  StickScriptError error;  // when there is no script
};

const char* StickVerbName(StickVerb verb);

StickScriptParse ParseStickScript(std::string_view text);
// The script in the format above; ParseStickScript reads it back exactly (floats print as their
// shortest round-trip decimals).
std::string WriteStickScript(const StickScript& script);

// Collects the events a run feeds, in order, checking the same rules the parser does; a run
// only feeds what a finger could do, so a broken sequence is a programming error.
class StickRecorder {
 public:
  StickRecorder(float screenWidth, float screenHeight) : script_{screenWidth, screenHeight, {}} {}
  void Add(const StickEvent& event);
  const StickScript& script() const { return script_; }

 private:
  StickScript script_;
  bool down_ = false;
};

}  // namespace crux
