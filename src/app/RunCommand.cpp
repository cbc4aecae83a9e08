// crux run: replays a stick script headless and prints the climb's events as JSON lines, then the
// run's summary. Only those lines go to stdout; log lines go to stderr. Without --time-limit the
// run lasts until the climb ends, or ten game seconds after the script's last event (at most a
// minute past it); with it, until the climb ends or the limit, whatever the script holds. The
// script's format is described in session/StickScript.h.

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/ClimbCommandOptions.h"
#include "app/Commands.h"
#include "common/QuotedInput.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "session/ClimbSession.h"
#include "session/StickScript.h"

namespace crux::app {

std::optional<ClimbOptions> TakeClimbOptions(Args& args, std::string& problem) {
  ClimbOptions o;
  auto rock = args.TakeOption("--rock");
  auto seed = args.TakeOption("--seed");
  auto climber = args.TakeOption("--climber");
  auto limit = args.TakeOption("--time-limit");
  o.record = args.TakeOption("--record");
  auto fail = [&](std::string message) -> std::optional<ClimbOptions> {
    problem = std::move(message);
    return std::nullopt;
  };
  if (!rock) return fail("--rock R is needed (a rock id from 0 to 6)");
  if (auto id = ParseInteger(*rock, 0, 6))
    o.rockID = static_cast<int>(*id);
  else
    return fail("unknown rock id " + QuotedInput(*rock) + "; rocks are 0 to 6");
  if (!seed) return fail("--seed S is needed (a whole number from 0)");
  if (auto s = ParseInteger(*seed, 0, std::numeric_limits<long long>::max()))
    o.seed = static_cast<std::uint64_t>(*s);
  else
    return fail("--seed needs a whole number from 0, got " + QuotedInput(*seed));
  if (climber) {
    if (auto id = ParseInteger(*climber, 0, 9))
      o.peopleID = static_cast<int>(*id);
    else
      return fail("unknown climber id " + QuotedInput(*climber) + "; climbers are 0 to 9");
  }
  if (limit) {
    // Decimal only: strtod would also take "0x10" as 16 and "inf".
    double v = -1;
    const char* first = limit->data();
    const char* last = first + limit->size();
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (limit->empty() || ec != std::errc() || end != last || !std::isfinite(v) || v < 0 || v > 86400)
      return fail("--time-limit needs game seconds from 0 to 86400, got " + QuotedInput(*limit));
    o.timeLimit = static_cast<float>(v);
  }
  if (o.record && o.record->empty()) return fail("--record needs a file");
  if (std::string left = args.Problem(); !left.empty()) return fail(left);
  // --data-dir (taken before the command runs) or CRUX_DATA_DIR; without either the run gets a
  // temporary directory and never touches the player's own.
  o.dataDir = files::DataDirOverride();
  return o;
}

ClimbSessionDef SessionFor(const ClimbOptions& o, StickDriver& driver, float defaultLimit) {
  return {
      .rockID = o.rockID,
      .peopleID = o.peopleID,
      .seed = o.seed,
      .dataDir = o.dataDir,
      .scenes = GameClimbScenes(),
      .driver = &driver,
      .timeLimit = o.timeLimit ? *o.timeLimit : defaultLimit,
  };
}

int FinishClimb(const ClimbOptions& o, const ClimbSessionResult& r) {
  if (!r.ok) {
    std::fprintf(stderr, "crux: %s\n", r.error.c_str());
    // The command line was checked before: what is left is the build's (a rock without its
    // scene or climber) or the machine's.
    return 1;
  }
  std::printf("%s\n", ClimbSummaryJson(r.summary).c_str());
  std::fflush(stdout);
  if (!o.record || files::WriteAtomic(*o.record, WriteStickScript(r.fed))) return 0;
  std::fprintf(stderr, "crux: cannot write the recording to %s\n", QuotedInput(*o.record, 4096).c_str());
  return 1;
}

int RunClimbReplay(Args& args) {
  auto inputs = args.TakeOption("--inputs");
  std::string problem;
  auto o = TakeClimbOptions(args, problem);
  if (!o) return UsageError(problem, "run");
  if (!inputs || inputs->empty()) return UsageError("--inputs FILE is needed (a stick script)", "run");
  const std::string shown = QuotedInput(*inputs, 4096);
  files::FileRead file = files::ReadFile(*inputs, kMaxStickScriptBytes);
  if (!file.bytes) return UsageError(shown + ": " + file.problem);
  StickScriptParse parsed =
      ParseStickScript(std::string_view(reinterpret_cast<const char*>(file.bytes->data()), file.bytes->size()));
  if (!parsed.script) return UsageError(shown + ": " + parsed.error.Text());
  const StickScript& script = *parsed.script;

  ScriptDriver driver(script);
  // Without a limit the run lasts until the climb ends or the script's last event has settled.
  const float scriptSeconds = script.events.empty() ? 0 : static_cast<float>(script.events.back().frame) / kFrameRate;
  ClimbSessionDef def = SessionFor(*o, driver, scriptSeconds + 60);
  def.screenWidth = script.screenWidth;
  def.screenHeight = script.screenHeight;
  // A limit given is the run's length: the script running out does not end it sooner.
  def.settleSeconds = o->timeLimit ? *o->timeLimit : 10;
  def.onEvent = [](const ClimbEvent& e) { std::printf("%s\n", ClimbEventJson(e).c_str()); };
  const ClimbSessionResult r = RunClimbSession(def);
  return FinishClimb(*o, r);
}

}  // namespace crux::app
