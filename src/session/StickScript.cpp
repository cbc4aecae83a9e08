/*
 * Turns stick script text into a checked list of finger events and back again. The parser takes
 * one line at a time, drops the comment, splits the rest into words and stops at the first
 * problem, which it returns with that line's number. The writer prints the same grammar from a
 * finished script. The recorder builds a script event by event and shares the parser's rule for
 * the order of press, drag and release, but it throws where the parser returns an error.
 */
#include "session/StickScript.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "common/NumberText.h"
#include "common/QuotedInput.h"

namespace crux {
namespace {

// The largest screen side a script may state, far beyond any phone.
constexpr float kMaxScreenSide = 100000;

// The words are views into `line`, so the text behind it must outlive them. A carriage return
// counts as a blank, which lets files with Windows line endings parse.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks bring both loops to the end with nothing between them. Without this test a
    // blank line would yield one empty word and not be skipped.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be a number: "12px" stops the conversion early and is refused. The
// conversion also accepts "inf" and "nan", hence the finiteness test.
std::optional<float> Float(std::string_view word) {
  float value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Quote(std::string_view word) { return QuotedInput(word); }

// What a finger can do next: the same rule for the parser and the recorder.
const char* FingerProblem(StickVerb verb, bool down) {
  // `down` is the finger's state before the event. Null at the end means the event is allowed.
  if (verb == StickVerb::Press && down) return "a press while the finger is already down (release it first)";
  if (verb == StickVerb::Drag && !down) return "a drag without a press before it";
  if (verb == StickVerb::Release && !down) return "a release without a press before it";
  return nullptr;
}

}  // namespace

const char* StickVerbName(StickVerb verb) {
  switch (verb) {
    case StickVerb::Press:
      return "press";
    case StickVerb::Drag:
      return "drag";
    case StickVerb::Release:
      return "release";
  }
  return "?";
}

std::string StickScriptError::Text() const {
  return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

StickScriptParse ParseStickScript(std::string_view text) {
  StickScript script;
  bool haveScreen = false;
  bool down = false;
  // Starts at the smallest legal frame, so the first event passes the order check whatever its
  // frame.
  std::int64_t lastFrame = 1;
  int inFrame = 0;  // events so far in lastFrame
  int number = 0;
  // Captures `number` by reference, so an error carries the line being read when it is raised.
  auto fail = [&](std::string message) { return StickScriptParse{std::nullopt, {number, std::move(message)}}; };

  std::size_t at = 0;
  // With `<=`, a last line without a newline is read too. Text that ends in a newline gives one
  // more, empty line, which is skipped.
  while (at <= text.size()) {
    std::size_t newline = text.find('\n', at);
    if (newline == std::string_view::npos) newline = text.size();
    std::string_view line = text.substr(at, newline - at);
    at = newline + 1;
    ++number;
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;

    if (w[0] == "screen") {
      if (haveScreen) return fail("a second 'screen' line; the screen is stated once");
      if (w.size() < 3) return fail("expected 'screen WIDTH HEIGHT' in pixels");
      if (w.size() > 3) return fail("unexpected " + Quote(w[3]) + " after the screen's height");
      auto width = Float(w[1]), height = Float(w[2]);
      if (!width || !height || *width <= 0 || *height <= 0 || *width > kMaxScreenSide || *height > kMaxScreenSide)
        return fail("expected a screen width and height from 1 to 100000 pixels, got " + Quote(w[1]) + " " +
                    Quote(w[2]));
      script.screenWidth = *width;
      script.screenHeight = *height;
      haveScreen = true;
      continue;
    }
    if (!haveScreen) return fail("expected the 'screen WIDTH HEIGHT' line before the first event");

    StickEvent e;
    {
      const std::string_view f = w[0];
      std::int64_t frame = 0;
      auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), frame);
      // Numbers too big for the integer type and numbers outside the limits share this message:
      // "0" ends here, while "30x" falls through to the next check.
      if (ec == std::errc::result_out_of_range ||
          (ec == std::errc() && end == f.data() + f.size() && (frame < 1 || frame > kMaxScriptFrame)))
        return fail("frame " + Quote(f) + " is out of range: frames run from 1 to " + std::to_string(kMaxScriptFrame));
      if (ec != std::errc() || end != f.data() + f.size())
        return fail("expected a frame number or 'screen', got " + Quote(f));
      if (frame < lastFrame)
        return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame) +
                    "; frames never go backwards");
      // Frames 30, 30, 45 set the count to 0, 1, 0 here; it goes up only once the event has passed
      // its other checks.
      inFrame = frame == lastFrame ? inFrame : 0;
      e.frame = lastFrame = frame;
    }
    if (w.size() < 2) return fail("expected press, drag or release after the frame");
    if (w[1] == "press") {
      e.verb = StickVerb::Press;
    } else if (w[1] == "drag") {
      e.verb = StickVerb::Drag;
    } else if (w[1] == "release") {
      e.verb = StickVerb::Release;
    } else {
      return fail("unknown verb " + Quote(w[1]) + "; expected press, drag or release");
    }
    if (w.size() < 4) return fail("expected the screen position X Y after '" + std::string(w[1]) + "'");
    if (w.size() > 4) return fail("unexpected " + Quote(w[4]) + " after the position");
    auto x = Float(w[2]), y = Float(w[3]);
    if (!x || !y) return fail("expected the position as two finite numbers, got " + Quote(w[2]) + " " + Quote(w[3]));
    // The edges count as on the screen: x = 540 is accepted when the width is 540.
    if (*x < 0 || *x > script.screenWidth || *y < 0 || *y > script.screenHeight)
      return fail("position " + ShortestFloatText(*x) + " " + ShortestFloatText(*y) + " is off the " +
                  ShortestFloatText(script.screenWidth) + "x" + ShortestFloatText(script.screenHeight) + " screen");
    e.x = *x;
    e.y = *y;
    if (const char* problem = FingerProblem(e.verb, down)) return fail(problem);
    // A drag gets this far only with the finger down, so it leaves the state as it was.
    down = e.verb != StickVerb::Release;
    if (++inFrame > kMaxEventsPerFrame)
      return fail("more than " + std::to_string(kMaxEventsPerFrame) + " events in frame " + std::to_string(e.frame));
    script.events.push_back(e);
  }
  if (!haveScreen) {
    // By now `number` is the count of lines read; 0 marks a problem of the whole file, which is
    // printed without a line prefix.
    number = 0;
    return fail("no 'screen WIDTH HEIGHT' line: the file is empty or only comments");
  }
  return {std::move(script), {}};
}

// The screen line has to come before the events, because the parser refuses an event without it.
// The script is printed as it stands, with no checks.
std::string WriteStickScript(const StickScript& script) {
  std::string out = "# crux stick script: FRAME press|drag|release X Y (pixels from the lower left)\n";
  out += "screen " + ShortestFloatText(script.screenWidth) + " " + ShortestFloatText(script.screenHeight) + "\n";
  for (const StickEvent& e : script.events)
    out += std::to_string(e.frame) + " " + StickVerbName(e.verb) + " " + ShortestFloatText(e.x) + " " +
           ShortestFloatText(e.y) + "\n";
  return out;
}

void StickRecorder::Add(const StickEvent& e) {
  if (const char* problem = FingerProblem(e.verb, down_))
    throw std::logic_error(std::string("StickRecorder: ") + problem);
  // Equal frames pass, since several events may share one. Both checks run before anything is
  // changed, so a refused event leaves the recorder as it was.
  if (!script_.events.empty() && e.frame < script_.events.back().frame)
    throw std::logic_error("StickRecorder: frames went backwards");
  down_ = e.verb != StickVerb::Release;
  script_.events.push_back(e);
}

}  // namespace crux
